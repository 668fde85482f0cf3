// What the later subsystems provide to the main window: one small interface
// each, its methods named after the routines the window hands over to. The
// program builds every subsystem in app/ and gives the main window one
// MainLinks whose members are never null; a subsystem that is not there yet
// is a null object that answers as if its window were cancelled (nothing
// done). A modal method returns the window's answer (model::DlgResult, or
// what the window changed); the null object answers DlgCancelled.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/display_rules.h"
#include "model/dialog_answer.h"

class QAbstractButton;
class QPrinter;
class QWidget;

namespace ui {
class WindowLook;
}

namespace mainwindow {

// The frames the main window reserves for the multi-fibre panels, each at the
// place its panel is designed for. The window shows a host exactly while a
// control placed in it is shown.
struct MultiFiberHosts {
    QWidget* LossResult = nullptr;  // the set's loss results
    QWidget* Results = nullptr;     // the automatic results of the current fibre
    QWidget* EventItem = nullptr;   // the item the multi-fibre event list shows
};

// The frames the main window reserves for the dispersion views' panels, each
// at the place its controls are designed for; shown as the multi-fibre hosts.
struct DispersionHosts {
    // The fibre-end view: the four members of the set, the graph commands
    // (which stay in the graph views) and the set's file name line (both views).
    QWidget* FiberEnd = nullptr;
    QWidget* GraphCommands = nullptr;
    QWidget* FileName = nullptr;
    // The graph views: the formula and reference wavelength selectors, the
    // graph, the cursor results, the scale and unit frames, and the return
    // to the fibre-end view.
    QWidget* Selectors = nullptr;
    QWidget* Graph = nullptr;
    QWidget* Result = nullptr;
    QWidget* ScaleUnit = nullptr;
    QWidget* Back = nullptr;
};

// The item choice of the multi-fibre event list (view::EventTableEnv): the
// frame whose "Tag" property holds the chosen item, and the T.Loss option.
struct EventItemControls {
    QWidget* EventItem = nullptr;
    QAbstractButton* OptItem2 = nullptr;
};

// File sets and the multi-fibre mode.
class FileSetLink {
public:
    virtual ~FileSetLink() = default;
    // The many-file open window, modal.
    virtual void ShowManyFileOpen() {}
    // The search of every fibre of the set; 0 = success.
    virtual int ReSearchAllFiber() { return 0; }
    // The file-set destination window, modal: DlgChanged once the set was
    // written.
    virtual model::DlgResult ShowSaveAs100() { return model::DlgCancelled; }
    // Writes every fibre of the set into the folder.
    virtual void SaveFiberSet(const QString& folder) {}
    // The vertical adjustment of the multi-fibre view.
    virtual void VerticalAdjust() {}
    // A click on a multi-fibre limit label: index, button, shift, x, y.
    virtual void LimitLabelClick(int index, int button, int shift, float x, float y) {}
    // Fills the out-of-limit file list.
    virtual void SetErrorFile() {}
    // The user's pick of fibre `index` in the fibre list Files100.
    virtual void Files100Click(int index) {}
    // The panel limit judges `item` of a new measurement (0 Loss, 1 Fiber
    // Loss, 2 Splice Loss, 3 T.R.Loss); its text follows, without its dialog.
    virtual void ApplyLimitItem(std::int16_t item) {}
    // The zip-archive extraction dialog.
    virtual void Lhzper() {}

