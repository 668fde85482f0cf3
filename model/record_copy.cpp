// A record's copy rules: what is kept beside its fields (the whole file name,
// the identities of its files) goes with every copy and assignment and is
// dropped when the record goes, is emptied or takes other bytes.
#include <cstring>

#include "model/file_identity.h"
#include "model/file_name_field.h"
#include "model/trace_record.h"

namespace model {

TraceRecord::TraceRecord(const TraceRecord& other) : TraceRecordFields(other) {
    CopyFileName(*this, other);
    CopyFileIdentity(*this, other);
}

TraceRecord& TraceRecord::operator=(const TraceRecord& other) {
    if (this == &other) return *this;
    TraceRecordFields::operator=(other);
    CopyFileName(*this, other);
    CopyFileIdentity(*this, other);
    return *this;
}

TraceRecord::~TraceRecord() {
    ForgetFileName(*this);
    ForgetFileIdentity(*this);
}

void EmptyRecord(TraceRecord& rec) {
    ForgetFileName(rec);
    ForgetFileIdentity(rec);
    std::memset(static_cast<TraceRecordFields*>(&rec), 0, sizeof(TraceRecordFields));
}

void LoadRecordBytes(TraceRecord& rec, const void* bytes) {
    ForgetFileName(rec);
    ForgetFileIdentity(rec);
    std::memcpy(static_cast<TraceRecordFields*>(&rec), bytes, sizeof(TraceRecordFields));
}

}  // namespace model
