// The last folder visited on each volume while the open window is shown, so
// that coming back to a volume shows that folder again.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/volumes.h"

namespace filesets {

class FolderMemory {
public:
    // Remembers the folder as the last one on the volume that holds it (one
    // entry a volume, as many volumes as visited).
    void Remember(const QString& folder, const std::vector<platform::Volume>& volumes);
    // The folder last remembered on that volume; empty when none.
    QString FolderOn(const QString& volume) const;
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<std::pair<QString, QString>> entries_;  // volume, folder
};

}  // namespace filesets