    // The multi-fibre panels inside the main window. Not there: no panel.
    // Builds them into the hosts; once, before the window's load step.
    virtual void PlacePanels(const MultiFiberHosts& hosts) {}
    // Their captions in the language in effect.
    virtual void SetCaptions() {}
    // Their own fonts, after the window gave every control the dialog font.
    virtual void SetControlFonts(const ui::WindowLook& look) {}
    // Their labels made wide enough for their texts, once the window has its
    // size (our fonts are wider than the ones the layout was drawn for).
    virtual void FitLabels() {}
    // What the screen layout decides for them: which panels show, the fifth line
    // of the results, the item options and the loss panel's headings.
    virtual void SetScreenLayout(const LayoutModel& layout) {}
    // The loss panel: the current fibre's result with the set's maximum and
    // minimum, by the marker mode; shows the panel.
    virtual void DispManualResult100() {}
    // The current fibre's automatic results; fifthLine is the text of the
    // main results' fifth line, masked whether it stands for a missing value.
    virtual void DispAutoResult100(const QString& fifthLine, bool masked) {}
    // The item choice the multi-fibre event list reads and captions.
    virtual EventItemControls EventListControls() { return {}; }
};

// Analysis dialogs and the floating information windows.
class AnalysisDialogsLink {
public:
    virtual ~AnalysisDialogsLink() = default;
    // The modal dialogs: DlgChanged after an OK that took effect.
    virtual model::DlgResult GenPara() { return model::DlgCancelled; }
    virtual model::DlgResult GenInfo() { return model::DlgCancelled; }
    virtual model::DlgResult LMset() { return model::DlgCancelled; }
    virtual model::DlgResult InfoDlg() { return model::DlgCancelled; }
    virtual model::DlgResult TitleDlg() { return model::DlgCancelled; }
    virtual model::DlgResult EventDlg() { return model::DlgCancelled; }
    virtual model::DlgResult ShiftDlg() { return model::DlgCancelled; }
    virtual model::DlgResult EditDlg() { return model::DlgCancelled; }
    virtual model::DlgResult FiberDlg() { return model::DlgCancelled; }
    // The display conditions: the mask of the settings changed (the bits of
    // dialogs' DispChangeMaskOf); 0 after Cancel or an OK that changed none.
    virtual std::int16_t DispDlg() { return 0; }
    // Loads floating window `which` (ui::kFullWave, kDiffWave, kEventWin, kLMinfo).
    virtual void LoadFloatWindow(int which) {}
    // The trace pair choice for the purpose set last (0 the difference pair,
    // 1 waveforms A and B of the both-ends mode), whether it is open, and its
    // unload.
    // The modal choice (purpose 1) answers DlgChanged once a pair is taken.
    virtual void SetSelWavePurpose(std::int16_t purpose) {}
    virtual model::DlgResult ShowSelWave() { return model::DlgCancelled; }
    virtual bool IsSelWaveOpen() { return false; }
    virtual void UnloadSelWave() {}
    // The difference window: whether it is open; whether it holds redraws off
    // (while it sets its own size or state); its redraw request.
    virtual bool IsDiffWaveOpen() { return false; }
    virtual bool DiffWaveHeld() { return false; }
    virtual void SetDiffWaveRedraw(bool on) {}
    // A row chosen in the event window waits for the main window's
    // activation to select its event; the activation (or a new event window)
    // clears it.
    virtual bool EventWinClickPending() { return false; }
    virtual void ClearEventWinClick() {}
    virtual model::DlgResult ShowMarkerDlg() { return model::DlgCancelled; }
    virtual model::DlgResult ShowMeasDlg() { return model::DlgCancelled; }
    // The measurement mode dialog, and its OK run without showing it:
    // DlgChanged when the mode changed.
    virtual model::DlgResult ShowSelectDlg() { return model::DlgCancelled; }
    virtual model::DlgResult SelectDlgOk() { return model::DlgCancelled; }
    // The event-type dialog over the current trace: shownEvents is the number
    // of events shown, selEventType the shared choice (read for the proposal,
    // written by OK). Not there: the choice stays.
    virtual void ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) {}
    // The difference of slots a and b into slot out: 0 made, otherwise the
    // analysis library's failure. Not there: the analysis library's difference.
    virtual int WaveCompExe(int a, int b, int out);
};

// Chromatic dispersion: its information and result windows, its views and
// the dispersion-set files. The file routines return the file library's
// result codes; not there, a set is not readable and not written.
class DispersionLink {
public:
    virtual ~DispersionLink() = default;
    virtual void CDinfo() {}
    virtual void ResultTable() {}
    virtual void ShowCDGraph(int graph, int flag) {}
    virtual void BackToOTDRScreen() {}
    virtual void CDMarkerWaveDown(int index) {}
    virtual void CDMarkerWaveUp(int index) {}
    virtual void SetFiberEndViewLayout() {}
    virtual void SetCDGraphViewLayout() {}
    virtual void DispFiberEnd(int flag) {}
    virtual void DispCDGraph() {}
    // Reads the set file named in the slot's record into the slots 0 to 3.
    virtual int DataFileReadCDM(int slot);
    virtual int DataFileWriteCDM();
    // The graph view's cursor, which a saved set stores.
    virtual double CDMarkerWave() { return 1550.0; }
    // A set was recognised: its cursor, formula and reference member, stored
    // in slot 0's record, become the settings in force.
    virtual void TakeSetSettings() {}
    // After the user opened a set: a warning naming the members whose fibre
    // ends stand apart from the others', when any does.
    virtual void WarnFiberEndsApart() {}

