// What the analysis dialogs and the event and landmark windows read and set
// of the main window: the view's scales, the display settings, the change
// mask of the display conditions, the position readout, the event table's
// cells and row, and the window's activation.
#include "mainwindow/analysis_window_host_over_view.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "mainwindow/core/settings.h"
#include "mainwindow/refresh_roles.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/flex_grid.h"
#include "view/trace_view.h"

namespace mainwindow {

const view::ViewScales& AnalysisWindowHostOverView::TraceScales() { return ctx_.Trace->Scales(); }

std::int16_t AnalysisWindowHostOverView::CursorModeSetting() { return ctx_.Settings.CursorMode; }

std::int16_t AnalysisWindowHostOverView::DateFormatSetting() { return ctx_.Settings.DateFormat; }

void AnalysisWindowHostOverView::SetNowPos(const QString& text) { ctx_.Trace->ShowReadout(text); }

QString AnalysisWindowHostOverView::EventTblText(int row, int col) {
    return ctx_.Trace->EventGrids().EventTbl->TextMatrix(row, col);
}

void AnalysisWindowHostOverView::SetEventTblRow(int row) { ctx_.Trace->MoveEventTableRow(row); }

// The activation handler applies a row chosen in the event window; a window
// that is already the active one runs it at once.
void AnalysisWindowHostOverView::ActivateMainWindow() {
    QMainWindow& w = ctx_.Window;
    if (QApplication::activeWindow() == &w) {
        window_.Activate();
        return;
    }
    w.show();
    w.raise();
    w.activateWindow();
}

}  // namespace mainwindow
