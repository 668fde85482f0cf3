// A stand-in for the main window in subsystem tests: records the calls by
// name, in order, and answers from fields the test sets.
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "mainwindow/core/shell.h"
#include "view/core/event_order.h"
#include "view/core/markers.h"

namespace testsupport {

// Records the calls by name, in order; the registry, the dialog parent, the
// printer, the view, the cursor, the settings block and the flags are what
// the test sets.
class RecordingShell : public mainwindow::Shell {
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
    void ShowSwitchedFiber(int previous) override { Calls << QStringLiteral("ShowSwitchedFiber(%1)").arg(previous); }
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
    const view::EventOrderState& EventOrder() const override { return Events; }
    void ClearEventDispRange() override { Events.EventDispRange = {0, 0}; }
    // Checks the markers of MarkerWs as the window does; without it, the
    // flag stays as the test set it.
    bool CheckMarkerRange() override {
        if (MarkerWs) view::CheckMarkerRange(*MarkerWs, Events);
        return Events.MarkerOutFlag[0] == 0;
    }
    double ViewDistWidth() const override { return DistWidth; }
    void ShowEventRow(int row) override { Calls << QStringLiteral("ShowEventRow(%1)").arg(row); }

    view::WaveView& TraceWaveView() override { return *View; }
    std::int32_t CursorPosition() override { return Cursor; }
    bool FullWaveRedrawRequested() override { return FullWaveFlag1 == 1; }
    void SetFullWaveRedraw(bool on) override { FullWaveFlag1 = on ? 1 : 0; }
    model::SettingsBlock& IniData() override { return *Ini; }
    // The menu items and controls the dispersion layouts set: what was set
    // last (an item or control never set counts as shown and enabled).
    void SetMenuItemVisible(mainwindow::MenuArray menu, int index, bool visible) override {
        MenuVisible[{static_cast<int>(menu), index}] = visible;
    }
    void SetMenuItemEnabled(mainwindow::MenuArray menu, int index, bool enabled) override {
        MenuEnabled[{static_cast<int>(menu), index}] = enabled;
    }
    bool MenuItemEnabled(mainwindow::MenuArray menu, int index) override {
        const auto it = MenuEnabled.find({static_cast<int>(menu), index});
        return it == MenuEnabled.end() || it->second;
    }
    void SetControlsVisible(mainwindow::LayoutControls group, bool visible) override {
        ControlVisible[static_cast<int>(group)] = visible;
    }
    void PlaceDispersionMarkerFrame(bool graphView, bool visible) override {
        Calls << QStringLiteral("PlaceDispersionMarkerFrame(%1,%2)").arg(graphView).arg(visible);
    }
    void SetScaleButtonState() override { Calls << QStringLiteral("SetScaleButtonState"); }
    void ShowScaleOffsetRow() override { Calls << QStringLiteral("ShowScaleOffsetRow"); }
    QRect AnchorRect(mainwindow::LayoutAnchor anchor) override { return Anchors.value(static_cast<int>(anchor)); }
    void PlaceDispersionFileName(QPoint title, QPoint name) override {
        Calls << QStringLiteral("PlaceDispersionFileName(%1,%2,%3,%4)")
                     .arg(title.x())
                     .arg(title.y())
                     .arg(name.x())
                     .arg(name.y());
    }
    void SetWavePointerDefault() override { Calls << QStringLiteral("SetWavePointerDefault"); }
    void SetIorLabelsCustomPointer() override { Calls << QStringLiteral("SetIorLabelsCustomPointer"); }
    bool IsMenuItemVisible(mainwindow::MenuArray menu, int index) const {
        const auto it = MenuVisible.find({static_cast<int>(menu), index});
        return it == MenuVisible.end() || it->second;
    }
    std::map<std::pair<int, int>, bool> MenuVisible;
    std::map<std::pair<int, int>, bool> MenuEnabled;
    std::map<int, bool> ControlVisible;
    QHash<int, QRect> Anchors;

    QString EventTblText(int row, int col) override {
        return EventTblCells.value(QStringLiteral("%1,%2").arg(row).arg(col));
    }
    void SetEventTblRow(int row) override { Calls << QStringLiteral("SetEventTblRow(%1)").arg(row); }
    void ActivateMainWindow() override { Calls << QStringLiteral("ActivateMainWindow"); }

    QStringList Calls;
    // The fibre list's items and selection and the event order the engine
    // reads.
    QStringList Files100;
    int Files100Index = -1;
    view::EventOrderState Events;
    const model::Workspace* MarkerWs = nullptr;
    double DistWidth = 0.0;
    ui::FloatingWindows* Registry = nullptr;
    QWidget* Parent = nullptr;
    QPrinter* PrinterObject = nullptr;
    view::WaveView* View = nullptr;
    std::int32_t Cursor = 0;
    std::int16_t FullWaveFlag1 = 0;
    model::SettingsBlock* Ini = nullptr;

