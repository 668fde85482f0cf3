// The drive list: the volumes of the machine (platform::MountedVolumes) in
// a drop-down, one of them chosen. Drive is the chosen volume's folder.
// Typing chooses a volume by the start of its name, its folder's last part
// or its whole folder, as a drive letter typed into a drive box would.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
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

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The volume after `from` (wrapping) whose name, folder's last part or
    // folder starts with the text; -1 when none does.
    int Find(const QString& text, int from) const;

    std::vector<Volume> volumes_;
    QString typed_;  // what was typed within the keyboard interval
    QElapsedTimer lastKey_;
};

}  // namespace platform
