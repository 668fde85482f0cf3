// What the analysis dialogs and the event and landmark windows read and set
// of the main window: the view's scales, the display settings, the change
// mask of the display conditions, the position readout, the event table's
// cells and row, and the window's activation.
#include "mainwindow/form_analysis_window_host.h"

#include <QApplication>
#include <QLabel>

#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/flex_grid.h"
#include "view/trace_view.h"

namespace mainwindow {

MainForm& FormAnalysisWindowHost::Form() { return static_cast<MainForm&>(*this); }

const view::ViewScales& FormAnalysisWindowHost::TraceScales() { return Form().Parts().Trace->View.Scales; }

std::int16_t FormAnalysisWindowHost::CursorModeSetting() { return Form().Parts().Settings.CursorMode; }

std::int16_t FormAnalysisWindowHost::DateFormatSetting() { return Form().Parts().Settings.DateFormat; }

void FormAnalysisWindowHost::SetDispChangeMask(std::int16_t mask) { Form().Parts().Flags.DispChangeMask = mask; }

void FormAnalysisWindowHost::SetNowPos(const QString& text) { Form().Parts().Trace->NowPos->setText(text); }

QString FormAnalysisWindowHost::EventTblText(int row, int col) {
    return Form().Parts().Trace->Grids->EventTbl->TextMatrix(row, col);
}

void FormAnalysisWindowHost::SetEventTblRow(int row) {
    platform::FlexGrid* grid = Form().Parts().Trace->Grids->EventTbl;
    if (row >= 1 && row < grid->Rows()) grid->SetRow(row);
}

// The activation handler applies a row chosen in the event window; a window
// that is already the active one runs it at once.
void FormAnalysisWindowHost::ActivateMainWindow() {
    MainForm& f = Form();
    if (QApplication::activeWindow() == &f) {
        f.Activate();
        return;
    }
    f.show();
    f.raise();
    f.activateWindow();
}

}  // namespace mainwindow
