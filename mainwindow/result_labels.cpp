// The manual result tabs and the clickable labels of the result and
// parameter panels.
#include "mainwindow/result_labels.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <array>
#include <functional>

#include "model/workspace.h"
#include "view/trace_view.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/flex_grid.h"

namespace mainwindow {

namespace {

// Turns a control's mouse events into the calls of one handler: a right
// release, a click (left press and release) and a double click.
class LabelMouse : public QObject {
public:
    // An empty function means that the event is ignored; each one is tested before it is called.
    struct Handlers {
        std::function<void()> RightUp;
        std::function<void()> Click;
        std::function<void()> DblClick;
    };
    LabelMouse(Handlers h, QObject* parent) : QObject(parent), h_(std::move(h)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::RightButton && h_.RightUp) h_.RightUp();
            if (m->button() == Qt::LeftButton) {
                // The release that ends a double click is no click of its own.
                if (afterDouble_)
                    afterDouble_ = false;
                else if (h_.Click)
                    h_.Click();
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // Qt sends press, release, double click, release. The first release has already
                // run Click, so a double click gives Click and then DblClick, and this flag
                // swallows the second release.
                afterDouble_ = true;
                if (h_.DblClick) h_.DblClick();
            }
            break;
        default: break;
        }
        // The base filter returns false, so the label still handles the event itself.
        return QObject::eventFilter(watched, e);
    }

private:
    Handlers h_;
    bool afterDouble_ = false;
};

// Marks a change of the result tab as the user's own: only a press or a key
// on the tab bar lets the tab change run its command.
class TabInput : public QObject {
public:
    explicit TabInput(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The filter runs before the tab bar sees the event, so User is already true when the
        // press or key changes the tab and currentChanged arrives.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) User = true;
        const bool r = QObject::eventFilter(watched, e);
        if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease) User = false;
        return r;
    }
    bool User = false;
};

// Every control gets a filter of its own, because the double-click flag must not be shared between
// labels. The parent owns the filters, and null controls are skipped.
template <typename C>
void Watch(QObject* parent, C& controls, const LabelMouse::Handlers& h) {
    for (auto* w : controls)
        if (w) w->installEventFilter(new LabelMouse(h, parent));
}

}  // namespace

// Action 0 asks for a double click and -1 for a single one. Any other value matches neither, so
// the labels then open nothing.
bool ShortCutMatches(const MainSettingsState& settings, bool doubleClick) {
    const std::int16_t action = settings.IniData.ShortCutAction;
    return doubleClick ? action == 0 : action == -1;
}

ResultLabels::ResultLabels(WindowContext& ctx, MeasurementDialogCommands& dialogs, WindowMenuCommands& commands,
                           MenuSwitches& menus, ViewCommands& view)
    : ctx_(ctx), dialogs_(dialogs), commands_(commands), menus_(menus), view_(view) {}

// Runs the measurement command of the chosen tab, or moves the tab back when that measurement is
// not available. Nothing happens while the window is busy or before Connect has set the tabs.
void ResultLabels::TabManualResult_Click() {
    if (ctx_.State.Busy() || tabCorrecting_ || !tabs_) return;
    // Setting the tab index below raises currentChanged, which calls this method again; the flag
    // makes that inner call return at once. It stays set while a command runs, so tab changes made
    // by the command start no second one.
    tabCorrecting_ = true;
    const int tab = tabs_->currentIndex();
    const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
    const bool spliceOff = !menus_.SpliceEnabled();
    const bool lossOff = !menus_.LossEnabled();
    if (mode == model::StepEditEvents) {
        // While events are edited the first tab stays in front, and no command runs.
        tabs_->setCurrentIndex(0);
    } else if (spliceOff && lossOff) {
        // Neither measurement is available: the tab stays as chosen.
    } else if (tab == 0 && spliceOff) {
        // With splice off and loss on, choosing tab 0 shows tab 1 but does not start the loss
        // command, since the inner call returns early.
        tabs_->setCurrentIndex(1);
    } else if (tab == 1 && lossOff) {
        tabs_->setCurrentIndex(0);
    } else if (tab == 0) {
        dialogs_.Menu_SpliceReturnLoss();
    } else if (tab == 1) {
        dialogs_.Menu_LossTORL();
    }
    tabCorrecting_ = false;
}

