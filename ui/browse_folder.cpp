/*
 * Runs a modal folder dialog and hands the choice back with a closing slash, so that a caller can
 * append a file name directly.
 */
#include "ui/browse_folder.h"

#include <QApplication>
#include <QFileDialog>

#include "ui/window_look.h"

namespace ui {

QString FolderWithSeparator(const QString& folder) {
    // An empty text must stay empty: with the separator added, no folder at all would read as "/",
    // the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString BrowseFolder(QWidget* owner, const QString& initialFolder, const WindowLook& look) {
    QFileDialog dialog(owner);
    dialog.setFont(look.GrownForWindowSize(QApplication::font(&dialog)));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!initialFolder.isEmpty()) dialog.setDirectory(initialFolder);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : FolderWithSeparator(chosen.first());
}

}  // namespace ui
