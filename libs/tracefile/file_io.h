// Whole-file reads and safe replacing writes, with system errors turned into
// the library's result codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/file_identity.h"

namespace tracefile::detail {

// Largest file the library reads: far above any trace file.
inline constexpr std::size_t kMaxFileSize = 64u << 20;

// A file's bytes, read in one pass into storage that is not cleared first.
// A small image reuses one buffer from read to read; a large one (a vendor
// block of many MiB) gets storage of its own that what the read keeps from
// the file may share instead of copying, and that is not reused.
class FileImage {
public:
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // The owner of a large image, to be held by whatever keeps a view into
    // it past this read; nullptr for a small image (copy what is kept).
    const std::shared_ptr<const void>& Owner() const { return owner_; }
    // Lets go of a large image (what keeps a share of it holds it still).
    void ReleaseLarge();
    // The file's identity when it was opened for this read (no digest).
    const model::FileIdentity& Identity() const { return identity_; }

private:
    friend int ReadWholeFile(const std::string& path, FileImage& out);
    std::uint8_t* Reserve(std::size_t size);

    std::unique_ptr<std::uint8_t[]> small_;
    std::size_t smallCapacity_ = 0;
    std::shared_ptr<const void> owner_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    model::FileIdentity identity_;
};

// Images above this size are large.
inline constexpr std::size_t kSmallImageBytes = 4u << 20;

// Reads the whole regular file. 0 or a negative FileError.
int ReadWholeFile(const std::string& path, FileImage& out);

// Writes the bytes to a new file in the target's folder and renames it over
// the target once complete; on any failure the target is left as it was.
// Links are followed as platform::ReplaceFileContents describes.
// 0 or a negative FileError: kErrReadOnly for a file this user may not write,
// kErrFolderNotWritable for a folder that refuses the new file.
int ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The error code of a failed read (open or read) for errno.
int ReadErrorCode(int err);
// The error code of a failed write for errno.
int WriteErrorCode(int err);

}  // namespace tracefile::detail
