#include "libs/tracedialogs/tracedialogs.h"

#include <QDialog>
#include <QFileDialog>

#include "libs/tracedialogs/dialog_texts.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"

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

int GetOpenFileName5183(FolderTable& folders, NameTable& names, GroupTable& groups, const QString& initialFolder,
                        std::int16_t& flag, QString& lastFolder, const DialogOptions& options) {
    OpenFileDialog dialog(folders, names, groups, initialFolder, options);
    const int answer = RunDialog(dialog);
    lastFolder = dialog.LastFolder();
    if (answer != QDialog::Accepted) return kDialogCancelled;
    dialog.Result(folders, names, groups, flag);
    return kDialogOK;
}

int GetSaveFileName5183(int count, const WavelengthList& wavelengths, FolderTable& folders, NameTable& names,
                        std::int32_t& saveType, const OfferList& offered, const QString& initialFolder,
                        QString& lastFolder, const DialogOptions& options) {
    SaveFileDialog dialog(count, wavelengths, folders, names, saveType, offered, initialFolder, options);
    const int answer = RunDialog(dialog);
    lastFolder = dialog.LastFolder();
    if (answer != QDialog::Accepted) return kDialogCancelled;
    dialog.Result(folders, names, saveType);
    return kDialogOK;
}

}  // namespace tracedialogs
