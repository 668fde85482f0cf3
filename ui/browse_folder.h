// The folder browser: a folder dialog over the owner window that starts at
// the given folder.
#pragma once

#include <QString>

class QWidget;

namespace ui {

class WindowLook;

// The chosen folder ending in "/", or "" when the user cancels. The
// dialog's font grows with the window size (WindowLook::GrownForWindowSize).
QString BrowseFolder(QWidget* owner, const QString& initialFolder, const WindowLook& look);

// A chosen folder as BrowseFolder returns it: "/" appended unless it already
// ends in one (the root stays "/"); "" stays "".
QString FolderWithSeparator(const QString& folder);

}  // namespace ui
