/*
 * Runs dialogs and asks for files or folders through replaceable functions, falling back to the
 * standard Qt dialogs when none is installed. The three functions are held for the whole process,
 * so a replacement affects later calls from anywhere until it is exchanged again.
 */
#include "libs/tracedialogs/dialog_runner.h"

#include <QDialog>
#include <QFileDialog>
#include <utility>

#include "libs/tracedialogs/dialog_texts.h"

namespace tracedialogs {
namespace {

// Being a local static, the holder is created on first use and so is ready even when called during
// the start-up of another source file. It begins empty, which selects the default.
DialogRunner& Runner() {
    static DialogRunner runner;
    return runner;
}
FileChooser& FileChoice() {
    static FileChooser chooser;
    return chooser;
}
FolderChooser& FolderChoice() {
    static FolderChooser chooser;
    return chooser;
}

}  // namespace

// The previous function is handed back so that a caller can install it again afterwards.
DialogRunner SetDialogRunner(DialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }
FileChooser SetFileChooser(FileChooser chooser) { return std::exchange(FileChoice(), std::move(chooser)); }
FolderChooser SetFolderChooser(FolderChooser chooser) { return std::exchange(FolderChoice(), std::move(chooser)); }

int RunDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

namespace detail {

namespace {

// The file or folder the user chose in dialog, "" on Cancel. The dialog
// takes its owner's font, which grows with the window size.
QString Chosen(QFileDialog& dialog) {
    // Without a parent widget the dialog keeps its default font.
    if (QWidget* owner = dialog.parentWidget()) dialog.setFont(owner->font());
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

QString ChooseFile(QWidget* parent, const QString& folder, bool japanese) {
    if (FileChoice()) return FileChoice()(parent, folder);
    // The patterns name both cases because file names may be case-sensitive; ";;" separates the
    // two filters.
    const QString filter = Tr(Text::TraceFiles, japanese) + QStringLiteral(" (*.sor *.SOR *.dat *.DAT *.cdm *.CDM);;") +
                           Tr(Text::AllFiles, japanese) + QStringLiteral(" (*)");
    QFileDialog dialog(parent, Tr(Text::OpenTitle, japanese), folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog);
}

QString ChooseFolder(QWidget* parent, const QString& folder, bool japanese) {
    if (FolderChoice()) return FolderChoice()(parent, folder);
    QFileDialog dialog(parent, Tr(Text::Folder, japanese), folder);
    dialog.setFileMode(QFileDialog::Directory);
    // Takes effect only in Directory mode, which is set just above.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return Chosen(dialog);
}

}  // namespace detail

}  // namespace tracedialogs
