/*
 * Keeps one folder per volume in a list searched from the front, so a later visit to the same
 * volume overwrites its entry.
 */
#include "filesets/core/folder_memory.h"

namespace filesets {

void FolderMemory::Remember(const QString& folder, const std::vector<platform::Volume>& volumes) {
    const QString volume = platform::VolumeOf(folder, volumes);
    // A folder for which no volume is found leaves the list unchanged.
    if (volume.isEmpty()) return;
    for (auto& e : entries_) {
        if (e.first == volume) {
            e.second = folder;
            return;
        }
    }
    entries_.emplace_back(volume, folder);
}

QString FolderMemory::FolderOn(const QString& volume) const {
    for (const auto& e : entries_)
        if (e.first == volume) return e.second;
    return QString();
}

}  // namespace filesets
