// What a subsystem may ask of the main window. The main window implements
// it; a subsystem's tests use RecordingShell instead of a window.
#pragma once

#include <QChar>
#include <QHash>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "mainwindow/core/menu_table.h"
#include "view/core/event_order.h"

class QPrinter;
class QWidget;

namespace model {
struct SettingsBlock;
}
namespace ui {
struct FloatingWindows;
}
namespace view {
struct Picture;
struct WaveView;
struct ViewScales;
struct EventOrderState;
}  // namespace view

namespace mainwindow {

class AutomationEvents;

// A line control over the waveform as the pictures of it read it: shown or
// not, its end points in waveform pixels and its colour (0x00BBGGRR).
struct LineControlState {
    bool Visible = false;
    QLine Line;
    std::uint32_t Colour = 0;
};

// The parts of the trace view the fibre-end markers are drawn with.
struct FiberEndOverlay {
    view::WaveView* View = nullptr;
    view::Picture* PosMarkerPic = nullptr;
    QWidget* Wave = nullptr;
    QWidget* PosMarker = nullptr;
    std::array<QWidget*, 6> MarkerLine{};
    std::int32_t* CursorPos = nullptr;
};

class Shell {
public:
    virtual ~Shell() = default;
    // The full refresh after traces were loaded or another one selected, and
    // the screen refresh it ends with.
    virtual void WaveDisplay() = 0;
    virtual void DispScreen() = 0;
    virtual void SetMenuState() = 0;
    virtual void SetCaption() = 0;
    // The analysis of the state in effect on the current trace, with its refresh.
    virtual void Exec_Measurement() = 0;
    virtual void SelectEventRow() = 0;
    // Fills the event table with the multi-fibre event list of the item chosen.
    virtual void DispEventTable100() = 0;
    virtual void AllWaveClear(std::int16_t flg) = 0;
    // Redraws the waveform's overlay (0: all of it).
    virtual void RefreshWave(std::int16_t target) = 0;
    // The event table's popup menu at the mouse.
    virtual void ShowPopupMenu() = 0;
    // The mouse moved over the dispersion graph's frame.
    virtual void FrmGraph_MouseMove() = 0;
    // The floating windows' registry, and the pair that takes the open ones
    // out of the top layer around a modal window and back.
    virtual ui::FloatingWindows& FloatingWindowRegistry() = 0;
    virtual void ChildWinNoTopMost() = 0;
    virtual void ChildWinTopMost() = 0;
    // The parent of the subsystems' dialogs, and the program's printer.
    virtual QWidget* DialogParent() = 0;
    virtual QPrinter* Printer() = 0;

    // ---- What the floating windows read and set of the main window ----
    // The waveform view (its pictures, the overview's among them, its scales
    // and event order) and the position of the main window's cursor.
    virtual view::WaveView& TraceWaveView() = 0;
    virtual std::int32_t CursorPosition() = 0;
    // FullWaveFlag(1): the overview's redraw request, also the guard that
    // holds off its resize handling while it sizes itself or draws.
    virtual std::int16_t& FullWaveRedraw() = 0;
    // The settings block, whose placement fields the windows restore at load
    // and store at unload.
    virtual model::SettingsBlock& IniData() = 0;
    // SelWaveFlag: 1 while the pair choice window is open.
    virtual std::int16_t& SelWaveOpen() = 0;

