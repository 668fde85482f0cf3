// Stand-ins of every subsystem link for the main window's tests: each method
// records its name and runs the test's script for it (On<Name>) when set;
// otherwise it answers as the null link does.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "dialogs/analysis_dialogs.h"
#include "mainwindow/core/links.h"

namespace testing_mainwindow {

// One object stands in for six link interfaces, so a test reads the calls made on them in a single
// ordered list. A scripted method puts its name in Calls and then runs the function the test has
// set for it. A panel method hands the call on to a real link held by shared pointer, mostly
// without recording it. With neither set, the answer is a fixed default or that of the base class.
// InstallInto puts the same object into the links, so scripts and panels may be set before or
// after it runs.
#define QL_SCRIPT(Name)                 \
    std::function<void()> On##Name;     \
    void Name() override {              \
        Calls << QStringLiteral(#Name); \
        if (On##Name) On##Name();       \
    }
// A modal method: the script answers as the dialog would; without a script
// the dialog is cancelled.
#define QL_ANSWER(Name)                                     \
    std::function<model::DlgResult()> On##Name;             \
    model::DlgResult Name() override {                      \
        Calls << QStringLiteral(#Name);                     \
        return On##Name ? On##Name() : model::DlgCancelled; \
    }
// Only the name goes into Calls, not the argument, so a test that cares about the value must set
// the script. T1 has to be the interface's exact parameter type, or the override does not compile.
#define QL_SCRIPT1(Name, T1)            \
    std::function<void(T1)> On##Name;   \
    void Name(T1 a) override {          \
        Calls << QStringLiteral(#Name); \
        if (On##Name) On##Name(a);      \
    }

// FileSetLink and DispersionLink share some method names, such as SetCaptions and SetControlFonts.
// One definition here serves both bases, so it has to reach both sets of panels.
class ScriptedLinks : public mainwindow::FileSetLink,
                      public mainwindow::AnalysisDialogsLink,
                      public mainwindow::DispersionLink,
                      public mainwindow::OutputLink,
                      public mainwindow::BatchLink,
                      public mainwindow::ReportLink {
public:
    // Names in call order. No method here clears the list, so entries from a window's start-up
    // stay until a test removes them. Each name is added before its script runs, so calls made by
    // the script come after it.
    QStringList Calls;

    // File sets.
    QL_SCRIPT(ShowManyFileOpen)
    QL_ANSWER(ShowSaveAs100)
    QL_SCRIPT(VerticalAdjust)
    QL_SCRIPT(SetErrorFile)
    QL_SCRIPT(Lhzper)
    QL_SCRIPT1(SaveFiberSet, const QString&)
    // Analysis dialogs.
    QL_ANSWER(GenPara)
    QL_ANSWER(GenInfo)
    QL_ANSWER(LMset)
    QL_ANSWER(InfoDlg)
    QL_ANSWER(TitleDlg)
    QL_ANSWER(EventDlg)
    QL_ANSWER(ShiftDlg)
    QL_ANSWER(EditDlg)
    QL_ANSWER(FiberDlg)
    // The script answers the change mask.
    std::function<std::int16_t()> OnDispDlg;
    // Written out because the answer is a bit mask, not a dialog result. Without a script it is 0,
    // a mask with no change in it.
    std::int16_t DispDlg() override {
        Calls << QStringLiteral("DispDlg");
        return OnDispDlg ? OnDispDlg() : std::int16_t{0};
    }
    QL_ANSWER(ShowSelWave)
    QL_SCRIPT(UnloadSelWave)
    QL_ANSWER(ShowMarkerDlg)
    QL_ANSWER(ShowMeasDlg)
    QL_ANSWER(ShowSelectDlg)
    QL_ANSWER(SelectDlgOk)
    QL_SCRIPT1(LoadFloatWindow, int)
    // The event-type dialog goes to the real one when it is set.
    std::shared_ptr<mainwindow::AnalysisDialogsLink> EventTypeDialog;
    // selEventType is the caller's own variable. Without EventTypeDialog it keeps the value the
    // caller gave it.
    void ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) override {
        Calls << QStringLiteral("ShowSelectEventType");
        if (EventTypeDialog) EventTypeDialog->ShowSelectEventType(shownEvents, selEventType);
    }
    // The difference window's redraw request, kept as the dialogs keep it.
    std::int16_t DiffWaveRedraw = 0;
    // Held is the value -1, which no method here stores; a test writes it into the field itself.
    bool DiffWaveHeld() override { return DiffWaveRedraw == -1; }
    // Stores 1 or 0, so a call with either value also ends a held state of -1.
    void SetDiffWaveRedraw(bool on) override { DiffWaveRedraw = on ? 1 : 0; }
    std::function<int(int, int, int)> OnWaveCompExe;
    // The fallback names the base class explicitly. An unqualified call would come back to this
    // override and never end.
    int WaveCompExe(int a, int b, int out) override {
        Calls << QStringLiteral("WaveCompExe");
        return OnWaveCompExe ? OnWaveCompExe(a, b, out) : AnalysisDialogsLink::WaveCompExe(a, b, out);
    }
    // Dispersion.
    QL_SCRIPT(CDinfo)
    QL_SCRIPT(ResultTable)
    QL_SCRIPT(BackToOTDRScreen)
    QL_SCRIPT(DispCDGraph)
    QL_SCRIPT1(DispFiberEnd, int)
    // Output.
    QL_SCRIPT(PrOutDlg)
    QL_SCRIPT(ClipPartOfWindow)
    QL_SCRIPT(ClipEventTable)
    QL_SCRIPT(ClipWave)
    QL_SCRIPT(ClipFiberEnd)
    QL_SCRIPT(ClipCDResult)
    QL_SCRIPT(TextOutput)
    QL_SCRIPT(SaveDefaultPrinter)
    QL_SCRIPT(RestoreDefaultPrinter)
    QL_SCRIPT1(ClipCDGraph, int)
    std::function<model::DlgResult(const QString&, bool)> OnPrintDlg;
    // Caption and batch flag reach only the script; Calls shows just that the dialog was asked
    // for.
    model::DlgResult PrintDlg(const QString& caption, bool batch) override {
        Calls << QStringLiteral("PrintDlg");
        return OnPrintDlg ? OnPrintDlg(caption, batch) : model::DlgCancelled;
    }
    std::function<void(QWidget*, int)> OnClipWindow;
    void ClipWindow(QWidget* window, int kind) override {
        Calls << QStringLiteral("ClipWindow");
        if (OnClipWindow) OnClipWindow(window, kind);
    }
    std::function<model::DlgResult(const QStringList&, const std::vector<int>&, int)> OnShowSaveTextDlg;
    // The lists come by reference, so a script that needs them after the call has to copy them.
    model::DlgResult ShowSaveTextDlg(const QStringList& paths, const std::vector<int>& traceSlots, int count) override {
        Calls << QStringLiteral("ShowSaveTextDlg");
        return OnShowSaveTextDlg ? OnShowSaveTextDlg(paths, traceSlots, count) : model::DlgCancelled;
    }
    // Batch.
    QL_SCRIPT(OptionDlg)
    QL_SCRIPT(BpDlg)
    QL_ANSWER(ContiDlg)
    // Report.
    QL_SCRIPT(Run)
    QL_SCRIPT1(DeleteOldWorkFolders, bool)

    // The subsystems' panels: their routines go to the real panel links when
    // they are set, as the program has them.
    std::shared_ptr<mainwindow::FileSetLink> FileSetPanels;
    // Set separately from FileSetPanels. While it is null, the dispersion routines below do
    // nothing or give their default answer.
    std::shared_ptr<mainwindow::DispersionLink> DispersionPanels;
    // The type of the hosts selects the overload, and each overload reaches one set of panels
    // only.
    void PlacePanels(const mainwindow::MultiFiberHosts& hosts) override {
        if (FileSetPanels) FileSetPanels->PlacePanels(hosts);
    }
    void PlacePanels(const mainwindow::DispersionHosts& hosts) override {
        if (DispersionPanels) DispersionPanels->PlacePanels(hosts);
    }
    // Goes to both sets of panels, file sets first; either may be missing.
    void SetCaptions() override {
        if (FileSetPanels) FileSetPanels->SetCaptions();
        if (DispersionPanels) DispersionPanels->SetCaptions();
    }
    void SetControlFonts(const ui::WindowLook& look) override {
        if (FileSetPanels) FileSetPanels->SetControlFonts(look);
        if (DispersionPanels) DispersionPanels->SetControlFonts(look);
    }
    void FitLabels() override {
        if (FileSetPanels) FileSetPanels->FitLabels();
    }
    void Files100Click(int index) override {
        if (FileSetPanels) FileSetPanels->Files100Click(index);
    }
    void SetScreenLayout(const mainwindow::LayoutModel& layout) override {
        if (FileSetPanels) FileSetPanels->SetScreenLayout(layout);
    }
    void DispManualResult100() override {
        if (FileSetPanels) FileSetPanels->DispManualResult100();
    }
    void DispAutoResult100(const QString& fifthLine, bool masked) override {
        if (FileSetPanels) FileSetPanels->DispAutoResult100(fifthLine, masked);
    }
    // Without panels the caller gets a default-made set of controls.
    mainwindow::EventItemControls EventListControls() override {
        return FileSetPanels ? FileSetPanels->EventListControls() : mainwindow::EventItemControls{};
    }
    void SetMenuState(const mainwindow::MenuModel& menu) override {
        if (DispersionPanels) DispersionPanels->SetMenuState(menu);
    }
    void Load() override {
        if (DispersionPanels) DispersionPanels->Load();
    }
    void ResetCDUnit() override {
        if (DispersionPanels) DispersionPanels->ResetCDUnit();
    }
    // Not recorded in Calls. Without panels the base class answers, again by its qualified name to
    // avoid calling itself.
    int DataFileReadCDM(int slot) override {
        return DispersionPanels ? DispersionPanels->DataFileReadCDM(slot) : DispersionLink::DataFileReadCDM(slot);
    }
    int DataFileWriteCDM() override {
        return DispersionPanels ? DispersionPanels->DataFileWriteCDM() : DispersionLink::DataFileWriteCDM();
    }
    // The layouts are recorded and applied by the real panels.
    void SetFiberEndViewLayout() override {
        // Recorded before the panel runs, so links the panel calls in turn are listed after the
        // layout.
        Calls << QStringLiteral("SetFiberEndViewLayout");
        if (DispersionPanels) DispersionPanels->SetFiberEndViewLayout();
    }
    void SetCDGraphViewLayout() override {
        Calls << QStringLiteral("SetCDGraphViewLayout");
        if (DispersionPanels) DispersionPanels->SetCDGraphViewLayout();
    }
    double CDMarkerWave() override {
        return DispersionPanels ? DispersionPanels->CDMarkerWave() : DispersionLink::CDMarkerWave();
    }
    void TakeSetSettings() override {
        if (DispersionPanels) DispersionPanels->TakeSetSettings();
    }
    // The menu command that leads here hands no result to the test, so the answer is also kept in
    // CDTextAnswer.
    model::DlgResult CDTextOutput() override {
        Calls << QStringLiteral("CDTextOutput");
        // The conditional is evaluated first, then stored and returned. Without panels
        // DlgCancelled is stored, which replaces the starting DlgPopupNone.
        return CDTextAnswer = DispersionPanels ? DispersionPanels->CDTextOutput() : model::DlgCancelled;
    }
    // What the last dispersion text output answered.
    model::DlgResult CDTextAnswer = model::DlgPopupNone;

    // Installs this object as every link but the automation client's.
    void InstallInto(mainwindow::MainLinks& links, const std::shared_ptr<ScriptedLinks>& self) {
        // Each pointer shares ownership with self but points at one base part of the object, so
        // any link left in place keeps the whole object alive. The method works on self and not on
        // this, so self must own this very object.
        links.FileSets = std::shared_ptr<mainwindow::FileSetLink>(self, self.get());
        links.AnalysisDialogs = std::shared_ptr<mainwindow::AnalysisDialogsLink>(self, self.get());
        links.Dispersion = std::shared_ptr<mainwindow::DispersionLink>(self, self.get());
        links.Output = std::shared_ptr<mainwindow::OutputLink>(self, self.get());
        links.Batch = std::shared_ptr<mainwindow::BatchLink>(self, self.get());
        links.Report = std::shared_ptr<mainwindow::ReportLink>(self, self.get());
    }
};

#undef QL_SCRIPT
#undef QL_SCRIPT1
#undef QL_ANSWER

}  // namespace testing_mainwindow
