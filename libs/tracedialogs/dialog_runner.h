// How the trace dialogs are run and how they choose a file or a folder:
// the standard dialogs, or what tests install in their place.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace tracedialogs {

// How a dialog is run modally: returns QDialog::Accepted or Rejected. The
// default shows it (exec). Tests install their own to fill in and answer a
// dialog without showing it.
using DialogRunner = std::function<int(QDialog&)>;
// The choice of one trace file when a slot's browse button is pressed:
// the chosen path or "" (start folder given).
using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
// The choice of a folder in the save dialog: the chosen folder or "".
using FolderChooser = std::function<QString(QWidget* parent, const QString& folder)>;

// Installs a replacement (an empty one restores the default) and returns the
// one it replaces.
DialogRunner SetDialogRunner(DialogRunner runner);
FileChooser SetFileChooser(FileChooser chooser);
FolderChooser SetFolderChooser(FolderChooser chooser);

// Runs a dialog through the installed runner.
int RunDialog(QDialog& dialog);

namespace detail {

// The installed choosers, or the standard file dialogs.
QString ChooseFile(QWidget* parent, const QString& folder, bool japanese);
QString ChooseFolder(QWidget* parent, const QString& folder, bool japanese);

}  // namespace detail
}  // namespace tracedialogs
