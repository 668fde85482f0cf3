// The standard messages for file-library results, the write-protect retry
// and the check whether a file exists before it is written.
#pragma once

#include <QString>
#include <functional>

namespace ui {

// The file library's result for a write-protected medium.
inline constexpr int kFileWriteProtected = -4;

// The message text for a file-library error code; empty for a code without
// one (-14, -15 and codes the library does not use).
QString FileErrorText(int code, int langOffset);

// Warning box: the code's text, two line breaks, three blanks, the name.
void FileErrorMsg(int code, const QString& name, int langOffset);

// The message for a failed text-file write by its errno: 8017 no permission,
// 8018 device not ready, 8019 bad name or path, 8020 disk full, 8021 too many
// files, any other "Unexpected error No." + " " + errno + ".".
QString TextFileErrorText(int error, int langOffset);
// Warning box with TextFileErrorText.
void TextFileErrorMsg(int error, int langOffset);

// "Write protect error." with Retry and Cancel. False = Retry, true = Cancel.
bool WriteProtectMsg(int langOffset);

// Runs write until it succeeds or fails for good: a write-protected medium
// asks WriteProtectMsg and writes again on Retry; any other failure shows
// FileErrorMsg for name. Returns the last result of write (0 = written).
int WriteWithRetry(const std::function<int()>& write, const QString& name, int langOffset);

// Whether path names an existing file, taken literally (no wildcards):
//   0 not found (also for a folder), 1 exists, 2 bad file name,
//   3 folder or device not found, 4 other error (shown in a box) or the user
//   cancelled the retry for a medium that is not present.
int FileExistCheck(const QString& path, int langOffset);

// What FileExistCheck learns of a path: 0 or the errno of the look-up, and
// whether it is a folder. Tests replace the look-up.
struct PathProbe {
    int Error = 0;
    bool IsDir = false;
};
using PathProber = std::function<PathProbe(const QString&)>;
PathProbe ProbePath(const QString& path);
int FileExistCheck(const QString& path, int langOffset, const PathProber& probe);

}  // namespace ui
