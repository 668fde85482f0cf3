// The trace view of the main window, built once with its controls: the
// waveform picture with the lines and labels over it, the position bars,
// the marker strip and the position readout around it, the "SCALE && SHIFT"
// frame and the grids under the waveform. It owns the pictures and the
// drawing state (View, with the event order) and the overlay state, and
// offers the view routines on them. What the window must do after one of
// them it asks through the signals.
#pragma once

#include <QObject>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>

#include "view/core/view_mapping.h"
#include "view/event_table.h"
#include "view/scale_shift.h"
#include "view/view_requests.h"
#include "view/wave_overlay.h"
#include "view/wave_view.h"

class QFrame;
class QLabel;
class QWidget;

namespace model {
class Workspace;
struct SettingsBlock;
}  // namespace model
namespace platform {
class PictureBox;
}
namespace ui {
class WindowLook;
}

namespace view {

// What the view reads of the window around it, and the one request flag it
// writes, bound once for the window's life.
struct TraceViewBindings {
    model::Workspace& Ws;
    const model::SettingsBlock& Ini;
    const ui::WindowLook& Look;
    const std::int16_t& CursorMode;     // 0 the selected marker's line, 1 every line
    const std::int16_t& EventSortFlag;  // the key the event list is sorted by
    DiffWaveRequest& DiffWave;          // the difference window's redraw request
    ScaleMenuItems& ScaleMenu;          // the Scale menu's items, as the scale buttons switch them
    QWidget& Window;                    // its text colour frames the bars; it parents the view's questions
};

class TraceView : public QObject {
    Q_OBJECT
public:
    // Builds the controls into `area` at their designed places.
    TraceView(const TraceViewBindings& bindings, QWidget* area, QObject* parent = nullptr);
    ~TraceView() override;

    // ---- The overlay, the bars and the scale display; the caller redraws
    // the overlay with RefreshWave(0) after a marker routine ----
    // Target 0 copies the back buffer onto Wave, draws the zero line and the
    // overlay of the measurement state and asks the floating windows to
    // redraw; target 1 draws the glyphs onto the copy picture.
    void RefreshWave(std::int16_t target);
    // A mouse button held on the waveform (non-zero): RefreshWave leaves the
    // floating windows alone meanwhile. The window sets it when it changes.
    void SetMouseBusy(std::int16_t busy) { mouseBusy_ = busy; }
    std::int16_t MouseBusy() const { return mouseBusy_; }
    void DrawZeroLine();
    // flag 1 leaves out the view box (while the thumb is dragged).
    void DrawHBar(int flag);
    void DrawVBar(int flag);
    void DrawMarkerLines();
    // Every label of the scale frame with both position bars.
    void DispScale();
    void SetScaleButtonState();
    // Where a position lies on Wave (view::PosToWavePoint's answer).
    std::int16_t PosToWavePoint(std::int32_t position, std::int32_t& x, std::int32_t& y);
    // Wave's pixels for the scale in effect.
    ViewMapping Mapping() const;
    // Wave in pixels and back around printing; nested pairs restore once.
    void PushWaveScale();
    void PopWaveScale();
    // The picture and its back buffers at a new size, the lines over it sized alike.
    void SetWaveSize(QSize size);
    void RepaintWave();
    void SetCaptions(int langOffset);

    // ---- Markers of the current trace ----
    void NormalizeMarker();
    void SetMarkerFromEvent();
    void SetMarkerAroundEvent();
    void SetDefaultMarker();
    bool MoveMarker(double position);
    void ResetMarkerOffset();
    void ResetMarkerSplice();
    void ResetMarkerLoss();
    void CheckMarkerRange();

    // ---- The event order and the grids ----
    void MakeEventList();
    // The event table, or in the multi-fibre mode the multi-fibre list,
    // which reads and changes `list`.
    void DispEventTable(const FiberListControls& list);
    void DispEventTable100(const FiberListControls& list);
    void SelectEventRow();
    // An event chosen at a position on the waveform with a mouse button
    // (1 left, 2 right: asks first).
    void SelectEventAtPos(std::int32_t position, int button);
    void DispZoomResult();

    WaveView View;
    OverlayState Overlay;

    platform::PictureBox* Wave = nullptr;
    platform::PictureBox* HBar = nullptr;
    platform::PictureBox* HBarMove = nullptr;
    platform::PictureBox* VBarA = nullptr;
    platform::PictureBox* VBarMove = nullptr;
    platform::PictureBox* PosMarker = nullptr;
    platform::PictureBox* LooseContactPic = nullptr;
    std::array<QFrame*, 6> MarkerLine{};
    QFrame* ZeroLine = nullptr;
    QLabel* HoriOffLabel = nullptr;
    QLabel* NoWaveLabel = nullptr;
    QLabel* NowPosLabel = nullptr;
    QLabel* NowPos = nullptr;
    std::unique_ptr<ScaleShiftPanel> ScaleShift;
    std::unique_ptr<EventGridsPanel> Grids;

signals:
    // The overview and difference windows redraw; the fibre-end view draws
    // its markers instead of the overlay.
    void FullWaveRefresh();
    void DiffWaveRefresh();
    void DrawFiberEndMarkers();
    // The overview window's view rectangle follows a full redraw.
    void FullWaveDispReg();
    // The event window refreshes (kind 4: a new current event).
    void EventWinRefresh(int kind);
    // What the window shows of a new current event: the Prior/Next state, the
    // marker positions, and the event's comment under the auto-zoom grids.
    void PriorNextStateChanged();
    void MarkerPositionChanged();
    void EventCommentChanged();
    // The scale buttons changed their shown state: the tab order follows.
    void ButtonTabStopChanged();

private:
    class Requests;

    void BuildWaveArea(QWidget* area);
    OverlayEnv DrawingEnv();
    EventTableEnv GridEnv(const FiberListControls& list = {});

    TraceViewBindings b_;
    std::unique_ptr<Requests> requests_;
    std::int16_t mouseBusy_ = 0;
};

}  // namespace view
