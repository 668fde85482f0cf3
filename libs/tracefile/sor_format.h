// The ".sor" (SR-4731) format: reading versions 1 and 2 into a record and its
// level row, writing version 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/trace_record.h"

namespace tracefile::detail {

// Record positions are round-trip times in 100 ps on the program's light
// speed of 3e8 m/s; ".sor" times are one-way in 100 ps at c. A record
// position is the file time times this factor, so that the distance the
// program computes equals the distance the file means.
inline constexpr double kTimeToPos = 2.0 * 299792458.0 / 300000000.0;

// Top of the record's level axis in 0.001 dB: a ".sor" sample s with scale
// factor SF is the level kLevelTop - s * SF / 1000.
inline constexpr std::int32_t kLevelTop = 65000;

// Name of the block that carries the record's analysis state (kind 13).
inline constexpr char kStateBlockName[] = "QLTraceState";

// Whether the bytes start like a ".sor" file (version 2 Map, or a version 1
// Map that names known blocks).
bool LooksLikeSor(const std::uint8_t* data, std::size_t size);

// Fills `out` (cleared first) from the file image: every field the file has,
// the sampling table, FileKind 5 or 13. Levels go to rows16 (50,001 entries;
// nullptr = header only). keepSlot: the slot number that keeps the blocks the
// reader does not interpret for a later write, in place of what it kept
// (-1: keep nothing). imageOwner: the owner of the image when kept blocks
// of kSharedBlockBytes or more may share it rather than copy their bytes.
// 0 = read; kErrNotReadable otherwise.
int ReadSor(const std::uint8_t* data, std::size_t size, model::TraceRecord& out, std::uint16_t* rows16, int keepSlot,
            const std::shared_ptr<const void>& imageOwner = nullptr);

// Kept blocks at least this large share a large file image.
inline constexpr std::size_t kSharedBlockBytes = 64u << 10;

// The version 2 file image of the record and its levels; kind 13 adds the
// analysis-state block. Kept blocks of the trace are written again.
std::vector<std::uint8_t> WriteSor(const model::TraceRecord& rec, const std::uint16_t* rows16, bool withState);

}  // namespace tracefile::detail