    // What the multi-fibre engine asks of the window when it reads a set
    // and switches fibres: the parameter panel and the scales from the
    // current trace, the redraw of fibre k (the one current before) and the
    // current fibre with the back buffer copied onto the waveform, the marker
    // offset reset, and the "No Wave Data" label hidden. (The full waveform
    // window's redraw request is FullWaveRedraw above.)
    virtual void DispParameter() = 0;
    virtual void InitScale() = 0;
    virtual void DrawWave100Current(int k) = 0;
    virtual void ResetMarkerOffset() = 0;
    virtual void HideNoWaveLabel() = 0;
    // The refresh of a batch-printed trace shown in the window's current
    // display (start, scales, vertical offset): ranges, unit format,
    // parameters, waveform, the event list and markers in the event-table
    // views, the marker offset and the screen.
    virtual void ScreenDisplay() = 0;
    // The fibre list Files100: emptied, a name added, an item selected by
    // code with the list's Tag set to `tag` meanwhile (its Click then does
    // nothing).
    virtual void Files100Clear() = 0;
    virtual void Files100AddItem(const QString& name) = 0;
    virtual void Files100Select(int index, const QString& tag) = 0;
    // The view's event order (shown range and rows, the marker range flag).
    virtual view::EventOrderState& EventOrder() = 0;
    // ---- What the analysis dialogs read and set beside the workspace ----
    // The view's scales of the current trace (its cursor grid and shift
    // ranges; the shift dialog moves the view through them). The event order
    // and the cursor's position are EventOrder and CursorPosition above.
    virtual view::ViewScales& TraceScales() = 0;
    // The working display settings kept beside the workspace's units.
    virtual std::int16_t& CursorModeSetting() = 0;
    virtual std::int16_t& DateFormatSetting() = 0;
    // What the display-conditions dialog changed (1 distance unit, 2 level
    // resolution, 4 cursor mode, 8 date format); the window's command reads it.
    virtual void SetDispChangeMask(std::int16_t mask) = 0;
    // The position readout under the waveform.
    virtual void SetNowPos(const QString& text) = 0;
    // ---- What the event and landmark information windows use ----
    // Text of a cell of the main window's event table EventTbl.
    virtual QString EventTblText(int row, int col) = 0;
    // Makes `row` (1-based; outside the table's rows nothing) the current row
    // of EventTbl, as a click there would.
    virtual void SetEventTblRow(int row) = 0;
    // EventWinClickFlag: 1 while a row chosen in the event window waits for
    // the main window's activation to select its event.
    virtual std::int16_t& EventWinClick() = 0;
    // Shows the main window and makes it the active one.
    virtual void ActivateMainWindow() = 0;
    // ---- The difference window, the pair choice and the mode dialog ----
    // DiffWaveFlag(0): 1 while the difference window is open. DiffWaveFlag(1):
    // its redraw request; -1 while the window sets its own size or state.
    virtual std::int16_t& DiffWaveOpen() = 0;
    virtual std::int16_t& DiffWaveRedraw() = 0;
    // SelWaveMode: what the pair choice chooses, 0 the difference pair,
    // 1 waveforms A and B of the both-ends mode.
    virtual std::int16_t& SelWavePurpose() = 0;
    // ---- What the file-set saving and the zip window ask of the window ----
    // The record's folder (255 bytes) and name (47 bytes) limits for a file
    // of the kind: 0 it fits; 1 it does not (8109 or 8110 was shown).
    virtual int CheckPathLength(const QString& folder, const QString& name, int kind) = 0;

    // ---- What the multi-fibre limits ask of the window ----
    // LimitItem, the result the panel limit judges (0 Loss, 1 Fiber Loss,
    // 2 Splice Loss, 3 T.R.Loss), and whether AutoFlag is set (code applies
    // the limit without its dialog).
    virtual std::int16_t& LimitItemWord() = 0;
    virtual bool AutoFlagOn() = 0;
    // The loss method switch of the manual measurement, and whether a click
    // (false) or double click (true) opens a label's dialog.
    virtual void ToggleLsa2Pa() = 0;
    virtual bool ShortCutMatches(bool doubleClick) const = 0;
    // (SetEventTblRow above makes an event table row current; SelectEventRow
    // then makes its event current.)
    // `click` runs with the list index whenever the user picks an item of
    // Files100 while its Tag is empty.
    virtual void ConnectFiles100Click(std::function<void(int)> click) = 0;

