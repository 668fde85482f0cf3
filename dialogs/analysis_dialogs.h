// The analysis dialogs' side of the main window's link: the dialogs and
// floating windows this subsystem has so far; the others answer as the null
// link does.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>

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
    // the registry: the full waveform, difference, event information and
    // landmark information windows.
    void LoadFloatWindow(int which) override;
    // The pair choice for the purpose the main window set (SelWaveMode):
    // modal for waveforms A and B, else modeless (brought forward when it
    // is open already).
    void ShowSelWave() override;
    // Closes the pair choice window and clears its open flag.
    void UnloadSelWave() override;
    // The measurement mode dialog, modal; and its OK run without showing it.
    void ShowSelectDlg() override;
    void SelectDlgOk() override;

    // The refreshes the main window announces.
    void FullWaveRefresh();
    void FullWaveDispReg();
    void DiffWaveRefresh();

    // The event information window's geometry, taken by its load step once
    // the window has its size, fonts and header row (the grid EventInfo).
    EventWinGeomValues EventWinGeom{};
    void EventWinSaveSize(const platform::FlexGrid& eventInfo, const QWidget& window);

    // The event information window's refresh: 1 rebuild (or close when no
    // event is shown), 2 titles and distances, 3 comments, 4 selection only.
    void EventWinRefresh(int mode);
    // Rebuilds the open landmark window's rows for `count` landmarks (a
    // count above 99 becomes 99 here and in the caller's variable); loads
    // the window anew when it was built for another landmark count.
    void LMinfoRefresh(std::int32_t& count);

    // The landmark editor while it is open (tests may put any window in its
    // place): hidden when the landmark window loads itself anew.
    QPointer<QWidget> LMsetForm;

    // The pair choice window while it is open (tests may put any window in
    // its place).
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

    // The event edits: the editing events dialog, the event comments and
    // the landmark editor, modal over the main window. A trace without a
    // current event opens neither the comments nor the landmark editor; a
    // full landmark table refuses a new landmark with a message instead.
    void EditDlg() override;
    void EventDlg() override;
    void LMset() override;
    // The multi-fibre engine's store of the working record's state into
    // fibre k, which a Delete or Change runs for every fibre (app/ sets it).
    std::function<void(int)> StoreFiberData;
    // The event-type choice of a Change.
    std::int16_t SelEventType = 0;

private:
    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::Shell* shell_ = nullptr;
};

}  // namespace dialogs
