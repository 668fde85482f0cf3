// The drive list: the volumes of the machine (platform::MountedVolumes) in
// a drop-down, one of them chosen. Drive is the chosen volume's folder.
#pragma once

#include <QComboBox>
#include <vector>

#include "platform/volumes.h"

namespace platform {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    // Lists the machine's volumes; none is chosen.
    explicit DriveList(QWidget* parent = nullptr);

    // Lists these volumes instead (tests, other sources); none is chosen.
    void SetVolumes(std::vector<Volume> volumes);
    const std::vector<Volume>& Volumes() const { return volumes_; }

    // The chosen volume's folder; empty when none is chosen.
    QString Drive() const;
    // Chooses the volume that holds the path (none for an empty path).
    // Change follows when the choice changed. false when no volume holds it.
    bool SetDrive(const QString& path);

signals:
    // The chosen volume changed, by the user or by SetDrive.
    void Change();

private:
    std::vector<Volume> volumes_;
};

}  // namespace platform
