// The folder list: the open folder with its ancestors from the root down,
// then its visible sub-folders, each on a line indented by its depth. One
// line is highlighted (the open folder until the user moves the highlight).
// A click only highlights a line; a double-click or Enter opens its folder.
// A list set to open on a click opens it at once, and the second click of a
// double-click is then swallowed, so that a double-click also opens exactly
// one level.
#pragma once

#include <QListWidget>
#include <functional>

namespace platform {

class DirList : public QListWidget {
    Q_OBJECT
public:
    // Opens the home folder.
    explicit DirList(QWidget* parent = nullptr);

    // The open folder ("/" separated, no trailing "/" except the root).
    QString Path() const { return path_; }
    // Opens the folder: 0, the lines rebuilt and Change when it differs from
    // the open one; else the error number, and nothing changes.
    int SetPath(const QString& folder);
    // Reads the open folder again: 0 or the error number (lines kept).
    int Refresh();

    // The folder on the highlighted line (Path when none is highlighted).
    QString HighlightedPath() const;
    // The line of the open folder.
    int PathIndex() const { return pathRow_; }
    // Opens the folder on the highlighted line when it is not the open one;
    // a folder that cannot be read leaves the open one.
    void OpenHighlighted();
    // Whether a single click opens the clicked folder (off by default).
    void SetOpenOnClick(bool on) { openOnClick_ = on; }

signals:
    // The open folder changed.
    void Change();

protected:
    // Enter opens the highlighted folder; it never reaches the window's
    // default button.
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int Fill(const QString& folder);

    QString path_;
    int pathRow_ = -1;
    bool openOnClick_ = false;
    // With openOnClick_: when the last click opened a folder (ms since the
    // epoch) and whether the press under way belongs to its double-click.
    qint64 openedAt_ = -1;
    bool swallowing_ = false;
};

// Opens the folder in the list, asking (string 8018) whether to try again
// while its medium is not ready: 0 opened, 1 given up, 2 another error,
// told in a box with errorText(error).
int OpenFolderAsking(DirList& list, const QString& folder, int langOffset, const std::function<QString(int)>& errorText,
                     QWidget* parent);

}  // namespace platform