    // ---- What the dispersion views' layouts set of the main window ----
    // A menu item by its array and index: shown or hidden, enabled or not,
    // and whether it is enabled. An index outside the array is passed over.
    virtual void SetMenuItemVisible(MenuArray menu, int index, bool visible) = 0;
    virtual void SetMenuItemEnabled(MenuArray menu, int index, bool enabled) = 0;
    virtual bool MenuItemEnabled(MenuArray menu, int index) = 0;
    // A control of the main window by its object name ("EventTbl",
    // "MarkerLine(0)"), shown or hidden; a name it does not have is passed
    // over.
    virtual void SetControlVisible(const QString& name, bool visible) = 0;
    // The marker frame shown or hidden; placed where the fibre-end view has
    // it (at the result panel) or the graph view (its bottom on the scale
    // caption's). Then the scale buttons' states.
    virtual void PlaceDispersionMarkerFrame(bool graphView, bool visible) = 0;
    virtual void SetScaleButtonState() = 0;
    // The scale and shift frame lengthened to hold its vertical offset row,
    // which is shown (nothing when it holds it already).
    virtual void ShowScaleOffsetRow() = 0;
    // A control's rectangle in the window's coordinates, by its object name;
    // a null rectangle for a name the window does not have.
    virtual QRect ControlRect(const QString& name) = 0;
    // The set's file name line: its title's and the name's top-left corners
    // at these points of the window.
    virtual void PlaceDispersionFileName(QPoint title, QPoint name) = 0;
    // The waveform picture's pointer back to the default one; the IOR labels
    // of the parameter panel to the custom pointer of the settings.
    virtual void SetWavePointerDefault() = 0;
    virtual void SetIorLabelsCustomPointer() = 0;

    // ---- What the waveform picture and the canvas read of the window ----
    // A line control over the waveform by name ("MarkerLine(0)" to
    // "MarkerLine(5)", "ZeroLine"); a name it does not have reads hidden.
    virtual LineControlState LineControl(const QString& name) = 0;
    // bBatchText(0): a batch text output is being prepared.
    virtual bool BatchTextChosen() = 0;
    // ---- Dispersion views: the fibre-end view and the graph view ----
    // AutoFlag, set while code sets the dispersion controls; BusyFlag(1), -1
    // while the window loads or File > Open refreshes.
    virtual std::int16_t& AutoFlagWord() = 0;
    virtual std::int16_t BusyFlag1() = 0;
    // File > Open, as the file name labels run it.
    virtual void Menu_Open() = 0;
    // The waveform picture's pointer: the up arrow.
    virtual void SetWavePointerUpArrow() = 0;
    // What the fibre-end markers are drawn with: the waveform view (Wave, its
    // back buffer, the scales), the marker strip's picture and control, the
    // six marker lines over Wave and the cursor position.
    virtual FiberEndOverlay FiberEndOverlayParts() = 0;
    // CDScaleFlag: -1 while the graph's scale routine sets the scroll bar.
    virtual std::int16_t& CDScaleBusyWord() = 0;
    // The window's own caption, set to a text.
    virtual void SetFormCaption(const QString& text) = 0;
    // The waveform's popup menu (DlgReturnVal 5 after "Position").
    virtual void ShowWavePopupMenu() = 0;
    // The marker-move question (information icon, OK and Cancel) between the
    // topmost steps; true for OK.
    virtual bool AskPosition(const QString& text) = 0;
    // ---- What the printed trace page reads of the window ----
    // The text a label, button or grid cell of the window shows, by object
    // name ("Wavelength", "MarkPosition(1)"), or with ".Tag" the Tag text a
    // control carries; empty for a name it does not have.
    virtual QString ControlCaption(const QString& name) = 0;

    // ---- Graphs on the printed page and the dispersion graph picture ----
    // The picture a control shows as the window draws it ("HBar", "VBarA",
    // "PosMarker"); nullptr for a name without one.
    virtual const view::Picture* ControlPicture(const QString& name) = 0;
    // Whether a control is shown (not hidden), by object name.
    virtual bool ControlShown(const QString& name) = 0;
    // The font face of a control by object name; empty for a name it does not have.
    virtual QString ControlFontName(const QString& name) = 0;
    // MidDot(0): the language's middle dot.
    virtual QChar MidDotChar() = 0;
    // ---- Trace text output, the clipboard texts and the batch print check ----
    // bBatchText(1), bBatchTextData, bBatchTextWave: the sections the batch
    // text output writes, as the "Save as Text" dialog chose them.
    virtual void SetBatchTextSections(bool header, bool data, bool wave) = 0;
    // bBatchText(0) set or cleared.
    virtual void SetBatchTextChosen(bool on) = 0;
    // File > Save's writing of the current trace, its group or its
    // dispersion set, without its question: 0 = written.
    virtual int SaveCurrentData() = 0;
    // File > Save As (DlgReturnVal 1 when the traces were written).
    virtual void Menu_Saveas() = 0;
    // The number of columns and rows of the event table grid EventTbl.
    virtual int EventTblCols() = 0;
    virtual int EventTblRows() = 0;

