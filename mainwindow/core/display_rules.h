// The rules of the main window's display state, without widgets: which menu
// items and panels the window shows and enables for a mode, a dispersion
// view, a measurement state and a trace; which result panels the lower half
// shows; the Prior/Next state; the caption's suffix; the trace tabs' names;
// and the size of the event table. The window applies what these return.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "mainwindow/core/grid_layout.h"
#include "mainwindow/core/menu_table.h"

namespace mainwindow {

// A property that a rule sets, or leaves as it is (no value).
using Tri = std::optional<bool>;

// Keeps what a model sets for the panels of which in kept (a panel it leaves
// as it is keeps its last setting); true when it shows one of them.
template <std::size_t N>
bool KeepPanelSettings(const std::array<Tri, N>& given, std::initializer_list<int> which, std::array<Tri, N>& kept) {
    bool shows = false;
    for (int p : which) {
        const Tri& shown = given[static_cast<std::size_t>(p)];
        if (!shown) continue;
        kept[static_cast<std::size_t>(p)] = shown;
        shows = shows || *shown;
    }
    return shows;
}

// Visible, Enabled and Checked of the items of one menu.
template <std::size_t N>
struct ItemStates {
    std::array<Tri, N> Visible{};
    std::array<Tri, N> Enabled{};
    std::array<Tri, N> Checked{};