    // For the analysis dialogs: the view state is what the test sets; the
    // settings words, the change mask and the readout are kept here, and the
    // two setters are recorded too.
    const view::ViewScales& TraceScales() override { return *Scales; }
    std::int16_t CursorModeSetting() override { return CursorMode; }
    std::int16_t DateFormatSetting() override { return DateFormat; }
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

    // For the loss method label: the shortcut answers by ShortCutAction (-1
    // a click, 0 a double click), the toggle is recorded.
    void ToggleLsa2Pa() override { Calls << QStringLiteral("ToggleLsa2Pa"); }
    bool ShortCutMatches(bool doubleClick) const override {
        return doubleClick ? ShortCutAction == 0 : ShortCutAction == -1;
    }

    std::int16_t AutoFlag = 0;
    std::int16_t ShortCutAction = -1;

    bool BatchTextChosen() override { return BatchText; }
    bool BatchText = false;
    // ---- Dispersion views: the fibre-end view and the graph view ----
    // The flags are kept here, the open and the pointer recorded, the overlay
    // parts are what the test sets.
    bool IsAutoSetting() override { return AutoFlag != 0; }
    void SetAutoSetting(bool on) override { AutoFlag = on ? 1 : 0; }
    std::int16_t BusyFlag1() override { return Busy1; }
    void OpenFromFileNameLabel(bool doubleClick) override {
        if (ShortCutMatches(doubleClick)) Calls << QStringLiteral("Menu_Open");
    }
    void SetWavePointerUpArrow() override { Calls << QStringLiteral("SetWavePointerUpArrow"); }
    mainwindow::FiberEndOverlay FiberEndOverlayParts() override { return Overlay; }
    void SetCursorPosition(std::int32_t position) override { Cursor = position; }
    void SetFormCaption(const QString& text) override { FormCaption = text; }
    void ShowPositionReadout(const QString& text) override { SetNowPos(text); }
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
    mainwindow::FiberEndOverlay Overlay;
    QString FormCaption;
    std::int16_t* PopupResult = nullptr;
    std::int16_t PopupAnswer = 1;
    bool PositionAnswer = false;
    // ---- The pictures and the printed page: the view and the snapshot as
    // the test sets them ----
    view::WaveView& TraceView() override { return *View; }
    mainwindow::WindowSnapshot Snapshot() override { return Shot; }
    QChar MidDotChar() override { return MidDot; }
    mainwindow::WindowSnapshot Shot;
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
    std::array<bool, 3> BatchTextSections{};
    int SaveResult = 0;
    std::function<void()> SaveAs;

    // ---- Automation interface: captions, the Special menu and the window
    // state are kept here; FileOpen answers by OpenFile (3 when
    // unset); QueryUnload answers QuitAnswer ----
    void SetSpecialItem(int index, const QString& caption, bool visible) override {
        MenuCaption[{static_cast<int>(mainwindow::MenuArray::Special), index}] = caption;
        SetMenuItemVisible(mainwindow::MenuArray::Special, index, visible);
    }
    void SetTopMenuEnabled(int index, bool enabled) override {
        SetMenuItemEnabled(mainwindow::MenuArray::Top, index, enabled);
    }
    bool TopMenuEnabled(int index) override { return MenuItemEnabled(mainwindow::MenuArray::Top, index); }
    void BringWindowToFront() override { ActivateMainWindow(); }
    void SetSpecialMenuTitle(const QString& title) override { SpecialTitle = title; }
    void SetSpecialMenuVisible(bool visible) override { SpecialVisible = visible; }
    int FileOpen(const QString& path, int slot) override {
        Calls << QStringLiteral("FileOpen(%1,%2)").arg(path).arg(slot);
        return OpenFile ? OpenFile(path, slot) : 3;
    }
    void SetFormEnabled(bool enabled) override { FormEnabled = enabled; }
    void SetIFObject(std::shared_ptr<mainwindow::AutomationEvents> object) override { IFObject = std::move(object); }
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
    std::function<int(const QString&, int)> OpenFile;
    bool FormEnabled = true;
    std::shared_ptr<mainwindow::AutomationEvents> IFObject;
    bool QuitAnswer = false;
    // The report wizard's state; what waits for its close, which the test runs.
    bool WizardOpen = false;
    std::vector<std::function<void()>> AfterWizard;
};

}  // namespace testsupport
