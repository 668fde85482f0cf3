/*
 * Opens a start folder and brings the other lists in line: the folder list goes first, since the
 * file list and the drive list are given the path it then holds, not the one asked for.
 */
#include "platform/widgets/folder_picker.h"

#include <QDir>
#include <QSignalBlocker>

#include "platform/folder_scan.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"

namespace platform {

FolderPicker::FolderPicker(DriveList& drives, DirList& folders, FileList* files)
    : drives_(drives), folders_(folders), files_(files) {}

bool FolderPicker::IsStartFolder(const QString& folder) {
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && FolderError(folder) == 0;
}

void FolderPicker::Start(const QString& folder, bool clean) {
    if (IsStartFolder(folder)) folders_.SetPath(clean ? CleanFolderPath(folder) : folder);
    if (files_) files_->SetPath(folders_.Path());
    ShowVolume();
}

void FolderPicker::ShowVolumeOf(const QString& path) {
    // The drive list's signals stay blocked until the function returns, so nothing connected to it
    // takes this for a choice of drive.
    const QSignalBlocker block(drives_);
    drives_.SetDrive(path);
}

void FolderPicker::ShowVolume() { ShowVolumeOf(folders_.Path()); }

}  // namespace platform