// Call this once, after the panels have built their controls: each call adds further filters and
// connections, so a second one would run the commands twice.
void ResultLabels::Connect(MarkerResultPanel& r, ParameterPanel& parameters) {
    QObject* const parent = &ctx_.Window;
    tabs_ = r.TabManualResult;
    auto* tabInput = new TabInput(parent);
    r.TabManualResult->tabBar()->installEventFilter(tabInput);
    QObject::connect(r.TabManualResult, &QTabWidget::currentChanged, parent, [this, tabInput](int) {
        // A tab change made by the program, with no press or key under way, runs no command.
        if (tabInput->User || tabCorrecting_) TabManualResult_Click();
    });

    // The measurement popup from the result labels.
    const view::TraceView& tv = *ctx_.Trace;
    // Only a right release is handled, so left clicks on the result labels do nothing here.
    const LabelMouse::Handlers popup{[this] { view_.ShowPopupMenu(); }, nullptr, nullptr};
    std::array<QWidget*, 2> singles{r.TRLossUnit, r.TRLResultData};
    Watch(parent, singles, popup);
    Watch(parent, r.LossResultData, popup);
    Watch(parent, r.LossResultTitle, popup);
    Watch(parent, r.LossUnit, popup);
    Watch(parent, r.SpliceResultData, popup);
    Watch(parent, r.SpliceResultTitle, popup);
    Watch(parent, r.SpliceUnit, popup);
    Watch(parent, r.TRLResultTitle, popup);
    ctx_.Trace->WatchLabels(view::WatchedLabels::ZoomComments, [&] { return new LabelMouse(popup, parent); });
    QObject::connect(&tv, &view::TraceView::EventGridMouseUp, parent, [this](view::EventGrid grid, Qt::MouseButton b) {
        if (grid == view::EventGrid::ZoomResult && b == Qt::RightButton) view_.ShowPopupMenu();
    });

    // Labels that open a dialog by a click or a double click.
    auto opener = [this](std::function<bool()> allowed, std::function<void()> command) {
        // Both handlers are filled, and the setting read at the time of the click decides which
        // one acts. With action 0 a double click fails the test at its first release and runs the
        // command at DblClick; with -1 it runs at the first release and DblClick fails. Either way
        // the command runs once. The allowed test is also made at each click, so it follows the
        // current state.
        return LabelMouse::Handlers{nullptr,
                                    [this, allowed, command] {
                                        if (allowed() && ShortCutMatches(ctx_.Settings, false)) command();
                                    },
                                    [this, allowed, command] {
                                        if (allowed() && ShortCutMatches(ctx_.Settings, true)) command();
                                    }};
    };
    const auto measPara =
        opener([this] { return ctx_.Ws.SelState.WaveCount != 0; }, [this] { dialogs_.Menu_MeasParameter(); });
    std::array<QLabel*, 3> iorLabels = parameters.IorLabels();
    Watch(parent, iorLabels, measPara);
    const LabelMouse::Handlers fiberEnd = opener([] { return true; }, [this] { commands_.Menu_FiberEnd(); });
    ctx_.Trace->WatchLabels(view::WatchedLabels::FiberEndScale, [&] { return new LabelMouse(fiberEnd, parent); });
    std::array<QLabel*, 3> titleLabels = parameters.TitleLine();
    Watch(parent, titleLabels, opener([this] { return menus_.TitleEnabled(); }, [this] { commands_.Menu_Title(); }));

    // The command is a toggle, so it may run only when the record still has the method the user is
    // leaving. A click on a 2PA button acts only while LossMethod is 0 and one on an LSA button
    // only while it is 1; otherwise the click changes nothing.
    auto lossMethodIs = [this](std::int16_t method) {
        return [this, method] {
            if (ctx_.Ws.CurWaveRec().LossMethod == method) dialogs_.ToggleLsa2Pa();
        };
    };
    // The clicked signal comes from the user and not from setChecked, so showing the stored method
    // on the buttons does not toggle it.
    QObject::connect(r.OptLoss2PA, &QRadioButton::clicked, parent, lossMethodIs(0));
    QObject::connect(r.OptSplice2PA, &QRadioButton::clicked, parent, lossMethodIs(0));
    QObject::connect(r.OptLossLSA, &QRadioButton::clicked, parent, lossMethodIs(1));
    QObject::connect(r.OptSpliceLSA, &QRadioButton::clicked, parent, lossMethodIs(1));
}

}  // namespace mainwindow
