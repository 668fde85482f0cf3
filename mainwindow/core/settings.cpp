/*
 * Loads the main window's settings at start-up and saves them at shut-down, using two routes to
 * the same file. The settings library handles the block, finding the file through the path stored
 * inside it, while the picture-save and mode keys go through IniFile. Reading copies the display
 * fields out of the block into the window state and the workspace, and writing copies them back,
 * so in between the copies are the ones that count. A path too long for the block leaves its
 * IniPath empty, which stops both routes from writing.
 */
#include "mainwindow/core/settings.h"

#include <QDir>
#include <QtGlobal>
#include <cstring>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/settingsfile/settingsfile.h"
#include "platform/ini_file.h"

namespace mainwindow {

namespace {

const QString kGraphOutput = QStringLiteral("GraphOutput");
const QString kMode = QStringLiteral("Mode");
constexpr int kGraphPathBuffer = 256;

// The settings path when it fits IniPath with its terminating 0.
bool FittingPath(QString& path) {
    path = SettingsFilePath();
    // The limit counts UTF-8 bytes, not characters, so accented letters in a folder name use it up
    // faster. The path is filled in even when it does not fit, because the error message shows it.
    return path.toUtf8().size() <= kIniPathMaxBytes;
}

QString RightTrimBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

// The field's text up to its first 0, written back so that a 0 always
// follows it inside the field (a text that filled the field loses its last
// character).
void Reterminate(char* field, int width) {
    // The text must be taken out before the field is zeroed. A field of four bytes holding "abcd"
    // without a 0 comes back as "abc" and a 0.
    const QString text = model::ByteToStr(field, width);
    std::memset(field, 0, static_cast<std::size_t>(width));
    model::StrToByte(text, field, width - 1);
}

}  // namespace

QString SettingsFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    const QString title = QString::fromLatin1(kAppTitle);
    // Cleaning removes the doubled slash that arises when the variable's value ends in "/".
    return QDir::cleanPath(base + QLatin1Char('/') + title + QLatin1Char('/') + title + QStringLiteral(".INI"));
}

bool ReadIniData(MainSettingsState& st, model::Workspace& ws, QString* error) {
    QString path;
    const bool fits = FittingPath(path);
    if (fits) {
        // The path has to be in the block before the read, since the library call receives nothing
        // else. Zeroing first leaves no rest of a longer path behind it.
        std::memset(st.IniData.IniPath, 0, sizeof st.IniData.IniPath);
        model::StrToByte(path, st.IniData.IniPath);
        settingsfile::InitFileRead(st.IniData);
    } else {
        std::memset(&st.IniData, 0, sizeof st.IniData);
        if (error)
            *error =
                QStringLiteral("The settings file path is longer than %1 bytes:\n%2").arg(kIniPathMaxBytes).arg(path);
    }

    // With no usable path this reads an empty file: every key its default.
    const platform::IniFile ini(fits ? path : QString());
    st.GraphFilterIndex = ini.ReadInt16(kGraphOutput, QStringLiteral("Type"), 1);
    st.GraphFileName =
        RightTrimBlanks(ini.ReadString(kGraphOutput, QStringLiteral("Path"), QString(), kGraphPathBuffer));
    st.GazoFlag = ini.ReadInt16(kMode, QStringLiteral("GAZO"), 0);
    // This mode goes straight to the workspace and is not written back by WriteIniData.
    ws.Units.IorMode = ini.ReadInt16(kMode, QStringLiteral("IOR"), 4);

    // From here on these copies are the ones to change: WriteIniData overwrites the block's four
    // fields with them.
    ws.Units.DistUnit = st.IniData.DistUnit;
    ws.Units.LevelResolution = st.IniData.LevelResolution;
    st.CursorMode = st.IniData.CursorMode;
    st.DateFormat = st.IniData.DateFormat;

    st.FilePattern[0] = QStringLiteral("*.dat");
    st.FilePattern[1] = st.FilePattern[0];
    return fits;
}

bool WriteIniData(MainSettingsState& st, const model::Workspace& ws) {
    model::SettingsBlock& ini = st.IniData;
    // The two folder fields are ended properly before the library gets the block.
    Reterminate(ini.DataFolder, static_cast<int>(sizeof ini.DataFolder));
    Reterminate(ini.DataDrive, static_cast<int>(sizeof ini.DataDrive));

    ini.DistUnit = ws.Units.DistUnit;
    ini.LevelResolution = ws.Units.LevelResolution;
    ini.CursorMode = st.CursorMode;
    ini.DateFormat = st.DateFormat;

    // An empty IniPath (the path did not fit at start-up) writes nothing.
    bool ok = settingsfile::InitFileWrite(ini) == 0;

    QString path;
    if (!FittingPath(path)) return false;
    platform::IniFile file(path);
    // The write stands before "&& ok" so that these keys are still saved when writing the block
    // failed; the result is true only if both succeeded.
    ok = file.WriteStrings(kGraphOutput, {{QStringLiteral("Type"), QString::number(st.GraphFilterIndex)},
                                          {QStringLiteral("Path"), st.GraphFileName}}) &&
         ok;
    return ok;
}

void CheckOptionDefault(model::SettingsBlock& ini) {
    // A name made only of blanks counts as missing too.
    if (model::ByteToStr(ini.TLossName).trimmed().isEmpty())
        model::StrToByte(QStringLiteral("T.Loss(dB)"), ini.TLossName);
    // A width out of range is replaced, not moved to the nearest limit: both 0 and 100 become 8.
    if (ini.AdjustWidth < 1 || ini.AdjustWidth > 99) ini.AdjustWidth = 8;
}

}  // namespace mainwindow
