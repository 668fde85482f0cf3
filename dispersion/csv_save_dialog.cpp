/*
 * Asks the user for the path of a text file to save, starting from the current trace. Its folder
 * and a name derived from its file name go into row 0 of the dialog's byte tables, and the choice
 * is read back from the same row. Nothing is written to disk here.
 */
#include "dispersion/csv_save_dialog.h"

#include <cstring>

#include "dispersion/core/cd_text_file.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/core/dialog_host.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace dispersion {

QString AskCsvPath(const model::Workspace& ws, mainwindow::DialogHost& dialogs, QWidget* parent) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    tracedialogs::WavelengthList wavelengths{};
    tracedialogs::FolderTable folders{};
    tracedialogs::NameTable names{};
    // The copy below takes the whole field, so the build has to stop if the field ever outgrows a
    // table row.
    static_assert(sizeof cur.FileDir <= tracedialogs::kFolderRow);
    std::memcpy(folders[0].data(), cur.FileDir, sizeof cur.FileDir);
    model::StrToByte2(ProposedCsvName(model::FileNameOf(cur)), names[0].data(), tracedialogs::kNameRow);
    std::int32_t saveType = tracedialogs::SaveTypeText;
    const tracedialogs::OfferList offered{0, 0, 1, 0, 0, 0};
    QString lastFolder;
    const int answer = tracedialogs::GetSaveFileName5183(1, wavelengths, folders, names, saveType, offered,
                                                         model::ByteToStr(cur.FileDir), lastFolder,
                                                         {parent, ws.LangOffset == platform::kLangJapanese});
    if (answer != tracedialogs::kDialogOK) return {};
    // The dialog gives folder and name whole: the file lands where the user
    // chose, and the current directory stays as it is.
    QString folder = model::CutNull(model::ByteToStr2(folders[0].data(), tracedialogs::kFolderRow));
    // A root folder already ends in a slash and must not get a second one.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString name = model::ByteToStr2(names[0].data(), tracedialogs::kNameRow);
    dialogs.CheckPathLength(folder, name, 0);  // a warning only
    return folder + name;
}

}  // namespace dispersion
