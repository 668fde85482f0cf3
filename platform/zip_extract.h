// Extracting a zip archive into a folder, in process. Every entry must land
// inside the destination: names that are absolute, hold "..", "." or a
// backslash, and link entries refuse the whole archive before anything is
// written. Folders are walked without following links, so a link planted in
// the destination is never written through; each file is written to a
// temporary file beside it and renamed over the name, and a file whose size
// differs from the size the archive states is not kept.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {

enum class ZipResult {
    Done = 0,
    NotReadable,  // the archive cannot be opened or is damaged
    UnsafeEntry,  // an entry would land outside the destination, or is a link
    TooLarge,     // an entry is larger than kZipMaxEntryBytes, or not as stated
    WriteFailed,  // a folder or file could not be written
    ReadOnly,     // the destination refuses writing
};

// Largest entry accepted, uncompressed.
inline constexpr std::uint64_t kZipMaxEntryBytes = std::uint64_t{1} << 32;

// Whether an entry name is a safe relative path: not empty, no leading "/",
// no backslash, NUL or drive colon, no "." or ".." component, no empty
// component except a final "/" that marks a folder.
bool IsSafeZipEntryName(const QString& name);

// Extracts every entry of the archive into the existing folder destination.
// Existing files of the same names are replaced.
ZipResult ExtractZip(const QString& archive, const QString& destination);

// Makes the folder `name` inside `parent` for an archive: 0 when it exists
// as a real folder (not a link) or was made, else the error number (EEXIST
// for a name taken by a file or a link).
int MakeArchiveFolder(const QString& parent, const QString& name);

// Deletes the regular files directly inside the folder, never through a
// link and never below it. The folder itself must not be a link. 0 or the
// first error number.
int DeleteFilesIn(const QString& folder);

}  // namespace platform