    // ---- Automation interface: what the automation client's object sets ----
    // A menu item's caption by array and index (outside the array: nothing).
    virtual void SetMenuItemCaption(MenuArray menu, int index, const QString& text) = 0;
    // The Special menu on the menu bar: its title, shown or hidden.
    virtual void SetSpecialMenuTitle(const QString& title) = 0;
    virtual void SetSpecialMenuVisible(bool visible) = 0;
    // bMenuDisabled (-1 while the client holds the top menus disabled) and
    // MenuTopSaved, the top menus' states it brings back.
    virtual std::int16_t& MenuDisabledWord() = 0;
    virtual std::array<bool, 10>& MenuTopSavedStates() = 0;
    // The automation's open of one file into one slot: 0 opened, 1 folder
    // too long, 2 name too long, 3 not read.
    virtual int FileOpen(const QString& path, int slot) = 0;
    // The whole window enabled or disabled, as the report wizard does.
    virtual void SetFormEnabled(bool enabled) = 0;
    // IFObject: the client's object the window raises its events on; null
    // for none.
    virtual void SetIFObject(std::shared_ptr<AutomationEvents> object) = 0;
    // The "Quit?" question (true: Yes) and the shut-down after it.
    virtual bool QueryUnload() = 0;
    virtual void Unload() = 0;
    // Whether the report wizard is open (its pages or its job run in their
    // own event loops, the window disabled meanwhile).
    virtual bool ReportWizardOpen() = 0;
    // Runs `run` once the report wizard has closed, from the event loop
    // after its close; without an open wizard from the next pass of it.
    virtual void AfterReportWizard(std::function<void()> run) = 0;
};

// Records the calls by name, in order; the registry, the dialog parent, the
// printer, the view, the cursor, the settings block and the flags are what
// the test sets.
class RecordingShell : public Shell {
public:
    void WaveDisplay() override { Calls << QStringLiteral("WaveDisplay"); }
    void DispScreen() override { Calls << QStringLiteral("DispScreen"); }
    void SetMenuState() override { Calls << QStringLiteral("SetMenuState"); }
    void SetCaption() override { Calls << QStringLiteral("SetCaption"); }
    void Exec_Measurement() override { Calls << QStringLiteral("Exec_Measurement"); }
    void SelectEventRow() override { Calls << QStringLiteral("SelectEventRow"); }
    void DispEventTable100() override { Calls << QStringLiteral("DispEventTable100"); }
    void AllWaveClear(std::int16_t flg) override { Calls << QStringLiteral("AllWaveClear(%1)").arg(flg); }
    void RefreshWave(std::int16_t target) override { Calls << QStringLiteral("RefreshWave(%1)").arg(target); }
    void ShowPopupMenu() override { Calls << QStringLiteral("ShowPopupMenu"); }
    void FrmGraph_MouseMove() override { Calls << QStringLiteral("FrmGraph_MouseMove"); }
    ui::FloatingWindows& FloatingWindowRegistry() override { return *Registry; }
    void ChildWinNoTopMost() override { Calls << QStringLiteral("ChildWinNoTopMost"); }
    void ChildWinTopMost() override { Calls << QStringLiteral("ChildWinTopMost"); }
    QWidget* DialogParent() override { return Parent; }
    QPrinter* Printer() override { return PrinterObject; }
    void DispParameter() override { Calls << QStringLiteral("DispParameter"); }
    void InitScale() override { Calls << QStringLiteral("InitScale"); }
    void DrawWave100Current(int k) override { Calls << QStringLiteral("DrawWave100Current(%1)").arg(k); }
    void ResetMarkerOffset() override { Calls << QStringLiteral("ResetMarkerOffset"); }
    void HideNoWaveLabel() override { Calls << QStringLiteral("HideNoWaveLabel"); }
    void ScreenDisplay() override { Calls << QStringLiteral("ScreenDisplay"); }
    void Files100Clear() override {
        Calls << QStringLiteral("Files100Clear");
        Files100.clear();
    }
    void Files100AddItem(const QString& name) override { Files100 << name; }
    void Files100Select(int index, const QString& tag) override {
        Calls << QStringLiteral("Files100Select(%1,%2)").arg(index).arg(tag);
        Files100Index = index;
    }
    view::EventOrderState& EventOrder() override { return Events; }

