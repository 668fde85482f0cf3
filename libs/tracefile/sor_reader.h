// The ".sor" reader: versions 1 and 2 into a record and its level row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/trace_record.h"

namespace tracefile::detail {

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

}  // namespace tracefile::detail
