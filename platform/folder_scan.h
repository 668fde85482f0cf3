// One folder's entries as the drive, folder and file lists show them: the
// visible sub-folders and ordinary files in file-name order (bytes), hidden
// names (leading ".") left out, and the failure of a scan as its error
// number rather than a list cut short.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace platform {

struct FolderFile {
    QString Name;
    QDateTime Modified;  // local time, whole seconds
};

struct FolderEntries {
    std::vector<QString> Folders;  // sub-folder names
    std::vector<FolderFile> Files;
};

// Reads the folder. Names whose bytes are not UTF-8 are left out (no path
// built from them would name the file again); a name that vanishes or is a
// link to nothing is skipped. 0 when the whole folder was read, else the
// error number (errno) of the step that failed, and `out` is empty.
// withDates false leaves Modified null (the listing then needs no stat of
// plain files beyond telling files from folders).
int ScanFolder(const QString& folder, FolderEntries& out, bool withDates = true);

// 0 when the folder can be opened and read, else the error number.
int FolderError(const QString& folder);

// Whether an error number means the medium is not there or cannot be read
// (the "drive not ready" case) rather than an unexpected fault.
bool IsNotReadyError(int error);

// The folder path as the lists show it: absolute, "/" separated, no trailing
// "/" except for the root.
QString CleanFolderPath(const QString& path);

// The folder path with a trailing "/".
QString WithSlash(const QString& folder);

}  // namespace platform
