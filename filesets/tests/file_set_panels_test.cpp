// The multi-fibre panels driven through the file sets' link, placed into
// hosts of a plain widget, with recording stand-ins of the main window's roles.
#include "filesets/file_set_panels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <memory>

#include "model/units.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "mainwindow/core/settings.h"
#include "testsupport/recording_multi_fiber_view.h"
#include "testsupport/recording_window_roles.h"
#include "testsupport/qt_app.h"

namespace {

using mainwindow::LayoutModel;
using mainwindow::LossPanelLayout;

// Every recorder appends to the one calls list, so a test can check which roles were asked, in
// what order, and that nothing else was. The tests reach the panels by object name, as the link
// hands out only a few of them.
class FileSetPanelsTest : public ::testing::Test {
protected:
    // The application comes first because Qt allows no widget without one. The units are set up
    // before the panels are placed, and placing comes last, so each test starts with filled hosts.
    void SetUp() override {
        testing_qt::EnsureApplication();
        ws.LangOffset = 20000;
        model::SetUnitFormat(ws);
        window = std::make_unique<QWidget>();
        window->resize(800, 500);
        hosts.LossResult = Host(8, 316, 345, 118);
        hosts.Results = Host(368, 320, 161, 113);
        hosts.EventItem = Host(528, 320, 103, 113);
        link.PlacePanels(hosts);
    }

    // The window owns the host through Qt's parent link, so the bare pointers kept in hosts stay
    // valid as long as the window lives.
    QWidget* Host(int x, int y, int w, int h) {
        auto* host = new QWidget(window.get());
        host->setGeometry(x, y, w, h);
        return host;
    }
    // Searches the whole tree below the window, and both the name and the type must match;
    // otherwise the result is null. Callers that use the result at once rely on the name being
    // there.
    template <typename T = QLabel>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Sends a release with no press before it. sendEvent delivers before it returns and does not
    // take the event over, so the event can live on the stack and calls is already filled when the
    // caller looks.
    static void Release(QWidget* w, Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }

    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // Must stand before the recorders, which are built on it. The link stands last for the same
    // reason, and so is destroyed before the window that holds its panels.
    QStringList calls;
    testsupport::RecordingTraceDisplay display{calls};
    testsupport::RecordingDialogHost dialogs{calls};
    testsupport::RecordingMultiFiberView multiView{calls};
    std::unique_ptr<QWidget> window;
    mainwindow::MultiFiberHosts hosts;
    ui::WindowLook look;
    filesets::FileSetPanels link{ws, settings, look, display, dialogs, multiView};
};

TEST_F(FileSetPanelsTest, PanelsFillTheirHostsUnderTheirNames) {
    auto* loss = Find<QGroupBox>("LossResult100");
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->parentWidget(), hosts.LossResult);
    // geometry() is relative to the parent, so filling the host means (0, 0, 345, 118) here, not
    // the host's own place at (8, 316).
    EXPECT_EQ(loss->geometry(), hosts.LossResult->rect());
    EXPECT_EQ(Find<QGroupBox>("FrmResult")->parentWidget(), hosts.Results);
    EXPECT_EQ(Find<QLabel>("AutoResultData(8)")->parentWidget(), Find<QGroupBox>("FrmResult"));
    EXPECT_EQ(Find<QGroupBox>("EventItem")->parentWidget(), hosts.EventItem);
    for (const char* name : {"Loss(7)", "FLoss(4)", "L1(2)", "Lsa2Pa100", "limit(2)"})
        EXPECT_EQ(Find(name)->parentWidget(), loss) << name;
    EXPECT_EQ(Find<QRadioButton>("OptItem(3)"), nullptr);

    // A second placement keeps the panels there are.
    link.PlacePanels(hosts);
    // Counts with findChildren because findChild returns a single match and would hide a
    // duplicate.
    EXPECT_EQ(window->findChildren<QGroupBox*>(QStringLiteral("LossResult100")).size(), 1);
}

