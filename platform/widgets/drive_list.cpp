#include "platform/widgets/drive_list.h"

#include <QSignalBlocker>

namespace platform {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
    SetVolumes(MountedVolumes());
}

void DriveList::SetVolumes(std::vector<Volume> volumes) {
    const QSignalBlocker block(this);
    volumes_ = std::move(volumes);
    clear();
    for (const Volume& v : volumes_)
        addItem(v.Label.isEmpty() ? v.Path : v.Path + QStringLiteral(" [") + v.Label + QLatin1Char(']'));
    setCurrentIndex(-1);
}

QString DriveList::Drive() const {
    const int i = currentIndex();
    return i < 0 || i >= static_cast<int>(volumes_.size()) ? QString() : volumes_[static_cast<std::size_t>(i)].Path;
}

bool DriveList::SetDrive(const QString& path) {
    const int i = path.isEmpty() ? -1 : VolumeIndexOf(path, volumes_);
    setCurrentIndex(i);
    return path.isEmpty() || i >= 0;
}

}  // namespace platform
