// The dispersion views' panels driven through the dispersion link, placed
// into hosts of a plain widget, with recording roles in place of the main
// window.
#include "dispersion/dispersion_panels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <memory>

#include "model/workspace.h"
#include "ui/window_look.h"
#include "libs/cdcalc/cdcalc.h"
#include "dispersion/tests/recording_window.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/widgets/picture_box.h"
#include "dispersion/tests/panel_window.h"
#include "testsupport/qt_app.h"

namespace {

using mainwindow::MenuModel;

// SetUp places the views but does not call Load, SetCaptions or SetMenuState. A test calls what it
// needs, so the first one sees the controls just as Place leaves them.
class DispersionPanelsTest : public ::testing::Test, public testing_dispersion::PanelWindow {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is created, so this must stay
        // ahead of Place.
        testing_qt::EnsureApplication();
        ws.LangOffset = 20000;
        Place(link);
    }

    // The search goes through all levels below window and gives null when no widget has both the
    // name and the type. The default type finds a control whatever its widget class.
    template <typename T = QWidget>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // link is built from ws and roles and keeps working with them, so both are declared first and
    // destroyed last.
    model::Workspace ws;
    testing_dispersion::RecordingWindow roles;
    dispersion::DispersionPanels link = roles.Panels(ws);
};

// The controls of the views stand hidden in their hosts until a layout or
// the menu state shows them.
TEST_F(DispersionPanelsTest, ViewsAreBuiltHiddenIntoTheirHosts) {
    const struct {
        const char* Name;
        QWidget* Host;
    } controls[] = {
        {"FrmFiberEnd", hosts.FiberEnd},      {"CmdCD(2)", hosts.GraphCommands}, {"LblWdmFileName", hosts.FileName},
        {"CboAproxFormula", hosts.Selectors}, {"FrmGraph", hosts.Graph},         {"FrmCDResult", hosts.Result},
        {"FrmScale", hosts.ScaleUnit},        {"FrmCDUnit", hosts.ScaleUnit},    {"CmdBackToOTDR", hosts.Back},
    };
    for (const auto& c : controls) {
        QWidget* w = Find(c.Name);
        // The assert ends the test on a missing control, before the lines below use the pointer.
        ASSERT_NE(w, nullptr) << c.Name;
        EXPECT_EQ(w->parentWidget(), c.Host) << c.Name;
        // isHidden asks for the control's own state. isVisible would also be false just because a
        // parent is not on screen, and would prove nothing here.
        EXPECT_TRUE(w->isHidden()) << c.Name;
    }
    // Geometry is relative to the parent, so equality with the host's rect means that the frame
    // starts at 0,0 and fills the host.
    EXPECT_EQ(Find("FrmGraph")->geometry(), hosts.Graph->rect());
    EXPECT_EQ(Find("HscGraph")->parentWidget(), Find("FrmGraph"));
    EXPECT_EQ(Find("LblCDResult(5)")->parentWidget(), Find("FrmCDResult"));
    EXPECT_EQ(Find("SpnScale(1)")->parentWidget(), Find("FrmScale"));
    // The graph is drawn on screen until a copy redirects it.
    EXPECT_EQ(link.State.CDTargetPic, &Find<platform::PictureBox>("PicGraph")->OwnImage());
    // The commands keep their designed spacing inside the host.
    EXPECT_EQ(Find("CmdCD(1)")->y() - Find("CmdCD(0)")->y(), 28);
}

TEST_F(DispersionPanelsTest, MenuStateShowsAndHidesTheViewsAndTheScaleFrames) {
    MenuModel shown;
    // The two flags act on different controls: the first on the views, the second on FrmScale.
    // Neither brings up FrmCDUnit.
    shown.Panels[mainwindow::PnlDispersion] = true;
    shown.Panels[mainwindow::PnlFrmScale] = true;
    link.SetMenuState(shown);
    for (const char* name : {"FrmFiberEnd", "CmdCD(0)", "LblCDfilename", "CboRefWavelength", "FrmGraph", "FrmCDResult",
                             "CmdBackToOTDR", "FrmScale"})
        EXPECT_FALSE(Find(name)->isHidden()) << name;
    EXPECT_TRUE(Find("FrmCDUnit")->isHidden()) << "left as it was";

    MenuModel hidden;
    hidden.Panels[mainwindow::PnlDispersion] = false;
    hidden.Panels[mainwindow::PnlFrmScale] = false;
    link.SetMenuState(hidden);
    for (const char* name : {"FrmFiberEnd", "LblWdmFileName", "LblAproxFomula", "FrmGraph", "FrmScale"})
        EXPECT_TRUE(Find(name)->isHidden()) << name;
}

