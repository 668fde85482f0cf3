// The event information window: the events the main event table shows, one
// grid row each with its number, its distance from the zero offset and its
// comment. The current event's row is highlighted and kept in view; choosing
// a row selects that event in the main window. A tool window owned by the
// main window; it stays in the top layer while it is open.
#pragma once

#include <array>

#include "dialogs/core/event_info_window_geom.h"
#include "dialogs/floating_window.h"

namespace platform {
class FlexGrid;
}
namespace dialogs {

class EventWin : public FloatingWindow {
    Q_OBJECT
public:
    // The designed client size, the grid's as well, in twips before the size mode.
    static constexpr int kDesignedWidthTwips = 9255;
    static constexpr int kDesignedHeightTwips = 1710;

    EventWin(model::Workspace& ws, const ui::WindowLook& look, const AnalysisWindowContext& ctx, QWidget* parent);

    // The load step: caption, size mode, header row, font, placement, the
    // open flag, the geometry, the first fill, then shown on top.
    void Form_Load();

    // Mode 1 rebuilds everything (or closes the window when no event is
    // shown), 2 the header texts and distances, 3 the comments, 4 only the
    // selection; each then selects the current event's row.
    void EventWinRefresh(int mode);
    void EventWinSetSize();
    void EventWinSetTitles();
    void EventWinSetNumbers();
    void EventWinSetPositions();
    void EventWinSetComments();
    // Highlights the grid's current row and scrolls it into view.
    void EventWinSelectRow();
    void EventWinSetFont();

    // The grid's events: a click or Enter chooses the current row; a left
    // release puts dragged column widths back.
    void EventInfo_Click();
    void EventInfo_KeyPress(int key);
    void EventInfo_MouseUp(Qt::MouseButton button);

    platform::FlexGrid* EventInfo = nullptr;
    // The column widths as they stood at the end of the load step (twips).
    std::array<int, 3> SavedColWidth{};

protected:
    // The unload step: back to the normal state, placement stored, closed.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int ShownEvents() const;
    // The current trace's event shown on grid row i (from 1); null when the
    // row's index is out of range.
    const model::EventEntry* ShownEvent(int i) const;

    int loadGridWidth_ = 0;
    // The geometry taken by the load step, read when the window sizes itself
    // to its rows.
    EventWinGeomValues geom_{};
};

// The event window's geometry, taken by its load step once the window has
// its size, fonts and header row (the grid EventInfo).
EventWinGeomValues EventWinSaveSize(const platform::FlexGrid& eventInfo, const QWidget& window);

// The refresh the main window announces; nothing while the window is closed.
void EventWinRefresh(const AnalysisWindowContext& ctx, int mode);

}  // namespace dialogs
