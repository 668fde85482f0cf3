#include "libs/tracedialogs/dialog_runner.h"

#include <QDialog>
#include <QFileDialog>
#include <utility>

#include "libs/tracedialogs/dialog_texts.h"

namespace tracedialogs {
namespace {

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

DialogRunner SetDialogRunner(DialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }
FileChooser SetFileChooser(FileChooser chooser) { return std::exchange(FileChoice(), std::move(chooser)); }
FolderChooser SetFolderChooser(FolderChooser chooser) { return std::exchange(FolderChoice(), std::move(chooser)); }

int RunDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

namespace detail {

QString ChooseFile(QWidget* parent, const QString& folder, bool japanese) {
    if (FileChoice()) return FileChoice()(parent, folder);
    const QString filter = Tr(Text::TraceFiles, japanese) + QStringLiteral(" (*.sor *.SOR *.dat *.DAT *.cdm *.CDM);;") +
                           Tr(Text::AllFiles, japanese) + QStringLiteral(" (*)");
    return QFileDialog::getOpenFileName(parent, Tr(Text::OpenTitle, japanese), folder, filter);
}

QString ChooseFolder(QWidget* parent, const QString& folder, bool japanese) {
    if (FolderChoice()) return FolderChoice()(parent, folder);
    return QFileDialog::getExistingDirectory(parent, Tr(Text::Folder, japanese), folder);
}

}  // namespace detail

}  // namespace tracedialogs