    view::WaveView& TraceWaveView() override { return *View; }
    std::int32_t CursorPosition() override { return Cursor; }
    std::int16_t& FullWaveRedraw() override { return FullWaveFlag1; }
    model::SettingsBlock& IniData() override { return *Ini; }
    std::int16_t& SelWaveOpen() override { return SelWaveFlag; }
    // The menu items and controls the dispersion layouts set: what was set
    // last (an item or control never set counts as shown and enabled).
    void SetMenuItemVisible(MenuArray menu, int index, bool visible) override {
        MenuVisible[{static_cast<int>(menu), index}] = visible;
    }
    void SetMenuItemEnabled(MenuArray menu, int index, bool enabled) override {
        MenuEnabled[{static_cast<int>(menu), index}] = enabled;
    }
    bool MenuItemEnabled(MenuArray menu, int index) override {
        const auto it = MenuEnabled.find({static_cast<int>(menu), index});
        return it == MenuEnabled.end() || it->second;
    }
    void SetControlVisible(const QString& name, bool visible) override { ControlVisible[name] = visible; }
    void PlaceDispersionMarkerFrame(bool graphView, bool visible) override {
        Calls << QStringLiteral("PlaceDispersionMarkerFrame(%1,%2)").arg(graphView).arg(visible);
    }
    void SetScaleButtonState() override { Calls << QStringLiteral("SetScaleButtonState"); }
    void ShowScaleOffsetRow() override { Calls << QStringLiteral("ShowScaleOffsetRow"); }
    QRect ControlRect(const QString& name) override { return ControlRects.value(name); }
    void PlaceDispersionFileName(QPoint title, QPoint name) override {
        Calls << QStringLiteral("PlaceDispersionFileName(%1,%2,%3,%4)")
                     .arg(title.x())
                     .arg(title.y())
                     .arg(name.x())
                     .arg(name.y());
    }
    void SetWavePointerDefault() override { Calls << QStringLiteral("SetWavePointerDefault"); }
    void SetIorLabelsCustomPointer() override { Calls << QStringLiteral("SetIorLabelsCustomPointer"); }
    bool IsMenuItemVisible(MenuArray menu, int index) const {
        const auto it = MenuVisible.find({static_cast<int>(menu), index});
        return it == MenuVisible.end() || it->second;
    }
    std::map<std::pair<int, int>, bool> MenuVisible;
    std::map<std::pair<int, int>, bool> MenuEnabled;
    std::map<QString, bool> ControlVisible;
    QHash<QString, QRect> ControlRects;

    QString EventTblText(int row, int col) override {
        return EventTblCells.value(QStringLiteral("%1,%2").arg(row).arg(col));
    }
    void SetEventTblRow(int row) override { Calls << QStringLiteral("SetEventTblRow(%1)").arg(row); }
    std::int16_t& EventWinClick() override { return EventWinClickFlag; }
    void ActivateMainWindow() override { Calls << QStringLiteral("ActivateMainWindow"); }
    std::int16_t& DiffWaveOpen() override { return DiffWaveFlag[0]; }
    std::int16_t& DiffWaveRedraw() override { return DiffWaveFlag[1]; }
    std::int16_t& SelWavePurpose() override { return SelWaveMode; }

    QStringList Calls;
    // The fibre list's items and selection and the event order the engine
    // reads.
    QStringList Files100;
    int Files100Index = -1;
    view::EventOrderState Events;
    ui::FloatingWindows* Registry = nullptr;
    QWidget* Parent = nullptr;
    QPrinter* PrinterObject = nullptr;
    view::WaveView* View = nullptr;
    std::int32_t Cursor = 0;
    std::int16_t FullWaveFlag1 = 0;
    model::SettingsBlock* Ini = nullptr;
    std::int16_t SelWaveFlag = 0;

