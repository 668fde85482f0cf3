// Writing many files in one run (a batch output): a file the run creates is
// created exclusively and written once, and what the run wrote is flushed
// to disk once at its end, not file by file. A path where anything exists
// already (a file, a folder, a link, even a dangling one) is left to
// ReplaceFileContents, so replacing keeps its temporary file and its rules
// for links.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class NewFileRun {
public:
    NewFileRun() = default;
    NewFileRun(const NewFileRun&) = delete;
    NewFileRun& operator=(const NewFileRun&) = delete;
    // Flushes what was not flushed yet.
    ~NewFileRun();

    // Writes the bytes to path: a new file is created with O_CREAT | O_EXCL
    // and no link followed, with the mode 0666 less the umask, in the folder
    // a save to path reaches (see ResolveSaveTarget); on a failed
    // write it is removed again. Anything already at path, or a failure to
    // create, goes to ReplaceFileContents, whose result is returned.
    // 0 or an errno value.
    int Write(const std::string& path, const void* data, std::size_t size);

    // Flushes the files created so far and their folders to disk: through
    // the folder, or where it may be written but not read, through a file
    // the run created there. 0, or the first errno of a flush that failed
    // (or of a folder whose files could not be opened at all).
    int Finish();

private:
    struct Folder {
        std::string Path;
        std::vector<std::string> Files;  // as created, the path reached
    };
    std::vector<Folder> folders_;  // folders holding files not yet flushed
};

}  // namespace platform
