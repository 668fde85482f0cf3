/*
 * Turns each dialog into one call: it is built from the caller's tables and run, then the choices
 * are fetched through Result only after Accepted.
 */
#include "libs/tracedialogs/tracedialogs.h"

#include <QDialog>

#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"

namespace tracedialogs {

int GetOpenFileName5183(FolderTable& folders, NameTable& names, GroupTable& groups, const QString& initialFolder,
                        std::int16_t& flag, QString& lastFolder, const DialogOptions& options) {
    // The dialog is a local object, so everything wanted from it is read before returning;
    // lastFolder comes ahead of the answer check because a cancel must deliver it too.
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
    // saveType goes in here as the preselection and is handed to Result again after OK.
    SaveFileDialog dialog(count, wavelengths, folders, names, saveType, offered, initialFolder, options);
    const int answer = RunDialog(dialog);
    lastFolder = dialog.LastFolder();
    if (answer != QDialog::Accepted) return kDialogCancelled;
    dialog.Result(folders, names, saveType);
    return kDialogOK;
}

}  // namespace tracedialogs
