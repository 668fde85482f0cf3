/*
 * Keeps the drop-down's rows in the order of volumes_, so one index picks the volume in both. The
 * user's choice, SetDrive and typed keys all act through the current index, and its change is
 * passed on as Change. Typed keys build up a prefix that Find looks up.
 */
#include "platform/widgets/drive_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace platform {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
    SetVolumes(MountedVolumes());
}

void DriveList::SetVolumes(std::vector<Volume> volumes) {
    // The first row added to an empty combo box becomes current, so signals stay blocked until the
    // index is back at -1.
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

int DriveList::Find(const QString& text, int from) const {
    const int n = static_cast<int>(volumes_.size());
    const auto starts = [&](const QString& s) { return s.startsWith(text, Qt::CaseInsensitive); };
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the index valid when from is -1: with 3 volumes the search then runs 2,
        // 0, 1.
        const int i = (from + k + n) % n;
        const Volume& v = volumes_[static_cast<std::size_t>(i)];
        if (starts(v.Label) || starts(v.Path.mid(v.Path.lastIndexOf(QLatin1Char('/')) + 1)) || starts(v.Path)) return i;
    }
    return -1;
}

void DriveList::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing) return QComboBox::keyPressEvent(e);
    // Keys within the interval extend the text; the same key again moves on
    // to the next volume it starts.
    const bool extend = lastKey_.isValid() && lastKey_.elapsed() < QApplication::keyboardInputInterval();
    lastKey_.start();
    int i = -1;
    // The longer text is tried from the current row itself, which may still match; a repeated key
    // or a failed match starts over from the row after it.
    if (extend && typed_ != text) i = Find(typed_ + text, currentIndex());
    if (i >= 0) {
        typed_ += text;
    } else {
        typed_ = text;
        i = Find(text, currentIndex() + 1);
    }
    if (i >= 0) setCurrentIndex(i);
    e->accept();
}

bool DriveList::SetDrive(const QString& path) {
    const int i = path.isEmpty() ? -1 : VolumeIndexOf(path, volumes_);
    setCurrentIndex(i);
    return path.isEmpty() || i >= 0;
}

}  // namespace platform
