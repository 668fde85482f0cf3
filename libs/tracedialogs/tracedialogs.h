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
#include <cstdint>

#include "libs/tracedialogs/dialog_runner.h"
#include "libs/tracedialogs/dialog_tables.h"

namespace tracedialogs {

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

}  // namespace tracedialogs
