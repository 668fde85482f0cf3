// The trace view of the main window, built once with its controls: the
// waveform picture with the lines and labels over it, the position bars,
// the marker strip and the position readout around it, the "SCALE && SHIFT"
// frame and the grids under the waveform. It owns the pictures, the drawing
// state (with the event order) and the overlay state, answers questions
// about them and offers the routines that change them; nothing outside
// reaches its controls or state. What the window must do after one of its
// routines it asks through the signals.
//
// The view draws itself. A line of the window may ask it a question, change
// its scales, markers, event order or panels through a routine, and mark
// what the change left stale (MarkStale); it owes the view nothing after
// that: no drawing step and no order of steps. What is marked is drawn in
// one redraw at the event loop's next turn, or at once where output cannot
// wait (RedrawNow, and the copy canvas and printing, which run it first).
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "view/core/view_mapping.h"
#include "view/event_table.h"
#include "view/trace_geometry.h"
#include "view/scale_shift.h"
#include "view/view_requests.h"
#include "view/wave_overlay.h"
#include "view/wave_roles.h"
#include "view/wave_view.h"

class QFont;
class QFrame;
class QLabel;
class QWidget;

namespace model {
class Workspace;
struct MeasStateEntry;
struct TraceRecord;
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

// The view's controls the window shows and hides as one.
enum class ViewPanel {
    EventTable,
    ZoomGrids,      // the auto-zoom grids with their comment lines
    PositionStrip,  // the marker strip under the waveform
    MarkerLines,    // marker lines 1 .. 5
    CursorLine,     // marker line 0
    Readout,        // the current position with its title
    ZeroLine,
    OffsetLabel,  // "R-MEAS" over the waveform
    VZoomIn,
    VZoomOut,
    HZoomIn,
    HZoomOut,
    FullViewButton,
    HShiftSpin,
    LevelSpin,
    OffsetSpin,
    ResetOffsets,
    LooseContact,   // the poor-launch warning
    LevelBar,       // the vertical position bar
    FiberEndScale,  // the fibre-end row of the scale frame
    ScaleFrame,
};

// The event grids whose mouse the view announces.
enum class EventGrid { Table, Zoom, ZoomResult };
// The labels whose mouse the window watches: the comment lines under the
// auto-zoom grids, and the fibre-end row's value and title.
enum class WatchedLabels { ZoomComments, FiberEndScale };

// The buttons of the scale frame and its spin buttons.
enum class ScaleButton { HZoomIn, HZoomOut, VZoomIn, VZoomOut, FullView, ResetOffsets };
enum class ShiftSpin { Horizontal, Level, Offset };

// What a change left stale on the screen, for the view's one redraw.
enum class Stale : unsigned {
    Strip = 1u << 0,        // the marker strip emptied
    Traces = 1u << 1,       // the trace layer, with the scale display after it
    Cleared = 1u << 2,      // the waveform emptied to its grid, with no trace
    ScaleLabels = 1u << 3,  // the scale frame's labels with both bars
    HShift = 1u << 4,       // the distance shift's label
    Bars = 1u << 5,         // both position bars
    NoWaveLabel = 1u << 6,  // "No Wave Data", as the trace layer last found the current trace
    ZeroLine = 1u << 7,     // the zero line with its label, and the distance bar
    Overlay = 1u << 8,      // the lines and glyphs over the traces, and the floating windows
    Repaint = 1u << 9,      // the waveform and the marker strip shown again as drawn
};
Q_DECLARE_FLAGS(StaleParts, Stale)

class TraceView : public QObject, public TraceGeometry {
    Q_OBJECT
public:
    // Builds the controls into `area` at their designed places.
    TraceView(const TraceViewBindings& bindings, QWidget* area, QObject* parent = nullptr);
    ~TraceView() override;

