// File > Text Output... in the dispersion views.
#include "dispersion/core/cd_text_file.h"
#include "dispersion/csv_save_dialog.h"
#include "dispersion/dispersion_panels.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/window_picture.h"
#include "model/dialog_answer.h"
#include "model/workspace.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/file_messages.h"

namespace dispersion {

model::DlgResult DispersionPanels::CDTextOutput() {
    // A topmost floating window must not hide the modal dialog.
    window_.Dialogs.ChildWinNoTopMost();
    // The path is asked for before anything is computed, so a cancelled dialog costs no work.
    const QString path = AskCsvPath(ws_, window_.Dialogs, window_.Dialogs.DialogParent());
    // Restored before the empty path is tested, so the cancel return leaves the floating windows
    // topmost again too.
    window_.Dialogs.ChildWinTopMost();
    if (path.isEmpty()) return model::DlgCancelled;
    int error = 0;
    {
        // The block ends the wait cursor before an error message can open.
        const platform::WaitCursor wait;
        error = WriteCDTextFile(path, ws_, State, window_.Picture.Captions()->Caption(QStringLiteral("DateLabel")));
    }
    // A failed write is reported here, then answered like a cancel.
    if (error != 0) {
        ui::TextFileErrorMsg(error, ws_.LangOffset);
        return model::DlgCancelled;
    }
    return model::DlgChanged;
}

}  // namespace dispersion
