// The settings file of the main window: the settings block read at start-up
// and written at shut-down through the settings library, the "GraphOutput"
// keys of the picture-save dialog, the "Mode" switches (read, never written)
// and the working copies of the display settings.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/settings_block.h"

namespace model {
class Workspace;
}

namespace mainwindow {

inline constexpr char kAppTitle[] = "QL518300C";
// Bytes of IniPath before its terminating 0.
inline constexpr int kIniPathMaxBytes = 255;

// Settings state kept by the main window for the whole run.
struct MainSettingsState {
    model::SettingsBlock IniData{};
    // Working copies of the block's display fields (DistUnit and
    // LevelResolution live in the workspace's unit state).
    std::int16_t CursorMode = 0;
    std::int16_t DateFormat = 0;
    // "Mode" / "GAZO": 1 keeps File > Graphic Output visible.
    std::int16_t GazoFlag = 0;
    // The picture-save dialog: last file type (filter index) and file.
    std::int16_t GraphFilterIndex = 1;
    QString GraphFileName;
    // [0] default trace-file pattern, [1] pattern of the batch file list.
    std::array<QString, 2> FilePattern;
};

// "QL518300C.INI" in the per-user configuration folder:
// $XDG_CONFIG_HOME/QL518300C/, or ~/.config/QL518300C/ when that variable is
// unset or not an absolute path.
QString SettingsFilePath();

// Reads the whole settings state at start-up. Returns false, with a message
// for the user in *error, when the settings path does not fit IniPath; the
// state then holds the defaults and IniPath stays empty, so nothing is ever
// written to a cut path.
bool ReadIniData(MainSettingsState& st, model::Workspace& ws, QString* error = nullptr);
// The start-up's name for the same read.
inline bool ReadSettings(MainSettingsState& st, model::Workspace& ws, QString* error = nullptr) {
    return ReadIniData(st, ws, error);
}

// Writes the block and the "GraphOutput" keys at shut-down; false when either
// could not be written.
bool WriteIniData(MainSettingsState& st, const model::Workspace& ws);

// The load step's repairs: a blank TLossName becomes "T.Loss(dB)", an
// AdjustWidth outside 1..99 becomes 8.
void CheckOptionDefault(model::SettingsBlock& ini);

}  // namespace mainwindow