    // ---- Questions (TraceGeometry) ----
    const ViewScales& Scales() const override { return view_.Scales; }
    ViewMapping Mapping() const override;
    const EventOrderState& Events() const override { return view_.Events; }
    const MarkerState& Markers() const override { return overlay_.Markers; }
    // Sides of the current event the markers have no room on (view::SidesWithoutRoom).
    std::int16_t MarkerSidesWithoutRoom() const;
    // Whether the view's distance range shows the trace in `slot`.
    bool ShowsTrace(int slot) const;
    QSize WaveSize() const;
    // The pointer over the waveform is the plain arrow.
    bool WavePointerIsArrow() const;
    // The readout is shown / is not switched off (it may still sit in a hidden parent).
    bool ReadoutVisible() const;
    bool ReadoutSwitchedOn() const;
    // ---- For the window's wiring: what it reads of the grids and the scale
    // frame (the grids' mouse is announced by EventGridMouseUp) ----
    // The event table's cells, row by row (the header row first).
    std::vector<QStringList> EventTableCells() const;
    // The bottom-left corner of the fibre-end row's title in `in`'s
    // coordinates.
    QPoint FiberEndTitleBottomLeft(const QWidget* in) const;
    // Each label of `labels` watched by the event filter `make` builds for it.
    void WatchLabels(WatchedLabels labels, const std::function<QObject*()>& make);
    // The event table's keys reach `filter` first.
    void WatchEventTableKeys(QObject* filter);
    // The fonts of the view's own: the "RST" button takes the list font's
    // face, the comment lines the list font.
    void SetOwnFonts(const QFont& listFont);
    // The grids and the scale frame, for the window to wire their input and
    // fit their fonts and rows; their contents are the view's to set.
    const EventGridsPanel& EventGrids() const { return *grids_; }
    const ScaleShiftPanel& ScaleFrame() const { return *scaleShift_; }
    // The controls keeping a font of their own when the window sets its fonts.
    std::vector<QWidget*> OwnFontControls() const;

    // ---- What the subsystems drawing from the view may do (wave_roles.h) ----
    // The copy picture the picture and print output composes on.
    CopyCanvas& Copy() { return *roles_; }
    // The floating windows' pictures and the moves of the view they ask
    // for; a move marks the trace layer and the overlay stale.
    WaveWindows& Windows() { return *roles_; }
    // The fibre-end view's marks over the view and its redraws of the trace
    // layer.
    FiberEndCanvas& FiberEnd() { return *roles_; }
    // The bars, the marker strip and the lines over the waveform as shown,
    // for the window's pictures and its mouse.
    const ShownView& Shown() const { return *roles_; }

    // ---- The redraw ----
    // Marks `what` stale and asks for one redraw at the event loop's next
    // turn: what is marked before it runs is drawn together, once.
    void MarkStale(StaleParts what);
    // The redraw asked for, at once, for output that cannot wait (printing,
    // the copy picture, a held spin button, the automation's picture): the
    // parts in the order Stale lists them, the scale labels and bars left
    // out after the trace layer, which shows them. The drawing steps, the
    // roles and the questions about what is drawn run it first, so what a
    // change marked is never drawn over nor read stale.
    void RedrawNow();

    // ---- The scale; the caller marks what it shows stale ----
    void InitScale();
    void InitModeScale(const model::MeasStateEntry& state);
    void FullView();
    void FitScale();
    void SaveScale(const model::MeasStateEntry& state);
    void RestoreScale(std::int16_t mode);
    // Zoom steps drawn at once (+1 in, -1 out).
    void HZoom(int step);
    void VZoom(int step);
    void AdjustLevel(int adjustWidth);
    void SetHRange();
    void SetVRange();
    // The full distance scale anew (a trace's acquisition range), both ranges after it.
    void SetDistFullScale(std::int32_t fullScale);
    // Where the scale's errors are reported.
    void SetScaleErrors(ScaleErrorReport* report);

    // ---- The trace layer ----
    // Fibre `previous` back in the fibre colour and the current fibre on top,
    // shown at once.
    void DrawCurrentFiber(int previous);
    // The waveform's background in `colour` (BGR), cleared.
    void SetWaveBackColor(std::uint32_t colour);

