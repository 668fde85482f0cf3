// The folder browser: a folder dialog over the owner window that starts at
// the given folder.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// The chosen folder ending in "/", or "" when the user cancels.
QString BrowseFolder(QWidget* owner, const QString& initialFolder);

// A chosen folder as BrowseFolder returns it: "/" appended unless it already
// ends in one (the root stays "/"); "" stays "".
QString FolderWithSeparator(const QString& folder);

}  // namespace ui
