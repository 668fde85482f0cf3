// Whole-file reads and safe replacing writes, with system errors turned into
// the library's result codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tracefile::detail {

// Largest file the library reads: far above any trace file.
inline constexpr std::size_t kMaxFileSize = 64u << 20;

// Reads the whole regular file. 0 or a negative FileError.
int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Writes the bytes to a new file in the target's folder and renames it over
// the target once complete; on any failure the target is left as it was.
// Links are followed as platform::ReplaceFileContents describes.
// 0 or a negative FileError.
int ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The error code of a failed read (open or read) for errno.
int ReadErrorCode(int err);
// The error code of a failed write for errno.
int WriteErrorCode(int err);

}  // namespace tracefile::detail