    // ---- The overlay, the bars and the scale display ----
    // A mouse button held on the waveform (non-zero): the overlay leaves the
    // floating windows alone meanwhile. The window sets it when it changes.
    void SetMouseBusy(std::int16_t busy) { mouseBusy_ = busy; }
    void SetScaleButtonState();
    // The scale frame long with the V-Offset row, or short.
    void SetScaleFrameLength(bool withOffsetRow, double sizeFactorY);
    // Wave in pixels while the answer lives, around printing; nested holds
    // restore once, at the outermost.
    [[nodiscard]] std::shared_ptr<void> HoldWaveInPixels();
    // The picture and its back buffers at a new size, the lines over it sized
    // alike; both pictures at the waveform's pixel ratio.
    void SetWaveSize(QSize size);
    void SetCaptions(int langOffset);
    // Hidden marker lines (MarkerLines, CursorLine) also leave the overlay's
    // record of the lines it shows.
    void SetPanelVisible(ViewPanel panel, bool on);
    void SetWavePointer(Qt::CursorShape shape);
    void ShowReadout(const QString& text);
    void ShowNoWaveLabel(bool on);
    // The labels standing alone on the waveform fitted to their texts.
    void FitLabels();
    // Focus changes of the waveform picture reach `filter`.
    void WatchWaveFocus(QObject* filter);

    // The current event framed as Auto Zoom frames it: the analysis picks
    // the view around it, and its level start goes through StoreVShift, which
    // keeps the overlay offsets in step. Returns the analysis's answer.
    int FrameCurrentEvent();

    // ---- Markers of the current trace ----
    void NormalizeMarker();
    void SetMarkerFromEvent();
    void SetMarkerAroundEvent();
    // The current event's stored set, or the pattern where it stores none.
    void SetMarkerOfEvent();
    void SetDefaultMarker();
    bool MoveMarker(double position);
    // The marker offsets zeroed, or the splice or loss pattern placed anew
    // around the current event.
    enum class MarkerReset { Offset, Splice, Loss };
    void ResetMarkers(MarkerReset which);
    void CheckMarkerRange();
    // The masked-markers flag cleared once the results have shown it.
    void ClearMarkerOutFlag();
    void SetCursorPosition(std::int32_t position);
    // The splice loss between the current trace's markers, into `r`.
    void MeasureSpliceAtMarkers(model::TraceRecord& r) const;
    // The loss and total return loss between its markers, into `r`.
    void MeasureLossAtMarkers(model::TraceRecord& r) const;

    // ---- The event order and the grids ----
    // The event list made anew, the markers kept or set from the current event.
    enum class EventMarkers { Kept, FromEvent };
    void MakeEventList(EventMarkers markers = EventMarkers::Kept);
    // The event table of a new analysis: the list made anew (FromFirst: with
    // the first shown event current), the markers set from the current
    // event, Full View.
    enum class CurrentEvent { Kept, FromFirst };
    void ShowEventTable(CurrentEvent current = CurrentEvent::Kept);
    void ClearEventRange();
    // The event table, or in the multi-fibre mode the multi-fibre list,
    // which reads and changes `list`.
    void DispEventTable(const FiberListControls& list);
    void DispEventTable100(const FiberListControls& list);
    void SelectEventRow();
    // An event chosen at a position on the waveform with a mouse button
    // (1 left, 2 right: asks first).
    void SelectEventAtPos(std::int32_t position, int button);
    void DispZoomResult();
    // The event table's current row moved to `row`, when it is one of the
    // event rows, or set and clicked as the user would.
    void MoveEventTableRow(int row);
    void ClickEventRow(int row);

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
    // The user's input on the view's controls, for the window to act on.
    void ScaleButtonClicked(view::ScaleButton button);
    void ShiftStepped(view::ShiftSpin spin, int direction);
    // A position bar's thumb let go where the user dragged it: the start
    // position it shows, or the top level.
    void HThumbReleased(std::int32_t position);
    void VThumbReleased(double topLevel);
    // The mouse on the waveform picture, at its pixels.
    void WaveMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void WaveMouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at);
    void WaveMouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    // The mouse let go over an event grid; the event table pressed and
    // clicked.
    void EventGridMouseUp(view::EventGrid grid, Qt::MouseButton button);
    void EventTableMouseDown(Qt::MouseButton button);
    void EventTableClicked();

protected:
    // Watches the waveform's screen: see FollowPixelRatio.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Requests;
    friend class TraceViewProbe;