TEST_F(FileSetPanelsTest, LossResultsShowTheFibreTheMaximumAndTheMinimum) {
    Cur().MarkerMode = 2;
    // Losses are stored in thousandths: 1500 shows as 1.50, with a leading space that brings it to
    // the width of 41.00. Of the values 1500, 3000 and no value, the maximum is 3.00 while the
    // minimum shows the no-value text.
    Cur().LossResult.Loss = 1500;
    ws.WaveRec(1).LossResult.Loss = 3000;
    ws.WaveRec(2).LossResult.Loss = model::kNoValue;
    // Set in record 1 and not in the current fibre, so the 41.00 in Loss(6) must come from
    // comparing the fibres.
    ws.WaveRec(1).LossResult.TORL = 41000;
    auto* loss = Find<QGroupBox>("LossResult100");
    // Hidden beforehand so that the last check proves that filling the results also shows the
    // panel. The tests ask isHidden() because the window is never shown and isVisible() would be
    // false throughout.
    loss->hide();

    link.DispManualResult100();
    EXPECT_EQ(Find("Loss(1)")->text(), " 1.50");
    EXPECT_EQ(Find("Loss(2)")->text(), " 3.00");
    EXPECT_EQ(Find("Loss(3)")->text(), ws.Units.NoValueText);
    EXPECT_EQ(Find("Loss(6)")->text(), "41.00");
    EXPECT_EQ(Find("FLoss(4)")->text(), ws.Units.BaseUnitText);
    EXPECT_EQ(Find("Lsa2Pa100")->text(), "LSA");
    EXPECT_FALSE(loss->isHidden());

    // Splice mode leaves the total return loss column as it was.
    Cur().MarkerMode = 1;
    // Splice mode reads a different field of the record: 200 gives 0.20, although LossResult.Loss
    // still holds 1500.
    Cur().SpliceResult.SpliceLoss = 200;
    link.DispManualResult100();
    EXPECT_EQ(Find("Loss(1)")->text(), " 0.20");
    EXPECT_EQ(Find("Loss(6)")->text(), "41.00");
}

TEST_F(FileSetPanelsTest, RightButtonOnTheResultsAsksForThePopupMenu) {
    Release(Find("L1(0)"), Qt::LeftButton);
    Release(Find("FLoss(2)"), Qt::LeftButton);
    EXPECT_TRUE(calls.isEmpty());
    for (const char* name : {"Loss(1)", "FLoss(2)", "L1(0)"}) {
        // Cleared for each label, so the comparison proves exactly one request per release, with
        // none added by the group box around the label.
        calls.clear();
        Release(Find(name), Qt::RightButton);
        EXPECT_EQ(calls, QStringList({"ShowPopupMenu"})) << name;
    }
    calls.clear();
    Release(Find<QGroupBox>("LossResult100"), Qt::RightButton);
    EXPECT_EQ(calls, QStringList({"ShowPopupMenu"}));
}

TEST_F(FileSetPanelsTest, AnItemChoiceRefillsTheEventList) {
    const mainwindow::EventItemControls controls = link.EventListControls();
    EXPECT_EQ(controls.EventItem, Find<QGroupBox>("EventItem"));
    EXPECT_EQ(controls.OptItem2, Find<QRadioButton>("OptItem(2)"));
    // The Tag property carries the number of the chosen item as text, "0" until a button is
    // clicked.
    EXPECT_EQ(controls.EventItem->property("Tag").toString(), "0");

    Find<QRadioButton>("OptItem(5)")->click();
    EXPECT_EQ(controls.EventItem->property("Tag").toString(), "5");
    // A single entry matters: checking one radio button unchecks its neighbour, and that must not
    // refill the list a second time.
    EXPECT_EQ(calls, QStringList({"DispEventTable100"}));
}