    // For the analysis dialogs: the view state is what the test sets; the
    // settings words, the change mask and the readout are kept here, and the
    // two setters are recorded too.
    view::ViewScales& TraceScales() override { return *Scales; }
    std::int16_t& CursorModeSetting() override { return CursorMode; }
    std::int16_t& DateFormatSetting() override { return DateFormat; }
    void SetDispChangeMask(std::int16_t mask) override {
        Calls << QStringLiteral("SetDispChangeMask(%1)").arg(mask);
        DispChangeMask = mask;
    }
    void SetNowPos(const QString& text) override {
        Calls << QStringLiteral("SetNowPos(%1)").arg(text);
        NowPos = text;
    }

    // The file-set saving: the limits are checked as the window checks them,
    // without a message.
    int CheckPathLength(const QString& folder, const QString& name, int kind) override {
        Calls << QStringLiteral("CheckPathLength(%1)").arg(name);
        if (kind == 8) return 0;
        return folder.toUtf8().size() > 255 || name.toUtf8().size() > 47 ? 1 : 0;
    }

    view::ViewScales* Scales = nullptr;
    std::int16_t CursorMode = 0;
    std::int16_t DateFormat = 0;
    std::int16_t DispChangeMask = 0;
    QString NowPos;
    // EventTbl's cells by "row,col"; a cell not set reads empty.
    QHash<QString, QString> EventTblCells;
    std::int16_t EventWinClickFlag = 0;
    std::int16_t DiffWaveFlag[2] = {0, 0};
    std::int16_t SelWaveMode = 0;

    // For the multi-fibre limits: the words are kept here, the shortcut
    // answers by ShortCutAction (-1 a click, 0 a double click), the row and
    // the toggle are recorded, and Files100Click stands for the user's pick.
    std::int16_t& LimitItemWord() override { return LimitItem; }
    bool AutoFlagOn() override { return AutoFlag != 0; }
    void ToggleLsa2Pa() override { Calls << QStringLiteral("ToggleLsa2Pa"); }
    bool ShortCutMatches(bool doubleClick) const override {
        return doubleClick ? ShortCutAction == 0 : ShortCutAction == -1;
    }
    void ConnectFiles100Click(std::function<void(int)> click) override { Files100Click = std::move(click); }

    std::int16_t LimitItem = 0;
    std::int16_t AutoFlag = 0;
    std::int16_t ShortCutAction = -1;
    std::function<void(int)> Files100Click;

    // For the waveform picture and the canvas: the line controls are what
    // the test sets (a name not set reads hidden).
    LineControlState LineControl(const QString& name) override { return LineControls.value(name); }
    bool BatchTextChosen() override { return BatchText; }
    QHash<QString, LineControlState> LineControls;
    bool BatchText = false;
    // ---- Dispersion views: the fibre-end view and the graph view ----
    // The flags are kept here, the open and the pointer recorded, the overlay
    // parts are what the test sets.
    std::int16_t& AutoFlagWord() override { return AutoFlag; }
    std::int16_t BusyFlag1() override { return Busy1; }
    void Menu_Open() override { Calls << QStringLiteral("Menu_Open"); }
    void SetWavePointerUpArrow() override { Calls << QStringLiteral("SetWavePointerUpArrow"); }
    FiberEndOverlay FiberEndOverlayParts() override { return Overlay; }
    std::int16_t& CDScaleBusyWord() override { return CDScaleBusy; }
    void SetFormCaption(const QString& text) override { FormCaption = text; }
    // The popup leaves PopupAnswer in *PopupResult when set; the question
    // answers PositionAnswer.
    void ShowWavePopupMenu() override {
        Calls << QStringLiteral("ShowWavePopupMenu");
        if (PopupResult) *PopupResult = PopupAnswer;
    }
    bool AskPosition(const QString& text) override {
        Calls << QStringLiteral("AskPosition(%1)").arg(text);
        return PositionAnswer;
    }
    std::int16_t Busy1 = 0;
    FiberEndOverlay Overlay;
    std::int16_t CDScaleBusy = 0;
    QString FormCaption;
    std::int16_t* PopupResult = nullptr;
    std::int16_t PopupAnswer = 1;
    bool PositionAnswer = false;
    // ---- The printed trace page: captions by object name, as the test sets them ----
    QString ControlCaption(const QString& name) override { return Captions.value(name); }
    QHash<QString, QString> Captions;