TEST_F(DispersionPanelsTest, CaptionsAndTheAxisCaptionCentredUnderTheScrollBar) {
    link.SetCaptions();
    auto* caption = Find<QLabel>("LblCDGraphCaptionH");
    EXPECT_EQ(caption->text(), QStringLiteral("Wavelength[nm]"));
    const auto* bar = Find<QScrollBar>("HscGraph");
    // One pixel of difference is allowed because the halves are integer divisions: a width of 101
    // gives 50, not 50.5.
    EXPECT_LE(std::abs(caption->x() + caption->width() / 2 - (bar->x() + bar->width() / 2)), 1);
    EXPECT_EQ(Find<QPushButton>("CmdCD(1)")->text(), QStringLiteral("Dispersion"));
    EXPECT_EQ(Find<QGroupBox>("FrmFiberEnd")->title(), QStringLiteral("Fiber End"));

    // The axis captions take the dialog font's size in a face of their own.
    ui::WindowLook look;
    // The made-up family name cannot be confused with the serif face, so the checks show which of
    // the two a caption received. Size and bold must come from here in either case.
    look.DlgFont = QFont(QStringLiteral("Dialog Face"), 11);
    look.DlgFont.setBold(true);
    link.SetControlFonts(look);
    const QFont vertical = Find("PicCDGraphCaptionV")->font();
    EXPECT_EQ(vertical.family(), QString::fromLatin1(platform::kFaceSerif));
    EXPECT_DOUBLE_EQ(vertical.pointSizeF(), 11.0);
    EXPECT_TRUE(vertical.bold());
    EXPECT_EQ(caption->font(), vertical);
    // The language is read when SetControlFonts runs, so the second call is needed for the change
    // to reach the caption, which then takes the dialog's own family.
    ws.LangOffset = platform::kLangJapanese;
    link.SetControlFonts(look);
    EXPECT_EQ(caption->font().family(), QStringLiteral("Dialog Face"));
}

TEST_F(DispersionPanelsTest, LoadRegistersTheStateAndAnOpenResetsTheUnit) {
    link.Load();
    // These checks compare addresses, not contents: cdcalc works directly on link.State, so the
    // buffer and the flag must stay where they are while they are registered.
    EXPECT_EQ(cdcalc::RegisteredGraphData(), link.State.CDGraphDataPos.data());
    EXPECT_EQ(cdcalc::RegisteredUnitFlag(), &link.State.CDUnitFlag);
    EXPECT_EQ(link.State.CDGraphDataPos.size(), static_cast<std::size_t>(cdcalc::kGraphDataPoints));
    EXPECT_DOUBLE_EQ(link.State.CustomEndFreq, 192.1);
    EXPECT_EQ(link.State.CustomFreqSpacing, 100);
    auto* marker = Find<QLabel>("lvlCDwavemarker");
    // Without this setting Qt would not paint the label's Window colour, and whatever lies beneath
    // would show through.
    EXPECT_TRUE(marker->autoFillBackground());
    EXPECT_EQ(marker->palette().color(QPalette::Window), QColor(Qt::white));

    // A value other than zero is set first, so that the zero afterwards can come from the reset
    // alone.
    link.State.CDUnitFlag = 1;
    link.ResetCDUnit();
    EXPECT_EQ(link.State.CDUnitFlag, 0);
}

TEST_F(DispersionPanelsTest, MouseOverTheGraphFrameGoesToTheMainWindow) {
    QWidget* frame = Find("FrmGraph");
    // Qt reports moves without a pressed button just to widgets that track the mouse. The event
    // below is sent directly and would arrive regardless, so the setting needs a check of its own.
    EXPECT_TRUE(frame->hasMouseTracking());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), frame->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    // Comparing the whole list also shows that nothing else was called on the main window, neither
    // during SetUp nor by the move.
    EXPECT_EQ(roles.Calls, QStringList({"FrmGraph_MouseMove"}));
}

}  // namespace