TEST_F(FileSetPanelsTest, ScreenLayoutShowsThePanelsAndSetsTheLossHeadings) {
    LayoutModel m;
    m.Panels[mainwindow::LpLossResult100] = true;
    m.Panels[mainwindow::LpFrmResult] = false;
    m.OptItemsEnabled = false;
    m.SelectListOfItems = true;
    m.LossLayout = LossPanelLayout::Splice;
    link.SetScreenLayout(m);
    EXPECT_FALSE(Find<QGroupBox>("LossResult100")->isHidden());
    EXPECT_TRUE(Find<QGroupBox>("FrmResult")->isHidden());
    EXPECT_FALSE(Find<QRadioButton>("OptItem(0)")->isEnabled());
    // Item 5 becomes the choice even though the same model disables the buttons.
    EXPECT_TRUE(Find<QRadioButton>("OptItem(5)")->isChecked());
    for (const char* name : {"Loss(4)", "Loss(7)", "FLoss(4)"}) EXPECT_TRUE(Find(name)->isHidden()) << name;
    EXPECT_FALSE(Find("FLoss(3)")->isHidden());
    EXPECT_TRUE(Find("FLoss(0)")->alignment() & Qt::AlignRight);
    // Kept only to compare with the loss heading below, so the test does not depend on the wording
    // of either caption.
    const QString spliceHeading = Find("Loss(0)")->text();

    m.LossLayout = LossPanelLayout::Loss;
    link.SetScreenLayout(m);
    EXPECT_FALSE(Find("Loss(7)")->isHidden());
    EXPECT_TRUE(Find("FLoss(0)")->alignment() & Qt::AlignHCenter);
    EXPECT_NE(Find("Loss(0)")->text(), spliceHeading);

    // With no trace only the panels' visibility is applied.
    LayoutModel none;
    none.NoTrace = true;
    none.Panels[mainwindow::LpLossResult100] = false;
    // The splice layout would hide Loss(7), so its staying visible below proves that the layout
    // was skipped.
    none.LossLayout = LossPanelLayout::Splice;
    link.SetScreenLayout(none);
    EXPECT_TRUE(Find<QGroupBox>("LossResult100")->isHidden());
    EXPECT_FALSE(Find("Loss(7)")->isHidden());
}

TEST_F(FileSetPanelsTest, AutomaticResultsOfTheFibreFollowTheRange) {
    Cur().FiberEndPos = model::kNoValue;
    Cur().TotalLoss = 4200;
    link.DispAutoResult100(QStringLiteral("0.21"), false);
    EXPECT_FALSE(Find("AutoResultData(7)")->isHidden());
    EXPECT_TRUE(Find("AutoResultData(6)")->isHidden());
    EXPECT_TRUE(Find("AutoResultUnit(3)")->isHidden());
    EXPECT_EQ(Find("AutoResultData(8)")->text(), " 4.20");
    EXPECT_EQ(Find("AutoResultData(5)")->text(), "0.21");

    // A masked fifth line grows past the average loss's layout width.
    QLabel* fifth = Find("AutoResultData(5)");
    // The distance from the value to its unit label is the layout width. It is measured before the
    // second call, which widens the label to two pixels more than that.
    const int layout = Find("AutoResultUnit(4)")->x() - fifth->x();
    link.DispAutoResult100(ws.Units.NoValueText, true);
    EXPECT_EQ(fifth->width(), layout + 2);
    EXPECT_EQ(fifth->text(), ws.Units.NoValueText);
}

// Runs without the fixture, whose SetUp would already have placed the panels. The first three
// calls pass by returning without touching a panel; the last two must give null pointers.
TEST(FileSetPanelsUnplaced, DoNothingBeforeThePanelsArePlaced) {
    testing_qt::EnsureApplication();
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    QStringList calls;
    testsupport::RecordingTraceDisplay display(calls);
    testsupport::RecordingDialogHost dialogs(calls);
    testsupport::RecordingMultiFiberView multiView(calls);
    ui::WindowLook look;
    filesets::FileSetPanels link(ws, settings, look, display, dialogs, multiView);
    link.SetCaptions();
    link.SetScreenLayout(LayoutModel{});
    link.DispManualResult100();
    EXPECT_EQ(link.EventListControls().EventItem, nullptr);
    EXPECT_EQ(link.Panel(), nullptr);
}

}  // namespace
