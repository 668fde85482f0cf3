/*
 * Shows the way from "/" down to the current folder as open folders, one level of indent each,
 * with its subfolders below as closed ones. SetPath and Refresh both rebuild the rows through
 * Fill, which stores a full path in each row; opening a row reads that path back and hands it to
 * SetPath. When a single click opens folders, openedAt_ and swallowing_ carry the state between
 * the click and mouse handlers.
 */
#include "platform/widgets/dir_list.h"

#include <QDir>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "platform/folder_scan.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace platform {

namespace {

constexpr int kIndent = 2;  // blanks a level

}  // namespace

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The open and the closed folder's pictures at one size: at the list's
    // own icon size the style drew the open one smaller, which it has in
    // fewer sizes.
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setIconSize(QSize(icon, icon));
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (!openOnClick_) OpenHighlighted();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!openOnClick_) return;
        const QString before = path_;
        OpenHighlighted();
        // Set after OpenHighlighted, because SetPath resets the mark. A click that opened nothing
        // leaves the rows in place, so the next press needs no swallowing.
        if (path_ != before) openedAt_ = QDateTime::currentMSecsSinceEpoch();
    });
    SetPath(QDir::homePath());
}

int DirList::SetPath(const QString& folder) {
    openedAt_ = -1;  // a folder opened otherwise than by a click: no double-click to finish
    const QString clean = CleanFolderPath(folder);
    // Filling comes before path_ changes: on an error the old rows and path_ still agree and
    // Change is not emitted.
    const int r = Fill(clean);
    if (r != 0) return r;
    const bool changed = clean != path_;
    path_ = clean;
    if (changed) emit Change();
    return 0;
}

// path_ stays empty until a folder has been opened, which can fail even for the home folder in the
// constructor.
int DirList::Refresh() { return path_.isEmpty() ? 0 : Fill(path_); }

int DirList::Fill(const QString& folder) {
    FolderEntries entries;
    // Scanned before clear(), so an unreadable folder leaves the list as it was.
    const int r = ScanFolder(folder, entries, false);
    if (r != 0) return r;
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    // "/usr/lib" gives "/" at depth 0, "usr" at 1 and "lib" at 2, so pathRow_ is 2 and the
    // subfolders stand at depth 3 behind six blanks.
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    auto add = [this](const QIcon& icon, int depth, const QString& name, const QString& path) {
        auto* item = new QListWidgetItem(icon, QString(depth * kIndent, QLatin1Char(' ')) + name, this);
        item->setData(Qt::UserRole, path);
    };
    add(open, 0, QStringLiteral("/"), at);
    for (int i = 0; i < parts.size(); ++i) {
        at = WithSlash(at) + parts[i];
        add(open, i + 1, parts[i], at);
    }
    pathRow_ = count() - 1;
    for (const QString& sub : entries.Folders)
        add(closed, static_cast<int>(parts.size()) + 1, sub, WithSlash(at) + sub);
    setCurrentRow(pathRow_);
    return 0;
}

QString DirList::HighlightedPath() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->data(Qt::UserRole).toString() : path_;
}

void DirList::OpenHighlighted() {
    // Held as a string of its own, since SetPath deletes the row it came from.
    const QString highlighted = HighlightedPath();
    if (highlighted != path_) SetPath(highlighted);
}

void DirList::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return QListWidget::keyPressEvent(e);
    OpenHighlighted();
    e->accept();
}

// After a click opened a folder the lines stand anew under the pointer: the
// rest of a double-click would land on another line and open it too.
void DirList::mousePressEvent(QMouseEvent* e) {
    swallowing_ = openOnClick_ && openedAt_ >= 0 &&
                  QDateTime::currentMSecsSinceEpoch() - openedAt_ <= QApplication::doubleClickInterval();
    // One press uses up the mark, so the press after it works normally even within the interval.
    openedAt_ = -1;
    if (swallowing_) return e->accept();
    QListWidget::mousePressEvent(e);
}

void DirList::mouseDoubleClickEvent(QMouseEvent* e) {
    if (openOnClick_) {
        swallowing_ = true;
        return e->accept();
    }
    QListWidget::mouseDoubleClickEvent(e);
}

void DirList::mouseReleaseEvent(QMouseEvent* e) {
    // The list reports a click on release, so the release of a swallowed press must be kept from
    // it too.
    if (swallowing_) {
        swallowing_ = false;
        return e->accept();
    }
    QListWidget::mouseReleaseEvent(e);
}

// Returns 0 once the folder is open, 1 when the user gives up on a place that is not ready, and 2
// after the message for any other error. In the last two cases the list keeps its former folder.
int OpenFolderAsking(DirList& list, const QString& folder, int langOffset, const std::function<QString(int)>& errorText,
                     QWidget* parent) {
    for (;;) {
        const int err = list.SetPath(folder);
        if (err == 0) return 0;
        if (!IsNotReadyError(err)) {
            MsgBox(errorText(err), MsgButtons::OK, MsgIcon::None, QString(), parent);
            return 2;
        }
        if (MsgBox(LoadResString(langOffset + 8018), MsgButtons::RetryCancel, MsgIcon::Warning, QString(), parent) !=
            MsgRetry)
            return 1;
    }
}

}  // namespace platform
