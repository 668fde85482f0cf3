#include "platform/new_file_run.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_replace.h"

namespace platform {

NewFileRun::~NewFileRun() { Finish(); }

int NewFileRun::Write(const std::string& path, const void* data, std::size_t size) {
    if (path.empty() || path.back() == '/' || path.size() >= PATH_MAX) return ReplaceFileContents(path, data, size);
    // The folders are reached as a save reaches them, so another user's link
    // in a shared folder is not followed; the file is made new in the folder
    // reached, never through a link.
    std::string target;
    if (ResolveSaveTarget(path, target) != 0) return ReplaceFileContents(path, data, size);
    const std::string folder = FolderOf(target);
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const int dir = OpenLinkFreeFolder(folder);
    if (dir < 0) return ReplaceFileContents(path, data, size);
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ::close(dir);
        return ReplaceFileContents(path, data, size);
    }
    const int written = WriteAll(fd, data, size);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        // The file is this run's own: it goes, and the replacing write gives
        // the error a failed save reports.
        ::unlinkat(dir, name.c_str(), 0);
        ::close(dir);
        return ReplaceFileContents(path, data, size);
    }
    ::close(dir);
    auto at = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.Path == folder; });
    if (at == folders_.end()) at = folders_.insert(folders_.end(), Folder{folder, {}});
    at->Files.push_back(target);
    return 0;
}

int NewFileRun::Finish() {
    int first = 0;
    // The file system's dirty data (the files written, and the folder's
    // entries with them), then the folder itself where it may be read.
    for (const Folder& folder : folders_)
        if (const int rc = FlushFolder(folder.Path, folder.Files, true); rc != 0 && first == 0) first = rc;
    folders_.clear();
    return first;
}

}  // namespace platform
