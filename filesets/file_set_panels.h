// The file sets' link: it builds the multi-fibre panels into the hosts and
// hands the window's routines on to them, and holds the multi-fibre engine
// (the fibre set, fibre switching, the re-search of every fibre, the
// vertical adjust), and shows the file-set windows (the many-file open
// window, the set's destination window, the zip extraction window).
#pragma once

#include <QPointer>
#include <array>

#include "filesets/core/fiber_cursor.h"
#include "filesets/core/fiber_set.h"
#include "filesets/core/set_saver.h"
#include "filesets/many_file_open_window.h"
#include "filesets/fiber_limits.h"
#include "filesets/multi_fiber_panel.h"
#include "mainwindow/core/links.h"
#include "ui/panel_builder.h"

namespace filesets {

class FileSetPanels : public mainwindow::FileSetLink,
                      public FiberCursor,
                      public OutOfLimitFiles,
                      public ManyFileReader,
                      public ui::LatePanels {
public:
    // The main window in its roles: the trace refreshes, the dialogs' owner
    // and the multi-fibre view.
    FileSetPanels(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                  mainwindow::TraceDisplay& display, mainwindow::DialogHost& dialogs, mainwindow::MultiFiberView& view);

    // Builds the panels into the hosts, or with BuildAtFirstUse keeps the
    // hosts and builds them when they are first needed: for a layout of a
    // trace or the multi-fibre set, or one that shows them.
    void PlacePanels(const mainwindow::MultiFiberHosts& hosts) override;
    void SetCaptions() override;
    void SetControlFonts(const ui::WindowLook& look) override;
    void FitLabels() override;
    void SetScreenLayout(const mainwindow::LayoutModel& layout) override;
    void DispManualResult100() override;
    void DispAutoResult100(const QString& fifthLine, bool masked) override;
    mainwindow::EventItemControls EventListControls() override;

    // The many-file open window; its OK reads the chosen files into the set.
    void ShowManyFileOpen() override;
    int ReSearchAllFiber() override;
    // Saving the set: the destination window with its progress window, and
    // File > Save's run into the folder without a window or a question.
    model::DlgResult ShowSaveAs100() override;
    void SaveFiberSet(const QString& folder) override;
    // The zip extraction window, opening in the folder it showed last, else
    // in the last data folder.
    void Lhzper() override;
    void VerticalAdjust() override;
    // The panel's limits: the out-of-limit file list (also rebuilt by the
    // engine after a marker re-measurement), the limit labels, and the item
    // a new measurement judges.
    void SetErrorFile() override;
    void LimitLabelClick(int index, int button, int shift, float x, float y) override;
    void ApplyLimitItem(std::int16_t item) override;
    // The user's pick in the fibre list makes that fibre current.
    void Files100Click(int index) override;
    // Reads the files chosen in the many-file open window into a new set
    // (its OK runs it while the window is still open).
    void OpenFiles100(ManyFileSource& source) override;
    // Makes a fibre current (the fibre list, the out-of-limit list, the
    // out-of-limit window and the batch print call it); the out-of-limit
    // list keeps its selection.
    void SetCurrentFiber(int index) override { SetCurrentFiber(index, true); }
    // redraw false: the window is left for the caller to redraw.
    void SetCurrentFiber(int index, bool redraw);
    void StoreFiberData(int index) override;
    int CurFiber() const override { return fibers_.CurFiber; }
    QString EventItemTag() const override;
    void SetEventItemTag(const QString& tag) override;

    // The engine and its module state.
    FiberSet& Fibers() { return fibers_; }

    // The panels once placed; they go with their hosts.
    MultiFiberPanel* Panel() const { return panel_; }
    // The panel's limit handlers once the panels are placed.
    FiberLimits* Limits() const { return limits_; }

private:
    std::vector<QWidget*> Hosts() const override;
    void BuildPanels() override;
    void ApplyLook() override;
    void AfterLateBuild() override;
    bool Ready() const override { return panel_ && limits_; }

    const SetWindowParts win_;
    FiberSet fibers_;
    SetSaver saver_{win_.Ws, fibers_, win_.Dialogs};
    QPointer<MultiFiberPanel> panel_;
    QPointer<FiberLimits> limits_;
    // The source folder the zip window showed last in this run.
    QString lastZipFolder_;
    // The hosts, and what was asked of the panels before they stood when
    // they are built at first use (fonts, captions, the label fitting, the
    // last setting of each frame by a layout without a trace).
    mainwindow::MultiFiberHosts hosts_;
    const ui::WindowLook* look_ = nullptr;
    bool captioned_ = false;
    bool fitted_ = false;
    std::array<mainwindow::Tri, mainwindow::kLayoutPanelCount> framesShown_{};
};

}  // namespace filesets