    // The views' panels inside the main window and the state the program
    // shares with the dispersion library. Not there: no panel, nothing
    // registered.
    // Builds the panels into the hosts; once, before the window's load step.
    virtual void PlacePanels(const DispersionHosts& hosts) {}
    // Their captions in the language in effect.
    virtual void SetCaptions() {}
    // Their own fonts, after the window gave every control the dialog font.
    virtual void SetControlFonts(const ui::WindowLook& look) {}
    // What the menu state decides for them: the scale and unit frames and the
    // controls of the views.
    virtual void SetMenuState(const MenuModel& menu) {}
    // In the load step, after the window was sized: the frequency plans'
    // defaults and the graph data registered with the dispersion library.
    virtual void Load() {}
    // Every file an open reads sets the graph's unit back to nm and its
    // scale and cursor to their defaults.
    virtual void ResetCDUnit() {}

    // ---- Dispersion text output ----
    // File > Text Output... in the dispersion views: asks for the file in the
    // save dialog (text type only) and writes the set in the layout of the
    // view shown; DlgChanged once the file is written.
    virtual model::DlgResult CDTextOutput() { return model::DlgCancelled; }
};

// Printing, pictures, clipboard copies and text files.
class OutputLink {
public:
    virtual ~OutputLink() = default;
    virtual void PrOutDlg() {}
    // The print options dialog with its caption; batch: the batch variant
    // (event comments enabled), else the plain one. DlgChanged on OK.
    virtual model::DlgResult PrintDlg(const QString& caption, bool batch) { return model::DlgCancelled; }
    virtual void ClipWindow(QWidget* window, int kind) {}
    virtual void ClipPartOfWindow() {}
    virtual void ClipEventTable() {}
    virtual void ClipWave() {}
    virtual void ClipFiberEnd() {}
    virtual void ClipCDResult() {}
    virtual void ClipCDGraph(int kind) {}
    // File > Text Output...
    virtual void TextOutput() {}
    // The "Save as Text" dialog over the given files and their slots;
    // DlgChanged once every file is written.
    virtual model::DlgResult ShowSaveTextDlg(const QStringList& paths, const std::vector<int>& traceSlots, int count) {
        return model::DlgCancelled;
    }
    virtual void SaveDefaultPrinter() {}
    virtual void RestoreDefaultPrinter() {}

    // ---- Trace text output and the batch print check ----
    // The "Save as Text" dialog in batch mode (bBatchText(0) set): chooses
    // the sections of a batch text output; DlgCancelled when cancelled.
    // Not there: the batch goes on (DlgYes).
    virtual model::DlgResult ShowTextClipBatch() { return model::DlgYes; }
    // "Save current data?" before a batch print replaces the traces on view;
    // DlgYes goes on, DlgCancelled stops the batch. Not there: it goes on.
    virtual model::DlgResult WvBrkChk() { return model::DlgYes; }
};

// Options and batch runs.
class BatchLink {
public:
    virtual ~BatchLink() = default;
    virtual void OptionDlg() {}
    virtual void BpDlg() {}
    // The batch file selection: DlgChanged once OK started the run.
    virtual model::DlgResult ContiDlg() { return model::DlgCancelled; }
};

// The report wizard and the report job's folders.
class ReportLink {
public:
    virtual ~ReportLink() = default;
    // File > Report Output...: the wizard's pages, from the first, until one
    // is cancelled or the report job finishes.
    virtual void Run() {}
    // Removes the report job's old work folders; warn: show warnings.
    virtual void DeleteOldWorkFolders(bool warn) {}
};

// The automation client's events: no client until the automation interface
// is there.
class NullAutomationEvents : public AutomationEvents {
public:
    void RaiseEvents(int kind, int index) override {}
};

// Every link the main window uses. The defaults are the null objects.
struct MainLinks {
    std::shared_ptr<FileSetLink> FileSets = std::make_shared<FileSetLink>();
    std::shared_ptr<AnalysisDialogsLink> AnalysisDialogs = std::make_shared<AnalysisDialogsLink>();
    std::shared_ptr<DispersionLink> Dispersion = std::make_shared<DispersionLink>();
    std::shared_ptr<OutputLink> Output = std::make_shared<OutputLink>();
    std::shared_ptr<BatchLink> Batch = std::make_shared<BatchLink>();
    std::shared_ptr<ReportLink> Report = std::make_shared<ReportLink>();
    std::shared_ptr<AutomationEvents> Automation = std::make_shared<NullAutomationEvents>();
    std::shared_ptr<MenuHold> AutomationMenus = std::make_shared<MenuHold>();

    // True when every member is set.
    bool Complete() const {
        return FileSets && AnalysisDialogs && Dispersion && Output && Batch && Report && Automation && AutomationMenus;
    }
};

}  // namespace mainwindow
