// What the analysis dialogs and the event and landmark windows read and set
// of the main window: the view's scales, the display settings, the change
// mask of the display conditions, the position readout, the event table's
// cells and row, and the window's activation.
#include "mainwindow/form_analysis_window_host.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "mainwindow/core/settings.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "platform/widgets/flex_grid.h"
#include "view/trace_view.h"

namespace mainwindow {

const view::ViewScales& FormAnalysisWindowHost::TraceScales() { return parts_.Trace->View.Scales; }

std::int16_t FormAnalysisWindowHost::CursorModeSetting() { return parts_.Settings.CursorMode; }

std::int16_t FormAnalysisWindowHost::DateFormatSetting() { return parts_.Settings.DateFormat; }

void FormAnalysisWindowHost::SetDispChangeMask(std::int16_t mask) { parts_.State.SetDispChangeMask(mask); }

void FormAnalysisWindowHost::SetNowPos(const QString& text) { parts_.Trace->NowPos->setText(text); }

QString FormAnalysisWindowHost::EventTblText(int row, int col) {
    return parts_.Trace->Grids->EventTbl->TextMatrix(row, col);
}

void FormAnalysisWindowHost::SetEventTblRow(int row) {
    platform::FlexGrid* grid = parts_.Trace->Grids->EventTbl;
    if (row >= 1 && row < grid->Rows()) grid->SetRow(row);
}

// The activation handler applies a row chosen in the event window; a window
// that is already the active one runs it at once.
void FormAnalysisWindowHost::ActivateMainWindow() {
    QMainWindow& w = parts_.Window;
    if (QApplication::activeWindow() == &w) {
        window_.Activate();
        return;
    }
    w.show();
    w.raise();
    w.activateWindow();
}

}  // namespace mainwindow
