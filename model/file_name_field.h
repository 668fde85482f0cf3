// The trace's file name beside the record's FileName field. The field holds
// 47 bytes of UTF-8 and a final 0; a name of up to 47 characters can take
// three or four bytes a character. Such a name is held whole here, keyed by
// the record it belongs to, while the field holds what fits, cut at a
// character boundary. Every path, tab, caption and printed name is taken
// from FileNameOf, so a cut name never names a file. A record's copies and
// assignments carry its whole name (trace_record.h); bytes copied into a
// record by other means leave it the name it had while its field holds
// that name's cut, else the field's own.
#pragma once

#include <QString>

#include "model/trace_record.h"

namespace model {

// Characters a trace's file name may have.
inline constexpr int kMaxFileNameChars = 47;

// Whether a file name is within the characters a trace's name may have.
bool FileNameFits(const QString& name);

// Writes the name into the record's field; a name the field cannot hold is
// kept whole beside the record.
void SetFileName(TraceRecord& rec, const QString& name);

// The record's whole file name: the name kept beside it while its field still
// holds that name's cut, else the field.
QString FileNameOf(const TraceRecord& rec);

// The record's folder and whole file name.
QString FilePathOf(const TraceRecord& rec);

// dest takes src's whole name (a copy of the record does this itself): for
// records that take another's name field in place.
void CopyFileName(TraceRecord& dest, const TraceRecord& src);

// Drops the whole name kept for the record (a record going away does this
// itself, EmptyRecord too).
void ForgetFileName(const TraceRecord& rec);

}  // namespace model
