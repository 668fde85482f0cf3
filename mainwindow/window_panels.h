// The main window's lower half and its panels: which result panel and which
// control group each measurement state shows, with the event table's size;
// the grids' columns and headings; the Prior/Next state and the tab order of
// the buttons; and the values of the result and parameter panels, written
// from the current trace: the result panel of the measurement state, the
// automatic results, the event table, the event comment under the auto-zoom
// grids, the horizontal offset and the measurement parameters with the
// acquisition range and the sampling labels. The parameter and automatic
// result panels are its own; the marker results show their part.
//
// The labels show plain text, so an "&" in a title or comment shows as it is.
#pragma once

#include <QObject>

#include "mainwindow/core/grid_layout.h"
#include "mainwindow/refresh_roles.h"

class QWidget;

namespace mainwindow {

// The title line of the parameter panel, as a dialog that changes the title
// shows it.
class TitleLine {
public:
    virtual ~TitleLine() = default;
    virtual void ShowTitle(const QString& title) = 0;
};

struct WindowContext;
class MenuSwitches;
class ParameterPanel;
class AutoResultPanel;

class WindowPanels : public QObject, public PanelRefreshes, public PanelLayout, public TitleLine {
    Q_OBJECT
public:
    WindowPanels(WindowContext& context, MenuSwitches& menus, MarkerResultShows& markers);

    // Builds the parameter and automatic-result panels on `form`, owned by
    // the window, in this order.
    struct Built {
        ParameterPanel* Parameters;
        AutoResultPanel* AutoResults;
    };
    Built Build(QWidget* form);
    // The panels it owns, for the window's layout and captions and for
    // lookups by tests and the pictures.
    ParameterPanel* Parameters() const { return parameters_; }
    AutoResultPanel* AutoResults() const { return autoResults_; }

    void DispParameter() override;
    void DispSampling() override;
    void DispAcqRange();
    // The result panel of the measurement state; after the display-conditions
    // dialog with what it changed, which the multi-fibre results follow.
    void DispResult() override { DispResult(0); }
    void DispResult(std::int16_t displayChanged) override;
    void DispAutoResult();
    // The event table; in the multi-fibre mode the multi-fibre list, over
    // the file set's item choice.
    void DispEventTable() override;
    void DispEventTable100();
    void DispEventComment() override;
    // The current event from the row of the event table.
    void SetPriorNextState() override;
    // A hidden button keeps out of the keyboard's tab order.
    void SetButtonTabStop();
    // The menus' state, then the panels the display state shows.
    void SetScreenLayout() override;
    // The grids' columns and headings, and the event table's size record.
    void InitGridLayout() override;
    const EventTblSizes& EventTblSize() const { return eventTblSize_; }

    // Its parts of the panels the menu state shows or hides (the title
    // line, the parameter frame and the fibre chooser; others change
    // nothing), and the pointer over the index labels: the custom
    // conditions' pointer (true) or the arrow.
    void ShowMenuPanel(int panel, bool shown);
    void SetConditionPointer(bool custom);
    void ShowTitle(const QString& title) override;

signals:
    // An event table with no event to show: the full waveform and the
    // difference windows redraw.
    void WaveWindowsRedraw();

private:
    // The multi-fibre list's controls: the file set's item choice and the
    // marker-position frames.
    view::FiberListControls FiberList();

    WindowContext& context_;
    MenuSwitches& menus_;
    MarkerResultShows& markers_;
    ParameterPanel* parameters_ = nullptr;
    AutoResultPanel* autoResults_ = nullptr;
    EventTblSizes eventTblSize_{};
};

}  // namespace mainwindow
