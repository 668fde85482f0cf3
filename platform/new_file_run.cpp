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
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return ReplaceFileContents(path, data, size);
    const int written = WriteAll(fd, data, size);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        // The file is this run's own: it goes, and the replacing write gives
        // the error a failed save reports.
        ::unlink(path.c_str());
        return ReplaceFileContents(path, data, size);
    }
    const std::string folder = FolderOf(path);
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
    return 0;
}

int NewFileRun::Finish() {
    int first = 0;
    for (const std::string& folder : folders_) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            if (first == 0) first = errno;
            continue;
        }
        // The file system's dirty data (the files written) and then the
        // folder's entries.
        if (::syncfs(fd) != 0 && first == 0) first = errno;
        if (::fsync(fd) != 0 && errno != EINVAL && first == 0) first = errno;
        ::close(fd);
    }
    folders_.clear();
    return first;
}

}  // namespace platform
