// Extracting a zip archive into a folder, in process, all or nothing. Every
// entry must land inside the destination: names that are absolute, hold "..",
// "." or a backslash, link entries, a name that is both a file and a folder,
// and an archive over the limits (total size, entries, depth) refuse the
// whole archive before anything is written. The entries are written into a
// private folder inside the destination and moved into place only when all
// of them were written; a failure while moving puts back what was there.
// Folders are walked without following links, so a link planted in the
// destination is never written through, and a file whose size differs from
// the size the archive states is not kept. The destination's own folders are
// reached as a save reaches them: another user's link in a shared sticky
// folder is not followed (see ResolveSaveTarget).
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace platform {

enum class ZipResult {
    Done = 0,
    NotReadable,  // the archive cannot be opened or is damaged
    UnsafeEntry,  // an entry would land outside the destination, or is a link
    TooLarge,     // over a limit of ZipLimits, or an entry not of the size stated
    WriteFailed,  // a folder or file could not be written
    ReadOnly,     // the destination refuses writing
};

// Largest entry accepted, uncompressed.
inline constexpr std::uint64_t kZipMaxEntryBytes = std::uint64_t{1} << 32;

// What one archive may hold, checked before anything is written.
struct ZipLimits {
    std::uint64_t TotalBytes = std::uint64_t{1} << 32;  // all entries, uncompressed
    std::uint64_t Entries = 10000;
    std::size_t Depth = 64;  // components of an entry's name
};

// Whether an entry name is a safe relative path: not empty, no leading "/",
// no backslash, NUL or drive colon, no "." or ".." component, no empty
// component except a final "/" that marks a folder.
bool IsSafeZipEntryName(const QString& name);

// Extracts every entry of the archive into the existing folder destination,
// or nothing. Existing files of the same names are replaced. An archive over
// a limit or with a name that is both a file and a folder sets `message` (when
// given) to a sentence naming the archive and the limit.
ZipResult ExtractZip(const QString& archive, const QString& destination, QString* message = nullptr,
                     const ZipLimits& limits = ZipLimits());

// Makes the folder `name` inside `parent` for an archive: 0 when it exists
// as a real folder (not a link) or was made, else the error number (EEXIST
// for a name taken by a file or a link).
int MakeArchiveFolder(const QString& parent, const QString& name);

// Deletes the regular files directly inside the folder, never through a
// link and never below it. The folder itself must not be a link. 0 or the
// first error number.
int DeleteFilesIn(const QString& folder);

}  // namespace platform