    // On a screen of another pixel ratio (the window moved, or the screen's
    // ratio changed) the waveform's pictures are made anew at its ratio and
    // drawn again: kept at the first screen's, their lines would come apart
    // when shown. Waits while the window is disabled (a report job has the
    // current trace swapped out meanwhile).
    void FollowPixelRatio();
    bool PicturesAtOtherRatio() const;

    void BuildWaveArea(QWidget* area);
    void ConnectControls();
    void ConnectGrids();
    void FollowThumb(platform::PictureBox* thumb, bool vertical);
    // The drawing steps the redraw runs (RedrawNow), each after what was
    // marked before it.
    void DrawWave();
    void ClearGraph(std::int16_t target);
    // Target 0 copies the back buffer onto Wave, draws the zero line and the
    // overlay of the measurement state and asks the floating windows to
    // redraw; target 1 draws the glyphs onto the copy picture.
    void RefreshWave(std::int16_t target);
    void DrawZeroLine();
    // flag 1 leaves out the view box (while the thumb is dragged).
    void DrawHBar(int flag);
    void DrawVBar(int flag);
    // Every label of the scale frame with both position bars.
    void DispScale();
    void DispHShift();
    // The level or offset shift label drawn at once, while a spin button is held.
    void RepaintShiftLabel(ShiftSpin spin);
    void RepaintWave();
    // The waveform and the marker strip repainted.
    void RepaintMarkers();
    // "No Wave Data" shown when a trace is loaded and the last drawing found none.
    void ShowNoWaveLabelAfterDrawing(bool traceLoaded);
    // Where a position lies on Wave (view::PosToWavePoint's answer).
    std::int16_t PosToWavePoint(std::int32_t position, std::int32_t& x, std::int32_t& y);

    // The overlay's record of the marker lines it shows loses those of `lines`.
    void ForgetMarkerLines(ViewPanel lines);
    OverlayEnv DrawingEnv();
    EventTableEnv GridEnv(const FiberListControls& list = {});
    std::vector<QWidget*> PanelWidgets(ViewPanel panel) const;

    TraceViewBindings b_;
    std::unique_ptr<Requests> requests_;
    StaleParts stale_;
    bool redrawQueued_ = false;
    std::int16_t mouseBusy_ = 0;
    int thumbGrab_ = 0;
    bool ratioCheckQueued_ = false;

    WaveView view_;
    OverlayState overlay_;
    std::unique_ptr<WaveRoles> roles_;

    platform::PictureBox* wave_ = nullptr;
    platform::PictureBox* hBar_ = nullptr;
    platform::PictureBox* hBarMove_ = nullptr;
    platform::PictureBox* vBarA_ = nullptr;
    platform::PictureBox* vBarMove_ = nullptr;
    platform::PictureBox* posMarker_ = nullptr;
    platform::PictureBox* looseContactPic_ = nullptr;
    std::array<QFrame*, 6> markerLine_{};
    QFrame* zeroLine_ = nullptr;
    QLabel* horiOffLabel_ = nullptr;
    QLabel* noWaveLabel_ = nullptr;
    QLabel* nowPosLabel_ = nullptr;
    QLabel* nowPos_ = nullptr;
    std::unique_ptr<ScaleShiftPanel> scaleShift_;
    std::unique_ptr<EventGridsPanel> grids_;
};

}  // namespace view

Q_DECLARE_OPERATORS_FOR_FLAGS(view::StaleParts)
