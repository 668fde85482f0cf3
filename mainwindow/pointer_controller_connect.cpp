// Connects the waveform picture, the position bars, the spin buttons, the
// trace tabs, the manual result tabs and the result and parameter labels of
// the main window to their handlers.
#include <QMainWindow>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "model/workspace.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/pointer_controller.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

namespace {

// Turns a control's mouse events into the calls of one handler: a right
// release, a click (left press and release) and a double click.
class LabelMouse : public QObject {
public:
    // An empty member means the event is ignored, so a caller fills in just the actions its
    // control needs. The order counts, because the handlers below are built by position: right
    // release, click, double click.
    struct Handlers {
        std::function<void()> RightUp;
        std::function<void()> Click;
        std::function<void()> DblClick;
    };
    LabelMouse(Handlers h, QObject* parent) : QObject(parent), h_(std::move(h)) {}
    // Works on the watched control's events before the control gets them and hands back the base
    // result, which is false, so the control still does its own processing. Qt delivers a double
    // click as press, release, double click, release: the first release runs Click, the double
    // click runs DblClick, and the last release is swallowed.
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
                // Set even when there is no DblClick handler, since the closing release arrives in
                // either case and would otherwise count as a second click.
                afterDouble_ = true;
                if (h_.DblClick) h_.DblClick();
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    Handlers h_;
    // Belongs to one watched control. Sharing a filter between controls would let a double click
    // on one swallow a click on another.
    bool afterDouble_ = false;
};

// Marks a change of the result tab as the user's own: only a press or a key
// on the tab bar lets the tab change run its command.
class TabInput : public QObject {
public:
    explicit TabInput(QObject* parent) : QObject(parent) {}
    // The flag goes up before the tab bar handles the press or key, so a currentChanged signal
    // emitted during that handling finds User true. It drops at the release, so a later
    // setCurrentIndex from code finds it false.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) User = true;
        const bool r = QObject::eventFilter(watched, e);
        if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease) User = false;
        return r;
    }
    // Read by the currentChanged handler in ConnectPointerControls at the moment the signal
    // arrives.
    bool User = false;
};

// Reports the loss of keyboard focus of the watched widget to a callback. The event itself passes
// on unchanged.
class FocusWatch : public QObject {
public:
    FocusWatch(std::function<void()> lost, QObject* parent) : QObject(parent), lost_(std::move(lost)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && lost_) lost_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> lost_;
};

// Gives each control a LabelMouse of its own, because the filter keeps double-click state. Null
// entries are skipped, so a control array may have gaps. The parent owns the filters and deletes
// them with itself.
template <typename C>
void Watch(QObject* parent, C& controls, const LabelMouse::Handlers& h) {
    for (auto* w : controls)
        if (w) w->installEventFilter(new LabelMouse(h, parent));
}

}  // namespace

PointerController::PointerController(WindowParts& parts, WindowDisplay& window, MeasurementCommands& meas,
                                     MenuCommands& menus)
    : parts_(parts), window_(window), meas_(meas), menus_(menus) {}

