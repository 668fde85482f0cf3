// Connects the waveform picture, the position bars, the spin buttons, the
// trace tabs, the manual result tabs and the result and parameter labels of
// the main window to their handlers.
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "model/workspace.h"
#include "mainwindow/main_form.h"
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
    bool afterDouble_ = false;
};

// Marks a change of the result tab as the user's own: only a press or a key
// on the tab bar lets the tab change run its command.
class TabInput : public QObject {
public:
    explicit TabInput(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) User = true;
        const bool r = QObject::eventFilter(watched, e);
        if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease) User = false;
        return r;
    }
    bool User = false;
};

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

template <typename C>
void Watch(QObject* parent, C& controls, const LabelMouse::Handlers& h) {
    for (auto* w : controls)
        if (w) w->installEventFilter(new LabelMouse(h, parent));
}

}  // namespace

PointerController::PointerController(MainForm& form) : form_(form) {}

void PointerController::ConnectPointerControls() {
    // The waveform: the lines on it let the mouse through to the picture.
    const view::TraceView& tv = *form_.Trace;
    const view::ScaleShiftPanel& scale = *tv.ScaleShift;
    PictureBox* const Wave = tv.Wave;
    Wave->setMouseTracking(true);
    Wave->setFocusPolicy(Qt::ClickFocus);
    for (QFrame* line : tv.MarkerLine) line->setAttribute(Qt::WA_TransparentForMouseEvents);
    tv.ZeroLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    tv.HoriOffLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(
        Wave, &PictureBox::MouseDown, &form_,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseDown(b, m, p.x(), p.y()); });
    QObject::connect(
        Wave, &PictureBox::MouseMove, &form_,
        [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) { Wave_MouseMove(b, m, p.x(), p.y()); });
    QObject::connect(Wave, &PictureBox::MouseUp, &form_, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
        Wave_MouseUp(b, m, p.x(), p.y());
    });
    Wave->installEventFilter(new FocusWatch([this] { Wave_LostFocus(); }, &form_));

    // The thumbs of the position bars follow the left button only, along
    // their bar's axis.
    using Move = void (PointerController::*)(int);
    const auto followLeft = [this](PictureBox* thumb, bool vertical, Move down, Move move,
                                   void (PointerController::*up)()) {
        const auto along = [vertical](QPoint p) { return vertical ? p.y() : p.x(); };
        QObject::connect(thumb, &PictureBox::MouseDown, &form_,
                         [this, down, along](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
                             if (b == Qt::LeftButton) (this->*down)(along(p));
                         });
        QObject::connect(thumb, &PictureBox::MouseMove, &form_,
                         [this, move, along](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) {
                             if (b == Qt::LeftButton) (this->*move)(along(p));
                         });
        QObject::connect(thumb, &PictureBox::MouseUp, &form_,
                         [this, up](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                             if (b == Qt::LeftButton) (this->*up)();
                         });
    };
    followLeft(tv.HBarMove, false, &PointerController::HBarMove_MouseDown, &PointerController::HBarMove_MouseMove,
               &PointerController::HBarMove_MouseUp);
    followLeft(tv.VBarMove, true, &PointerController::VBarMove_MouseDown, &PointerController::VBarMove_MouseMove,
               &PointerController::VBarMove_MouseUp);

    QObject::connect(scale.HSpin, &platform::SpinButton::SpinDown, &form_, [this] { HSpin_Step(-1); });
    QObject::connect(scale.HSpin, &platform::SpinButton::SpinUp, &form_, [this] { HSpin_Step(1); });
    QObject::connect(scale.VSpinA, &platform::SpinButton::SpinDown, &form_, [this] { VSpinA_Step(-1); });
    QObject::connect(scale.VSpinA, &platform::SpinButton::SpinUp, &form_, [this] { VSpinA_Step(1); });
    QObject::connect(scale.VSpinOff, &platform::SpinButton::SpinDown, &form_, [this] { VSpinOff_Step(-1); });
    QObject::connect(scale.VSpinOff, &platform::SpinButton::SpinUp, &form_, [this] { VSpinOff_Step(1); });
    for (int i = 0; i < 3; ++i) {
        platform::SpinButton* spin = form_.MarkerMoves->MarkerMove[i];
        QObject::connect(spin, &platform::SpinButton::SpinDown, &form_, [this, i] { MarkerMove_Step(i, -1); });
        QObject::connect(spin, &platform::SpinButton::SpinUp, &form_, [this, i] { MarkerMove_Step(i, 1); });
    }

    for (int i = 0; i < 8; ++i)
        QObject::connect(form_.SSTabWave[i], &platform::Panel3D::MouseDown, &form_,
                         [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { SSTabWave_MouseDown(i, b); });

    MarkerResultPanel& r = *form_.MarkerResults;
    auto* tabInput = new TabInput(&form_);
    r.TabManualResult->tabBar()->installEventFilter(tabInput);
    QObject::connect(r.TabManualResult, &QTabWidget::currentChanged, &form_, [this, tabInput](int) {
        if (tabInput->User || TabCorrecting) TabManualResult_Click();
    });

    // The measurement popup from the result labels.
    const LabelMouse::Handlers popup{[this] { form_.ShowPopupMenu(); }, nullptr, nullptr};
    std::array<QWidget*, 2> singles{r.TRLossUnit, r.TRLResultData};
    Watch(&form_, singles, popup);
    Watch(&form_, r.LossResultData, popup);
    Watch(&form_, r.LossResultTitle, popup);
    Watch(&form_, r.LossUnit, popup);
    Watch(&form_, r.SpliceResultData, popup);
    Watch(&form_, r.SpliceResultTitle, popup);
    Watch(&form_, r.SpliceUnit, popup);
    Watch(&form_, r.TRLResultTitle, popup);
    Watch(&form_, tv.Grids->ZoomCmtLabel, popup);
    QObject::connect(tv.Grids->ZoomResult, &platform::FlexGrid::MouseUp, &form_,
                     [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                         if (b == Qt::RightButton) form_.ShowPopupMenu();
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
    const auto measPara =
        opener([this] { return form_.Ws.SelState.WaveCount != 0; }, [this] { form_.Meas.Menu_MeasParameter(); });
    std::array<QLabel*, 3> iorLabels = form_.Parameters->IorLabels();
    Watch(&form_, iorLabels, measPara);
    std::array<QWidget*, 2> fiberEndLabels{scale.ScaleLabel[5], scale.ScaleTitleLabel[5]};
    Watch(&form_, fiberEndLabels, opener([] { return true; }, [this] { form_.Menus.Menu_FiberEnd(); }));
    std::array<QLabel*, 3> titleLabels = form_.Parameters->TitleLine();
    Watch(&form_, titleLabels,
          opener([this] { return form_.MenuParaItem[2]->isEnabled(); }, [this] { form_.Menus.Menu_Title(); }));

    auto lossMethodIs = [this](std::int16_t method) {
        return [this, method] {
            if (form_.Ws.CurWaveRec().LossMethod == method) form_.ToggleLsa2Pa();
        };
    };
    QObject::connect(r.OptLoss2PA, &QRadioButton::clicked, &form_, lossMethodIs(0));
    QObject::connect(r.OptSplice2PA, &QRadioButton::clicked, &form_, lossMethodIs(0));
    QObject::connect(r.OptLossLSA, &QRadioButton::clicked, &form_, lossMethodIs(1));
    QObject::connect(r.OptSpliceLSA, &QRadioButton::clicked, &form_, lossMethodIs(1));

    // The marker-position labels select their marker.
    auto selector = [this](int i, int count) {
        return LabelMouse::Handlers{nullptr, [this, i, count] { SelectMarker(i, count); }, nullptr};
    };
    for (int count : {6, 2}) {
        const MarkerResultPanel::PositionRows rows = r.Rows(count);
        for (std::size_t i = 0; i < rows.Titles.size(); ++i)
            rows.Titles[i]->installEventFilter(new LabelMouse(selector(static_cast<int>(i), count), &form_));
        for (std::size_t i = 0; i < rows.Values.size(); ++i) {
            rows.Units[i]->installEventFilter(new LabelMouse(selector(static_cast<int>(i), count), &form_));
            rows.Values[i]->installEventFilter(new LabelMouse(selector(static_cast<int>(i), count), &form_));
        }
    }
}

}  // namespace mainwindow
