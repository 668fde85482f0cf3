// The dialog library: one open dialog for the eight trace slots and the save
// dialog for one trace or one multi-wavelength group.
//
// The tables are fixed byte rows, one per slot, as the program keeps them:
// text is UTF-8, ended by a 0 byte when shorter than the row. Neither dialog
// changes the process's current directory; each hands back the folder the
// user last browsed to instead (the start folder when the user did not
// browse).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

namespace tracedialogs {

inline constexpr int kSlots = 8;
inline constexpr int kFolderRow = 260;
inline constexpr int kNameRow = 256;
inline constexpr int kSaveTypes = 6;

using FolderTable = std::array<std::array<char, kFolderRow>, kSlots>;
using NameTable = std::array<std::array<char, kNameRow>, kSlots>;
using GroupTable = std::array<std::int16_t, kSlots>;
using WavelengthList = std::array<std::int32_t, kSlots>;
using OfferList = std::array<std::int32_t, kSaveTypes>;

// Results of both dialogs.
inline constexpr int kDialogOK = 0;
inline constexpr int kDialogCancelled = 1;

// Save types, the index of the type list.
enum SaveTypeIndex : std::int32_t {
    SaveTypeDat = 0,         // trace file ".dat"
    SaveTypeSor = 1,         // standard trace file ".sor"
    SaveTypeText = 2,        // text output
    SaveTypeDatPrint = 3,    // print-mode trace file ".dat"
    SaveTypeDispersion = 4,  // dispersion set
    SaveTypeSorState = 5,    // ".sor" with the analysis state
};

struct DialogOptions {
    QWidget* Owner = nullptr;
    bool Japanese = false;  // texts in Japanese, else in English
};

// The open dialog. Pre-filled from the tables: per slot its folder, file
// name and group (traces of one multi-wavelength file share a group number;
// 0 = none). A row whose name is empty is a slot without a file. On OK the
// tables hold the chosen folder, name and group of every slot and flag is 1
// when the user asked to read every chosen file again (else 0).
// kDialogOK or kDialogCancelled; lastFolder is set in either case.
int GetOpenFileName5183(FolderTable& folders, NameTable& names, GroupTable& groups, const QString& initialFolder,
                        std::int16_t& flag, QString& lastFolder, const DialogOptions& options = {});

// The save dialog for count traces (1..8): their names in rows 0..count-1
// of names (the wavelengths label them when count > 1), the folder in row 0
// of folders, the type list where only the types whose offered flag is 1 can
// be chosen, saveType preselected (the first offered type when it is not
// offered). On OK row 0 of folders holds the chosen folder, the name rows the
// chosen names and saveType the chosen type.
int GetSaveFileName5183(int count, const WavelengthList& wavelengths, FolderTable& folders, NameTable& names,
                        std::int32_t& saveType, const OfferList& offered, const QString& initialFolder,
                        QString& lastFolder, const DialogOptions& options = {});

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

}  // namespace tracedialogs