// Run this once, after the widgets behind parts_ exist: it dereferences them directly, and a
// second run would add a second set of connections and filters, so each action would happen twice.
// The window is the context of the connections, so they end with it. The lambdas hold a bare this,
// so the controller must stay alive as long as the widgets can send events.
void PointerController::ConnectPointerControls() {
    // The waveform: the lines on it let the mouse through to the picture.
    const view::TraceView& tv = *parts_.Trace;
    const view::ScaleShiftPanel& scale = *tv.ScaleShift;
    platform::PictureBox* const Wave = tv.Wave;
    // Without tracking, Qt sends moves only while a button is down, and the position readout of
    // Wave_MouseMove would stand still between drags.
    Wave->setMouseTracking(true);
    // A click has to give the picture the focus, or there would be no later FocusOut for the
    // FocusWatch below to report.
    Wave->setFocusPolicy(Qt::ClickFocus);
    // Wave_MouseDown tests the pointer against the geometry of the marker lines itself, in picture
    // coordinates. A line that took the press would keep it from getting there.
    for (QFrame* line : tv.MarkerLine) line->setAttribute(Qt::WA_TransparentForMouseEvents);
    tv.ZeroLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    tv.HoriOffLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(
        Wave, &platform::PictureBox::MouseDown, &parts_.Window,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseDown(b, m, p.x(), p.y()); });
    QObject::connect(
        Wave, &platform::PictureBox::MouseMove, &parts_.Window,
        [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseMove(b, m, p.x(), p.y()); });
    QObject::connect(
        Wave, &platform::PictureBox::MouseUp, &parts_.Window,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseUp(b, m, p.x(), p.y()); });
    // Losing the focus in the middle of a drag clears the drag flag, so later moves no longer
    // shift a marker.
    Wave->installEventFilter(new FocusWatch([this] { Wave_LostFocus(); }, &parts_.Window));

    // The thumbs of the position bars follow the left button only, along
    // their bar's axis.
    using Move = void (PointerController::*)(int);
    // Wires one thumb to its three handlers. The member pointers and the axis choice are captured
    // by value, because the lambdas outlive this call and the helper itself.
    const auto followLeft = [this](platform::PictureBox* thumb, bool vertical, Move down, Move move,
                                   void (PointerController::*up)()) {
        const auto along = [vertical](QPoint p) { return vertical ? p.y() : p.x(); };
        QObject::connect(thumb, &platform::PictureBox::MouseDown, &parts_.Window,
                         [this, down, along](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
                             if (b == Qt::LeftButton) (this->*down)(along(p));
                         });
        QObject::connect(thumb, &platform::PictureBox::MouseMove, &parts_.Window,
                         [this, move, along](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) {
                             // Here b is the set of buttons held, and it must equal the left
                             // button exactly: pressing a second button pauses the drag until it
                             // is let go.
                             if (b == Qt::LeftButton) (this->*move)(along(p));
                         });
        QObject::connect(thumb, &platform::PictureBox::MouseUp, &parts_.Window,
                         [this, up](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                             if (b == Qt::LeftButton) (this->*up)();
                         });
    };
    followLeft(tv.HBarMove, false, &PointerController::HBarMove_MouseDown, &PointerController::HBarMove_MouseMove,
               &PointerController::HBarMove_MouseUp);
    followLeft(tv.VBarMove, true, &PointerController::VBarMove_MouseDown, &PointerController::VBarMove_MouseMove,
               &PointerController::VBarMove_MouseUp);

    // For all the spin buttons SpinDown passes -1 and SpinUp passes 1. The handlers test only the
    // sign and work out the step size themselves.
    QObject::connect(scale.HSpin, &platform::SpinButton::SpinDown, &parts_.Window, [this] { HSpin_Step(-1); });
    QObject::connect(scale.HSpin, &platform::SpinButton::SpinUp, &parts_.Window, [this] { HSpin_Step(1); });
    QObject::connect(scale.VSpinA, &platform::SpinButton::SpinDown, &parts_.Window, [this] { VSpinA_Step(-1); });
    QObject::connect(scale.VSpinA, &platform::SpinButton::SpinUp, &parts_.Window, [this] { VSpinA_Step(1); });
    QObject::connect(scale.VSpinOff, &platform::SpinButton::SpinDown, &parts_.Window, [this] { VSpinOff_Step(-1); });
    QObject::connect(scale.VSpinOff, &platform::SpinButton::SpinUp, &parts_.Window, [this] { VSpinOff_Step(1); });
    // The index says which of the three spin buttons was used. MarkerMove_Step takes from it which
    // direction gets the fivefold step, so the order of the array matters.
    for (int i = 0; i < 3; ++i) {
        platform::SpinButton* spin = parts_.MarkerMoves->MarkerMove[i];
        QObject::connect(spin, &platform::SpinButton::SpinDown, &parts_.Window, [this, i] { MarkerMove_Step(i, -1); });
        QObject::connect(spin, &platform::SpinButton::SpinUp, &parts_.Window, [this, i] { MarkerMove_Step(i, 1); });
    }

    // The button is passed on because the two do different things: left switches the trace, right
    // opens the file popup of the tab.
    for (int i = 0; i < 8; ++i)
        QObject::connect(parts_.SSTabWave[i], &platform::Panel3D::MouseDown, &parts_.Window,
                         [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { SSTabWave_MouseDown(i, b); });

    MarkerResultPanel& r = *parts_.MarkerResults;
    auto* tabInput = new TabInput(&parts_.Window);
    // The filter sits on the tab bar and not on the tab widget, because the bar is the child that
    // receives the mouse and key events.
    r.TabManualResult->tabBar()->installEventFilter(tabInput);
    // A tab change made by code while no press or key is being handled must not start a
    // measurement, so the flag of the filter is checked first.
    QObject::connect(r.TabManualResult, &QTabWidget::currentChanged, &parts_.Window, [this, tabInput](int) {
        if (tabInput->User || TabCorrecting) TabManualResult_Click();
    });

    // The measurement popup from the result labels.
    const LabelMouse::Handlers popup{[this] { meas_.ShowPopupMenu(); }, nullptr, nullptr};
    std::array<QWidget*, 2> singles{r.TRLossUnit, r.TRLResultData};
    // The two single controls are put in an array of QWidget pointers just so that Watch can loop
    // over them as it does over the label arrays.
    Watch(&parts_.Window, singles, popup);
    Watch(&parts_.Window, r.LossResultData, popup);
    Watch(&parts_.Window, r.LossResultTitle, popup);
    Watch(&parts_.Window, r.LossUnit, popup);
    Watch(&parts_.Window, r.SpliceResultData, popup);
    Watch(&parts_.Window, r.SpliceResultTitle, popup);
    Watch(&parts_.Window, r.SpliceUnit, popup);
    Watch(&parts_.Window, r.TRLResultTitle, popup);
    Watch(&parts_.Window, tv.Grids->ZoomCmtLabel, popup);
    // The grid has a MouseUp signal of its own, so it needs no event filter, but the button has to
    // be tested here.
    QObject::connect(tv.Grids->ZoomResult, &platform::FlexGrid::MouseUp, &parts_.Window,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                         if (b == Qt::RightButton) meas_.ShowPopupMenu();
                     });

    // Labels that open a dialog by a click or a double click.
    auto opener = [this](std::function<bool()> allowed, std::function<void()> command) {
        return LabelMouse::Handlers{nullptr,
                                    [this, allowed, command] {
                                        if (allowed() && ShortCutMatches(false)) command();
                                    },
                                    [this, allowed, command] {
                                        if (allowed() && ShortCutMatches(true)) command();
                                    }};
    };
    // The parameter dialog needs at least one loaded trace.
    const auto measPara =
        opener([this] { return parts_.Ws.SelState.WaveCount != 0; }, [this] { meas_.Menu_MeasParameter(); });
    std::array<QLabel*, 3> iorLabels = parts_.Parameters->IorLabels();
    Watch(&parts_.Window, iorLabels, measPara);
    std::array<QWidget*, 2> fiberEndLabels{scale.ScaleLabel[5], scale.ScaleTitleLabel[5]};
    Watch(&parts_.Window, fiberEndLabels, opener([] { return true; }, [this] { menus_.Menu_FiberEnd(); }));
    // The title labels follow the enabled state of their menu item, so the label cannot open the
    // dialog while the menu entry is greyed out.
    std::array<QLabel*, 3> titleLabels = parts_.Parameters->TitleLine();
    Watch(&parts_.Window, titleLabels,
          opener([this] { return parts_.MenuItems.MenuParaItem[2]->isEnabled(); }, [this] { menus_.Menu_Title(); }));

    // ToggleLsa2Pa flips between two methods, so it may run only when the chosen button differs
    // from the current one. The argument is the method to leave: with LossMethod 0, a click on a
    // 2PA button toggles and a click on an LSA button does nothing. With 1 it is the other way
    // round.
    auto lossMethodIs = [this](std::int16_t method) {
        return [this, method] {
            if (parts_.Ws.CurWaveRec().LossMethod == method) meas_.ToggleLsa2Pa();
        };
    };
    // The clicked signal is used because setChecked does not emit it. Setting the buttons from
    // code to show the current method therefore toggles nothing.
    QObject::connect(r.OptLoss2PA, &QRadioButton::clicked, &parts_.Window, lossMethodIs(0));
    QObject::connect(r.OptSplice2PA, &QRadioButton::clicked, &parts_.Window, lossMethodIs(0));
    QObject::connect(r.OptLossLSA, &QRadioButton::clicked, &parts_.Window, lossMethodIs(1));
    QObject::connect(r.OptSpliceLSA, &QRadioButton::clicked, &parts_.Window, lossMethodIs(1));

    // The marker-position labels select their marker.
    auto selector = [this](int i, int count) {
        return LabelMouse::Handlers{nullptr, [this, i, count] { SelectMarker(i, count); }, nullptr};
    };
    // There are two sets of rows, one for six markers and one for two, and both are wired once
    // here. SelectMarker ignores the clicks when the measurement state has no markers to choose.
    for (int count : {6, 2}) {
        const MarkerResultPanel::PositionRows rows = r.Rows(count);
        for (std::size_t i = 0; i < rows.Titles.size(); ++i)
            rows.Titles[i]->installEventFilter(new LabelMouse(selector(static_cast<int>(i), count), &parts_.Window));
        // Units is indexed by the size of Values, so it must have at least as many entries. Titles
        // has a loop of its own and may differ in length.
        for (std::size_t i = 0; i < rows.Values.size(); ++i) {
            rows.Units[i]->installEventFilter(new LabelMouse(selector(static_cast<int>(i), count), &parts_.Window));
            rows.Values[i]->installEventFilter(new LabelMouse(selector(static_cast<int>(i), count), &parts_.Window));
        }
    }
}

}  // namespace mainwindow
