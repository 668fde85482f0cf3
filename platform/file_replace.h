// Replacing a whole file safely, shared by every writer of user files.
//
// A save names a path; each symbolic link met on it, as the file or as one
// of its folders, is followed only where the kernel's protected-symlinks
// rule would follow it (whatever the system's setting): the link belongs to
// the user, or its folder is not both sticky and world-writable, or the
// link's owner also owns that folder. A link that may not be followed is
// refused. A link to the file that names nothing (dangling, or a loop) is
// itself replaced by a plain file.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Mode for a new file: the default 0666 less the process umask.
inline constexpr mode_t kModeFromUmask = static_cast<mode_t>(-1);

// The path a save to `path` writes, with no link left in it: the folders as
// they are reached and the file or what its link names. 0, or an errno
// value: EINVAL for a link that may not be followed, the error of a folder
// that cannot be reached (ENOENT, ENOTDIR, EACCES, ELOOP).
int ResolveSaveTarget(const std::string& path, std::string& target);

// Opens the folder at a path that holds no link (as ResolveSaveTarget gives
// it) one name at a time, following none: a link put on the path since fails
// (ELOOP or ENOTDIR). An O_PATH descriptor the caller closes, or -1 with
// errno set.
int OpenLinkFreeFolder(const std::string& path);

// Writes the bytes to a new file in the target's folder, flushes it and
// renames it over the target, then flushes the folder (where it may not be
// read, through the new file: see FlushFolder); on any failure the
// target is left as it was and no temporary file stays. The new file has no
// name until complete where the file system allows (O_TMPFILE), so a killed
// save leaves nothing; elsewhere it is ".<name>.tmp-QL518300C-XXXXXX" (<name>
// cut short where the whole would pass the limit on a name's length), and
// this user's own files of exactly that shape older than a day are removed
// from the folder on the process's first write there (other hidden files
// stay). From the first call SIGXFSZ is ignored (unless handled), so a write
// over the file-size limit fails with EFBIG. An existing target keeps its mode; a new one gets
// newFileMode. A target without any write bit is refused (EACCES) even for
// the superuser. 0, or an errno value: EINVAL for a refused link or a target
// that is not a regular file, EISDIR for a folder, ENOTDIR for a missing
// folder.
// With flushFolder false the folder is left to the caller's FlushFolder (a
// run that writes many files of one folder flushes it once, at its end), and
// so is a new file (nothing at the path before): the caller's FlushFolder
// with wholeFileSystem flushes them together. A file replaced is still
// flushed before the rename.
int ReplaceFileContents(const std::string& path, const void* data, std::size_t size,
                        mode_t newFileMode = kModeFromUmask, bool flushFolder = true);

// Flushes the folder's entries to disk, and with wholeFileSystem what was
// written on its file system too: through the folder, or where it may be
// written but not read (an upload folder), through one of the files written
// there (their paths as reached, holding no link), flushing the whole file
// system. 0, or the errno of a flush that failed or of a folder none of whose
// files could be opened (files all removed since are no failure).
int FlushFolder(const std::string& folder, const std::vector<std::string>& written = {}, bool wholeFileSystem = false);

// A scratch folder: a private folder of this process whose files are thrown
// away with it (a report job's work folder). ReplaceFileContents still
// replaces files there through a temporary file, but flushes neither them
// nor the folder to disk: nothing written there outlives the job. The path
// is compared as given, as the folder part of the saved file's path.
void AddScratchFolder(const std::string& folder);
void RemoveScratchFolder(const std::string& folder);

// The folder part of a path: "." without a slash, "/" for a top-level name.
std::string FolderOf(const std::string& path);

// Writes all bytes to the descriptor, going on after interruptions. 0 or errno.
int WriteAll(int fd, const void* data, std::size_t size);

// Creates the folder and any missing parents with the given mode. Each level
// is reached as a save reaches its folder: a link on the way is followed only
// where a save would follow it (EINVAL where it may not be), and each folder
// is made in the folder reached, not through a link. 0 or errno.
int MakeFolders(const std::string& path, mode_t mode);

}  // namespace platform
