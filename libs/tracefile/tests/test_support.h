// Helpers of the file library's tests: registered trace slots and files in a
// temporary folder.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/workspace.h"

namespace tftest {

// A trace slot registered with the data library under the given number.
struct RegisteredSlot {
    explicit RegisteredSlot(int number);
    ~RegisteredSlot();
    int Number;
    std::unique_ptr<model::TraceSlot> Slot;
    model::TraceRecord& Rec() { return Slot->Rec; }
    std::uint16_t* Rows16() { return Slot->Data16.data(); }
    std::int32_t* Rows32() { return Slot->Data32.data(); }
    // Sets FileDir and FileName from a path.
    void Name(const QString& folder, const QString& name);
};

std::vector<std::uint8_t> ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes);

// Distance in km of a record position, as the program computes it.
double PosToKm(std::int32_t pos, std::int32_t ior);

// The bytes of two records differ only where allowed (the slot words).
bool SameRecordBytes(const model::TraceRecord& a, const model::TraceRecord& b);

}  // namespace tftest