    // ---- Graphs on the printed page and the dispersion graph picture ----
    // Pictures, hidden controls and fonts as the test sets them; every
    // control is shown unless listed in HiddenControls.
    const view::Picture* ControlPicture(const QString& name) override { return ControlPictures.value(name); }
    bool ControlShown(const QString& name) override { return !HiddenControls.contains(name); }
    QString ControlFontName(const QString& name) override { return ControlFonts.value(name); }
    QChar MidDotChar() override { return MidDot; }
    QHash<QString, const view::Picture*> ControlPictures;
    QStringList HiddenControls;
    QHash<QString, QString> ControlFonts;
    QChar MidDot{0x00B7};
    // ---- Trace text output, the clipboard texts and the batch print check ----
    // The flags are kept here; the save and the Save As are recorded and
    // answer by script (SaveResult; SaveAs runs when set).
    void SetBatchTextSections(bool header, bool data, bool wave) override { BatchTextSections = {header, data, wave}; }
    void SetBatchTextChosen(bool on) override { BatchText = on; }
    int SaveCurrentData() override {
        Calls << QStringLiteral("SaveCurrentData");
        return SaveResult;
    }
    void Menu_Saveas() override {
        Calls << QStringLiteral("Menu_Saveas");
        if (SaveAs) SaveAs();
    }
    int EventTblCols() override { return EventTblSize.first; }
    int EventTblRows() override { return EventTblSize.second; }
    std::array<bool, 3> BatchTextSections{};
    int SaveResult = 0;
    std::function<void()> SaveAs;
    std::pair<int, int> EventTblSize{0, 0};

    // ---- Automation interface: captions, the Special menu, the words and
    // the window state are kept here; FileOpen answers by OpenFile (3 when
    // unset); QueryUnload answers QuitAnswer ----
    void SetMenuItemCaption(MenuArray menu, int index, const QString& text) override {
        MenuCaption[{static_cast<int>(menu), index}] = text;
    }
    void SetSpecialMenuTitle(const QString& title) override { SpecialTitle = title; }
    void SetSpecialMenuVisible(bool visible) override { SpecialVisible = visible; }
    std::int16_t& MenuDisabledWord() override { return MenuDisabled; }
    std::array<bool, 10>& MenuTopSavedStates() override { return MenuTopSaved; }
    int FileOpen(const QString& path, int slot) override {
        Calls << QStringLiteral("FileOpen(%1,%2)").arg(path).arg(slot);
        return OpenFile ? OpenFile(path, slot) : 3;
    }
    void SetFormEnabled(bool enabled) override { FormEnabled = enabled; }
    void SetIFObject(std::shared_ptr<AutomationEvents> object) override { IFObject = std::move(object); }
    bool QueryUnload() override {
        Calls << QStringLiteral("QueryUnload");
        return QuitAnswer;
    }
    void Unload() override { Calls << QStringLiteral("Unload"); }
    bool ReportWizardOpen() override { return WizardOpen; }
    void AfterReportWizard(std::function<void()> run) override { AfterWizard.push_back(std::move(run)); }
    std::map<std::pair<int, int>, QString> MenuCaption;
    QString SpecialTitle;
    bool SpecialVisible = false;
    std::int16_t MenuDisabled = 0;
    std::array<bool, 10> MenuTopSaved{};
    std::function<int(const QString&, int)> OpenFile;
    bool FormEnabled = true;
    std::shared_ptr<AutomationEvents> IFObject;
    bool QuitAnswer = false;
    // The report wizard's state; what waits for its close, which the test runs.
    bool WizardOpen = false;
    std::vector<std::function<void()>> AfterWizard;
};

}  // namespace mainwindow
