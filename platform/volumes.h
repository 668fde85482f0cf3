// The volumes the drive list offers: the root "/" first, then the home
// folder, then the other mounted volumes where a user keeps files (removable
// media, network shares, data disks). A path belongs to the volume whose
// folder is its longest leading folder.
#pragma once

#include <QString>
#include <vector>

namespace platform {

struct Volume {
    QString Path;   // the volume's folder (no trailing "/" except the root)
    QString Label;  // the volume's name; may be empty
    bool operator==(const Volume&) const = default;
};

// The volumes of this machine in the drive list's order.
std::vector<Volume> MountedVolumes();

// Whether the mount point belongs in the drive list: a folder other than the
// root that holds a file system of stored files (not the kernel's, the
// memory's, or a read-only program layer).
bool IsUserMountPoint(const QString& mountPoint, const QString& fileSystemType);

// Index of the volume that holds the path (longest leading folder), -1 when
// none does.
int VolumeIndexOf(const QString& path, const std::vector<Volume>& volumes);

// The volume's folder that holds the path; empty when none does.
QString VolumeOf(const QString& path, const std::vector<Volume>& volumes);

}  // namespace platform