    void Show(std::initializer_list<int> items, bool on) {
        for (int i : items) Visible.at(static_cast<std::size_t>(i)) = on;
    }
    void Enable(std::initializer_list<int> items, bool on) {
        for (int i : items) Enabled.at(static_cast<std::size_t>(i)) = on;
    }
    void ShowAll(bool on) { Visible.fill(on); }
    void EnableAll(bool on) { Enabled.fill(on); }
    // The Enabled state as the rules have left it; an untouched item counts
    // as enabled.
    bool IsEnabled(int i) const { return Enabled.at(static_cast<std::size_t>(i)).value_or(true); }
};

struct MenuItems {
    ItemStates<MenuItemCount(MenuArray::Top)> Top;
    ItemStates<MenuItemCount(MenuArray::File)> File;
    ItemStates<MenuItemCount(MenuArray::FileGraph)> FileGraph;
    ItemStates<MenuItemCount(MenuArray::FileBach)> FileBatch;
    ItemStates<MenuItemCount(MenuArray::Copy)> Copy;
    ItemStates<MenuItemCount(MenuArray::Exec)> Exec;
    ItemStates<MenuItemCount(MenuArray::Meas)> Meas;
    ItemStates<MenuItemCount(MenuArray::Para)> Para;
    ItemStates<MenuItemCount(MenuArray::Scale)> Scale;
    ItemStates<MenuItemCount(MenuArray::Win)> Win;
    ItemStates<MenuItemCount(MenuArray::Size)> Size;
    ItemStates<MenuItemCount(MenuArray::Help)> Help;
    ItemStates<MenuItemCount(MenuArray::Popup)> Popup;          // the result panel's context menu
    ItemStates<MenuItemCount(MenuArray::WavePopup)> WavePopup;  // the waveform's context menu
};

// Panels and controls the menu state shows and hides.
enum MenuPanel : int {
    PnlCmdVin,
    PnlCmdVout,
    PnlCmdHin,
    PnlCmdHout,
    PnlCmdFullView,
    PnlHSpin,
    PnlVSpinA,
    PnlVSpinOff,
    PnlCmdrst,
    PnlLooseContactPic,
    PnlVBarA,
    PnlFiberEndLabels,  // ScaleTitleLabel(5), ScaleLabel(5)
    PnlFrmMarker,
    PnlFrmScale,
    PnlFrmCDUnit,
    PnlTitleLine,  // TitleTitleLabel, TitleColon, TitleLabel
    PnlFrmParameter,
    PnlFrmScaleShift,
    PnlFrmTab,
    PnlFiberChooser,  // SmpTitleLabel(18), Files100
    PnlDispersion,    // every control of the dispersion views
    kMenuPanelCount
};

// Outcome of the automatic difference of two traces.
enum class DiffOutcome { NotTried, Made, NoOverlap, Failed };

// The layout a dispersion view brings along.
enum class DispersionLayout { None, FiberEnd, CDGraph };

struct MenuInputs {
    int WaveCount = 0;
    int DispMode0 = 0;         // 0 normal, 1 both-ends, 2 multi-fibre
    int DispMode1 = 0;         // 0 none, 1 fibre-end view, 2..4 dispersion graphs
    int BothTab = 0;           // CurWave(1)
    int State = 0;             // MeasState(MeasStateNo).Mode
    int StateGroup = 0;        // MeasState(MeasStateNo).Group
    int CurSlotGroup = 0;      // MeasState(CurWave(0)).Group
    int GroupLoadedCount = 0;  // loaded slots 0..7 of the group of the state in effect
    int HasWaveData = 0;
    int FileKind = 0;
    int MarkerMode = 0;
    int LandmarkCount = 0;
    int PointCount = 0;
    int EventDispRange1 = 0;
    int MixDispCount = 0;
    int GazoFlag = 0;
    int FiberNum = 0;
    int DiffWaveNo1 = -1;  // as they stand after the difference step
    int DiffWaveNo2 = -1;
    DiffOutcome Diff = DiffOutcome::NotTried;
};

struct MenuModel {
    MenuItems Items;
    // Applied after the dispersion view's own layout has run.
    MenuItems AfterLayout;
    std::array<Tri, kMenuPanelCount> Panels{};
    // The pointer over the clickable IOR labels: true the custom picture,
    // false the default arrow.
    Tri CustomCondPointer;
    int HelpContext = 1;
    DispersionLayout Layout = DispersionLayout::None;
    // The scale buttons and Scale items follow the scale indexes.
    bool ScaleButtons = false;
    // FrmMarker is moved onto FrmResult's place.
    bool PlaceMarkerFrame = false;
    // The state in effect after the mix rule (5 falls back to 0).
    int State = 0;
};

// A dispersion view is shown: a trace is loaded in the normal mode and the
// dispersion view word is 1 to 4.
bool IsDispersionView(int waveCount, int dispMode0, int dispMode1);
// The automatic difference is tried: two traces in the normal mode's OTDR view.
bool DifferenceStepRuns(int waveCount, int dispMode0, int dispMode1);

MenuModel ComputeMenuState(const MenuInputs& in);

// ---- Result panels of the lower half ----

enum LayoutPanel : int {
    LpEventTbl,
    LpAutoResult,
    LpMakPos6,
    LpMakPos2,
    LpAutoZoom,  // EventZoom, ZoomResult, ZoomCmtLabel(0), ZoomCmtLabel(1)
    LpTabManualResult,
    LpLossResult100,
    LpZeroPosFrame,
    LpExecReturn,  // CmdExecute, CmdReturn
    LpPosMarker,
    LpMarkerLines,  // MarkerLine(1..5)
    LpMarkerLine0,
    LpNowPos,  // NowPosLabel, NowPos
    LpFrmResult,
    LpEventItem,
    LpPriorNext,  // CmdPrior, CmdNext (with no trace only)
    LpZeroLine,
    LpHoriOffLabel,
    kLayoutPanelCount
};

enum class WavePointer { Default, Crosshair, UpArrow };
enum class LossPanelLayout { None, Splice, Loss };

struct LayoutInputs {
    int WaveCount = 0;
    int DispMode0 = 0;
    int State = 0;
    int MarkerMode = 0;
    int EditOp = 0;
    int EventCount = 0;  // of the current trace
    int EventDispRange1 = 0;
    int MixDispCount = 0;
    bool FiberSetHasKind1 = false;  // WaveRec(1).FileKind = 1 in the multi-fibre mode
};

struct LayoutModel {
    std::array<Tri, kLayoutPanelCount> Panels{};
    std::optional<WavePointer> Pointer;
    // No trace: everything was hidden and nothing else runs.
    bool NoTrace = false;
    // The event table is sized for this many rows (0: not sized).
    int TableRows = 0;
    bool FifthLine = false;    // AutoResult's fifth line is set
    bool FifthLineMf = false;  // FrmResult's fifth line is set
    // OptItem(0..2) enabled or disabled; with the kind-1 mark OptItem(5) is selected.
    Tri OptItemsEnabled;
    bool SelectListOfItems = false;
    bool OptItem1Caption = false;  // OptItem(1) reads "Return Loss" or "Height"
    std::optional<int> ManualTab;  // TabManualResult's current tab
    LossPanelLayout LossLayout = LossPanelLayout::None;
    // No event shown in states 0, 5, 2: the event-dependent items go off.
    bool NoEventShown = false;
};

LayoutModel ComputeScreenLayout(const LayoutInputs& in);

// LimitItem after the multi-fibre loss panel took a layout.
int LimitItemForLayout(LossPanelLayout layout, int limitItem);

// Width and height in pixels of an event table of `rows` rows.
struct EventTblGeometryInputs {
    int Rows = 0;
    bool MultiFiber = false;
    bool MixTable = false;
    EventTblSizes Sizes{};
    int Col0Twips = 0;
    int Col1Twips = 0;
    double SizeFactorX = 1.0;
    GridMetrics Metrics{};
    // The frame the platform's table draws around its cells, on each side;
    // it comes on top of the grid's own size.
    int FrameWidth = 0;
};
std::pair<int, int> EventTblGeometry(const EventTblGeometryInputs& in);

// ---- Prior/Next ----

struct PriorNextInputs {
    int State = 0;
    int EventDispRange1 = 0;
    // Positions of the shown events in display order.
    std::vector<std::int32_t> ShownPositions;
    std::int32_t StartPos = 0;
    std::int32_t EndPos = 0;
    int CurrentNo = 0;  // shown number of the current event, 0 for none
    int FileKind = 0;
    int DispMode0 = 0;
};

struct PriorNextModel {
    bool ButtonsVisible = false;
    bool Next = false;   // MenuMeasItem(14)
    bool Prior = false;  // MenuMeasItem(15)
    Tri AutoZoom;        // MenuMeasItem(5)
    Tri CmdNextEnabled;
    Tri CmdPriorEnabled;
};

PriorNextModel ComputePriorNext(const PriorNextInputs& in);

// ---- Caption and tabs ----

// The string number of the caption's suffix; 0 for the bare title, -1 when
// the caption stays as it is.
int CaptionSuffixNo(int waveCount, int dispMode0, int dispMode1, int state, int fixedEvents, int markerMode,
                    int editOp);

// The name a trace tab shows: the file name cut to n bytes of the system's
// double-byte code page (a character beyond ASCII counts two, and one that
// would be cut in half is left out), in small letters.
QString TabName(const QString& fileName, int n);
// n by the window-size mode: 8, 9 for the larger sizes, 0 otherwise.
int TabNameLength(int sizeMode);

}  // namespace mainwindow
