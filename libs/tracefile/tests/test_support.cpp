/*
 * Gives tests a trace slot registered for the object's lifetime, plus helpers to read, write and
 * compare files and records. The data library gets raw pointers into the slot, and the destructor
 * withdraws them. Name must run before a file read or write, which takes its path from the record.
 */
#include "test_support.h"

#include <QFile>
#include <cstring>

#include "model/text_fields.h"
#include "libs/tracestore/tracestore.h"

namespace tftest {

RegisteredSlot::RegisteredSlot(int number) : Number(number), Slot(std::make_unique<model::TraceSlot>()) {
    tracestore::d_SetAddr5183(number, &Slot->Rec, Slot->Data16.data(), Slot->Data32.data());
}

RegisteredSlot::~RegisteredSlot() {
    const tracestore::Registration* r = tracestore::Registered(Number);
    // Another record registered since under this number stays in place.
    if (r && r->Rec == &Slot->Rec) tracestore::d_SetAddr5183(Number, nullptr, nullptr, nullptr);
}

void RegisteredSlot::Name(const QString& folder, const QString& name) {
    std::memset(Slot->Rec.FileDir, 0, sizeof Slot->Rec.FileDir);
    std::memset(Slot->Rec.FileName, 0, sizeof Slot->Rec.FileName);
    model::StrToByte(folder.endsWith('/') ? folder : folder + '/', Slot->Rec.FileDir);
    model::StrToByte(name, Slot->Rec.FileName);
}

std::vector<std::uint8_t> ReadBytes(const QString& path) {
    QFile f(path);
    // An unopenable file gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// With pos 1000000 and ior 1500000: 1500000 / 1.5 / 1e5 = 10 km.
double PosToKm(std::int32_t pos, std::int32_t ior) { return pos * 1.5 / (ior / 1e6) / 1e5; }

bool SameRecordBytes(const model::TraceRecord& a, const model::TraceRecord& b) {
    // Clearing the slot words in copies leaves the caller's records unchanged.
    model::TraceRecord x = a, y = b;
    std::memset(x.SlotWords, 0, sizeof x.SlotWords);
    std::memset(y.SlotWords, 0, sizeof y.SlotWords);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace tftest
