/*
 * Builds the ordered list of places where a user keeps files and finds which of them a path lies
 * in. MountedVolumes sets the fixed first rows, passes the other mounts that Qt reports through
 * IsUserMountPoint and sorts those that remain. VolumeIndexOf and VolumeOf work on the list the
 * caller hands in and compare text alone, so paths must be absolute and written the same way as
 * the volumes' folders.
 */
#include "platform/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

#include "platform/folder_scan.h"

namespace platform {

namespace {

// The added slash keeps "/media/usb2" from counting as inside "/media/usb". The root already ends
// in its slash and needs its own test, or "//" would be looked for.
bool Holds(const QString& folder, const QString& path) {
    if (folder == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool IsUserMountPoint(const QString& mountPoint, const QString& fileSystemType) {
    // The kernel's and the memory's own file systems, and the read-only
    // layers of packaged programs and containers.
    static const char* const kSkippedTypes[] = {
        "tmpfs",    "devtmpfs", "squashfs",  "overlay",     "autofs",   "proc",       "sysfs",     "cgroup",
        "cgroup2",  "devpts",   "mqueue",    "debugfs",     "tracefs",  "securityfs", "pstore",    "bpf",
        "configfs", "fusectl",  "hugetlbfs", "binfmt_misc", "efivarfs", "nsfs",       "rpc_pipefs"};
    if (mountPoint.isEmpty() || mountPoint == QLatin1String("/")) return false;
    for (const char* t : kSkippedTypes)
        if (fileSystemType == QLatin1String(t)) return false;
    // A file mounted over a file (a container's name files) is no volume.
    return QFileInfo(mountPoint).isDir();
}

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> out{{QStringLiteral("/"), QString()}};
    const QString home = CleanFolderPath(QDir::homePath());
    if (home != QLatin1String("/")) out.push_back({home, QString()});
    std::vector<Volume> others;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = CleanFolderPath(s.rootPath());
        if (root == QLatin1String("/")) {
            out[0].Label = s.name();
            continue;
        }
        // The root was handled above, so a match here means home is not "/" and out[1] exists.
        if (root == home) {
            out[1].Label = s.name();
            continue;
        }
        // File systems without storage of their own report no size.
        if (s.bytesTotal() <= 0 || !IsUserMountPoint(root, QString::fromUtf8(s.fileSystemType()))) continue;
        // A folder reported more than once keeps its first entry and label.
        if (std::any_of(others.begin(), others.end(), [&](const Volume& v) { return v.Path == root; })) continue;
        others.push_back({root, s.name()});
    }
    // Comparing UTF-8 bytes makes the order independent of the locale: "/media/B" comes before
    // "/media/a".
    std::sort(others.begin(), others.end(),
              [](const Volume& a, const Volume& b) { return a.Path.toUtf8() < b.Path.toUtf8(); });
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

int VolumeIndexOf(const QString& path, const std::vector<Volume>& volumes) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(volumes.size()); ++i) {
        const QString& v = volumes[static_cast<std::size_t>(i)].Path;
        if (!Holds(v, path)) continue;
        // "/mnt/disk/a" is held by "/" (1 character) and by "/mnt/disk" (9), so the second wins
        // whatever the list's order. Equal lengths keep the earlier row.
        if (best < 0 || v.size() > volumes[static_cast<std::size_t>(best)].Path.size()) best = i;
    }
    return best;
}

QString VolumeOf(const QString& path, const std::vector<Volume>& volumes) {
    const int i = VolumeIndexOf(path, volumes);
    return i < 0 ? QString() : volumes[static_cast<std::size_t>(i)].Path;
}

}  // namespace platform
