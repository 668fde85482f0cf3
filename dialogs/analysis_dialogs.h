// The analysis dialogs' side of the main window's link: the dialogs and
// floating windows this subsystem has so far; the others answer as the null
// link does.
#pragma once

#include <QPointer>

#include "dialogs/core/event_win_geom.h"
#include "mainwindow/core/links.h"

class QWidget;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace mainwindow {
class Shell;
}
namespace platform {
class FlexGrid;
}

namespace dialogs {

class AnalysisDialogs : public mainwindow::AnalysisDialogsLink {
public:
    AnalysisDialogs(model::Workspace& ws, const ui::WindowLook& look) : ws_(ws), look_(look) {}
    // The main window, once it exists: the parent of the dialogs and the
    // owner of the floating windows.
    void Attach(mainwindow::Shell& shell) { shell_ = &shell; }

    void ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) override;
    // Creates floating window `which`, runs its load step and enters it in
    // the registry. The full waveform window so far.
    void LoadFloatWindow(int which) override;
    // Closes the pair choice window and clears its open flag.
    void UnloadSelWave() override;

    // The refreshes the main window announces.
    void FullWaveRefresh();
    void FullWaveDispReg();

    // The event information window's geometry, taken by its load step once
    // the window has its size, fonts and header row (the grid EventInfo).
    EventWinGeomValues EventWinGeom{};
    void EventWinSaveSize(const platform::FlexGrid& eventInfo, const QWidget& window);

    // The pair choice window while it is open (the window itself comes with
    // the pair choice; until then any window may stand in for it).
    QPointer<QWidget> SelWave;

    // The measurement parameters, marker position, shift, display conditions
    // and fibre end dialogs, modal over the main window.
    void ShowMeasDlg() override;
    void ShowMarkerDlg() override;
    void ShiftDlg() override;
    void DispDlg() override;
    void FiberDlg() override;

    // The header and title dialogs, and the block and sampling information
    // windows, modal over the main window.
    void GenPara() override;
    void TitleDlg() override;
    void GenInfo() override;
    void InfoDlg() override;

private:
    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::Shell* shell_ = nullptr;
};

}  // namespace dialogs
