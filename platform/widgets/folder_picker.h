// A window's drive list and folder list, with the file list where it has
// one, as one folder chooser: a start folder opened when it can be read, the
// drive list showing the volume of the open folder without announcing it,
// and the file list listing the open folder. The lists stay the window's own
// controls (their places, names and fonts); the picker ties them together.
#pragma once

#include <QString>

namespace platform {

class DirList;
class DriveList;
class FileList;

class FolderPicker {
public:
    FolderPicker(DriveList& drives, DirList& folders, FileList* files = nullptr);

    // Whether a start folder is an absolute path of a folder that can be read.
    static bool IsStartFolder(const QString& folder);

    // Opens the start folder when IsStartFolder (its cleaned form with
    // clean), else the folder list keeps the folder it has; then the file
    // list lists it and the drive list shows its volume.
    void Start(const QString& folder, bool clean = false);

    // The drive list chooses the volume that holds the path, without its
    // Change: the folder is reached from outside the drive list.
    void ShowVolumeOf(const QString& path);
    // The same for the open folder.
    void ShowVolume();

private:
    DriveList& drives_;
    DirList& folders_;
    FileList* files_;
};

}  // namespace platform
