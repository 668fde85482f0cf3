// The dispersion graph view with the real dispersion library on a synthetic
// four-member set: the commands between the views and their refit, the
// formula and reference choices, the unit, scale and cursor controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>
#include <memory>

#include "slots/slot_ops.h"
#include "dispersion/cd_graph_view.h"
#include "dispersion/dispersion_panels.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "dispersion/tests/recording_window.h"
#include "mainwindow/core/startup_rules.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "dispersion/tests/panel_window.h"
#include "testsupport/qt_app.h"

namespace {

using testing_dispersion::kB;
using testing_dispersion::kC;

class CDGraphViewTest : public ::testing::Test, public testing_dispersion::PanelWindow {
protected:
    void SetUp() override {
        testing_dispersion::StartSmfSet(ws);

        Place(link);
        link.SetCaptions();
        link.Load();
        link.ResetCDUnit();
        link.State.CDData.AproxFormula = 0;
        link.State.CDData.RefWave = 0;
        tracestore::dg_cdSelectAprox(0, 1);
        tracestore::dg_cdSelectWavelenNo(0, 1);
        // One pixel a curve unit across.
        Find<platform::PictureBox>("PicGraph")->resize(451, 180);
    }

    template <typename T = QWidget>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    dispersion::CDGraphView& View() { return *link.GraphView(); }
    int Count(const char* call) { return static_cast<int>(roles.Calls.count(QString::fromLatin1(call))); }

    model::Workspace ws;
    model::SettingsBlock ini{};
    testing_dispersion::RecordingWindow roles;
    dispersion::DispersionPanels link = roles.Panels(ws, &ini);
};

TEST_F(CDGraphViewTest, GraphCommandsRefitOrComeBackToTheFiberEndView) {
    platform::MsgBoxScript boxes;
    // The reference member's fibre end at its zero offset: no fit.
    const std::int32_t end = ws.WaveRec(0).Markers[0];
    ws.WaveRec(0).Markers[0] = ws.WaveRec(0).ZeroOffset;
    Find<QPushButton>("CmdCD(0)")->click();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Cannot calculate approximation formula"));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
    EXPECT_EQ(ws.SelState.DispMode[1], 1);
    EXPECT_EQ(Count("SetMenuState"), 0);

    ws.WaveRec(0).Markers[0] = end;
    Find<QPushButton>("CmdCD(0)")->click();
    EXPECT_EQ(ws.SelState.DispMode[1], 2);
    EXPECT_EQ(roles.Host.FormCaption, QStringLiteral("CD Parameter"));
    EXPECT_TRUE(Find<QRadioButton>("OptCDResult(0)")->isChecked());
    EXPECT_EQ(Count("SetMenuState"), 1) << "the option set by the graph does nothing";
    EXPECT_EQ(Find<QLabel>("LblCDGraphUnit")->text(), QStringLiteral("[ps/km]"));
    EXPECT_EQ(Find<QComboBox>("CboAproxFormula")->count(), 3);
    EXPECT_EQ(Find<QComboBox>("CboRefWavelength")->itemText(3), QStringLiteral("1550nm"));
    EXPECT_EQ(Find<QLabel>("LblCDGraphVal(0)")->text().isEmpty(), false);

    // Delay to slope by the options: no parameter set-up, no refit ...
    roles.Host.FormCaption.clear();
    Find<QRadioButton>("OptCDResult(2)")->click();
    EXPECT_EQ(ws.SelState.DispMode[1], 4);
    EXPECT_TRUE(roles.Host.FormCaption.isEmpty());
    // ... by the menu both.
    link.ShowCDGraph(4, 1);
    EXPECT_EQ(roles.Host.FormCaption, QStringLiteral("CD Parameter"));

    // Back to the fibre-end view.
    roles.Calls.clear();
    Find<QPushButton>("CmdBackToOTDR")->click();
    EXPECT_EQ(ws.SelState.DispMode[1], 1);
    EXPECT_EQ(roles.Calls, QStringList({"SetMenuState", "WaveDisplay"}));

    // A set whose reference is slot 2 shows the third item.
    link.State.CDData.RefWave = 2;
    tracestore::dg_cdSelectWavelenNo(2, 1);
    link.ShowCDGraph(3, 1);
    EXPECT_EQ(Find<QComboBox>("CboRefWavelength")->currentIndex(), 2);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(CDGraphViewTest, BackCaptionFitsItsButtonInBothLanguages) {
    auto* back = Find<QPushButton>("CmdBackToOTDR");
    ASSERT_NE(back, nullptr);
    for (int lang : {platform::kLangEnglish, platform::kLangJapanese}) {
        QFont large = back->font();
        large.setPixelSize(16);
        back->setFont(large);
        ws.LangOffset = lang;
        link.SetCaptions();
        EXPECT_FALSE(back->text().isEmpty());
        EXPECT_LE(QFontMetrics(back->font()).horizontalAdvance(back->text()), back->width() - 8) << lang;
    }
}

TEST_F(CDGraphViewTest, FailedReferenceChangeRestoresEverything) {
    platform::MsgBoxScript boxes;
    link.ShowCDGraph(2, 1);
    ws.WaveRec(2).Markers[0] = ws.WaveRec(2).ZeroOffset;
    const QString before = Find<QLabel>("LblCDResult(1)")->text();
    auto* ref = Find<QComboBox>("CboRefWavelength");
    ref->setCurrentIndex(2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(ref->currentIndex(), 0);
    EXPECT_EQ(link.State.CDData.RefWave, 0);
    EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(0, 0), 0);
    EXPECT_EQ(Find<QLabel>("LblCDResult(1)")->text(), before);

    // A formula change that fits redraws with the new formula in force.
    auto* formula = Find<QComboBox>("CboAproxFormula");
    formula->setCurrentIndex(1);
    EXPECT_EQ(link.State.CDData.AproxFormula, 1);
    EXPECT_EQ(tracestore::dg_cdSelectAprox(0, 0), 1);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(CDGraphViewTest, CursorResultsAndTheCursorOffTheAxis) {
    link.ShowCDGraph(3, 1);
    auto* cursor = Find<QWidget>("LinCursor");
    EXPECT_FALSE(cursor->isHidden());
    EXPECT_EQ(Find<QLabel>("LblCDWavelength")->text(), QStringLiteral("1550.0 nm"));
    // The dispersion of the curve the set was made from, at 1550 nm.
    const double d = 2.0 * kB * 1550.0 - 2.0 * kC / std::pow(1550.0, 3);
    const QString dispersion = Find<QLabel>("LblCDResult(1)")->text();
    EXPECT_NEAR(dispersion.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toDouble(), d, 0.05);
    EXPECT_TRUE(dispersion.endsWith(QString::fromUtf8("ps/(nm\u00B7km)")));
    EXPECT_EQ(Find<QLabel>("LblCDResult(3)")->text(), QStringLiteral("1310.0 nm"));

    // Scrolled away from the cursor: line and label hidden, results written.
    link.State.CDScaleStart = 1250;
    link.State.CDMarkerWave = 1690;
    View().DispCDCursor();
    EXPECT_TRUE(cursor->isHidden());
    EXPECT_TRUE(Find<QWidget>("lvlCDwavemarker")->isHidden());
    EXPECT_EQ(Find<QLabel>("LblCDWavelength")->text(), QStringLiteral("1690.0 nm"));
}

TEST_F(CDGraphViewTest, ScaleUnitAndMouse) {
    link.ShowCDGraph(2, 1);
    auto* spinWider = Find<platform::SpinButton>("SpnScale(0)");
    auto* spinNarrower = Find<platform::SpinButton>("SpnScale(1)");
    EXPECT_FALSE(spinWider->isEnabled());
    EXPECT_EQ(Find<QLabel>("LblScaleValue")->text(), QStringLiteral("40nm"));
    EXPECT_EQ(Find<QScrollBar>("HscGraph")->minimum(), -4500);

    emit spinNarrower->SpinUp();
    EXPECT_EQ(link.State.CDScaleStep, 30.0);
    EXPECT_TRUE(spinWider->isEnabled());
    EXPECT_EQ(link.State.CDScaleStart, 1550.0 - 135.0);
    EXPECT_EQ(Find<QLabel>("LblScaleValue")->text(), QStringLiteral("30nm"));

    // The scroll bar moves the axis start.
    auto* bar = Find<QScrollBar>("HscGraph");
    bar->setValue(bar->minimum() + 1000);
    EXPECT_DOUBLE_EQ(link.State.CDScaleStart, 1260.0);

    // To THz and back.
    Find<QRadioButton>("OptCDUnit(1)")->click();
    EXPECT_EQ(link.State.CDUnitFlag, 1);
    EXPECT_EQ(link.State.CDScaleStep, 5.0);
    EXPECT_EQ(link.State.CDScaleStart, 230.0);
    EXPECT_DOUBLE_EQ(link.State.CDMarkerWave, cdcalc::a_WlenToFreq(1550.0, 3));
    EXPECT_EQ(Find<QLabel>("LblCDGraphCaptionH")->text(), QStringLiteral("Frequency[THz]"));
    link.State.CDMarkerWave = 181.0;
    Find<QRadioButton>("OptCDUnit(0)")->click();
    EXPECT_EQ(link.State.CDScaleStep, 40.0);
    EXPECT_EQ(link.State.CDScaleStart, 1300.0);
    EXPECT_DOUBLE_EQ(link.State.CDMarkerWave, cdcalc::a_FreqToWlen(181.0, 1));

    // The pointer without a button reads the axis; dragging past the right
    // edge pins the cursor at its end.
    link.State.CDScaleStart = 1500;
    link.State.CDScaleStep = 10;
    View().DispCDGraph();
    View().PicGraph_MouseMove(Qt::NoButton, QPoint(250, 90));
    EXPECT_EQ(roles.Host.NowPos, QStringLiteral("1550.0nm"));
    View().PicGraph_MouseMove(Qt::LeftButton, QPoint(600, 90));
    EXPECT_DOUBLE_EQ(link.State.CDMarkerWave, 1590.0);
    View().PicGraph_MouseMove(Qt::LeftButton, QPoint(-20, 90));
    EXPECT_DOUBLE_EQ(link.State.CDMarkerWave, 1590.0) << "left of the graph: stays";

    // Right click, "Position": Cancel keeps the cursor, OK moves it.
    roles.Host.PopupAnswer = model::DlgPopupPosition;
    roles.Host.PositionAnswer = false;
    View().PicGraph_MouseUp(Qt::RightButton, QPoint(250, 90));
    EXPECT_DOUBLE_EQ(link.State.CDMarkerWave, 1590.0);
    EXPECT_TRUE(roles.Calls.contains(QStringLiteral("AskPosition(The selected marker will be moved1550.0nm.)")));
    roles.Host.PositionAnswer = true;
    View().PicGraph_MouseUp(Qt::RightButton, QPoint(250, 90));
    EXPECT_DOUBLE_EQ(link.State.CDMarkerWave, 1550.0);

    // The marker spins step the cursor; a fine step stops at the band's end.
    link.State.CDMarkerWave = 1699.95;
    link.CDMarkerWaveUp(2);
    EXPECT_EQ(link.State.CDMarkerWave, 1700.0);
}

// A set opened again after a switch to THz shows the nm axis: the captions,
// the cursor result's title and the cursor label's width go back with it.
// The label is as wide as designed for its unit (600 twips for nm, 700 for
// THz) where its widest value fits, as it does in a small font.
TEST_F(CDGraphViewTest, OpeningAgainAfterThzShowsTheWavelengthCaptions) {
    auto* marker = Find<QLabel>("lvlCDwavemarker");
    QFont small = marker->font();
    small.setPixelSize(5);
    marker->setFont(small);
    const int nmWidth = qRound(platform::TwipsToPixels(600, 1.0));
    link.ResetCDUnit();
    link.ShowCDGraph(2, 1);
    EXPECT_EQ(marker->width(), nmWidth);
    Find<QRadioButton>("OptCDUnit(1)")->click();
    EXPECT_EQ(marker->width(), qRound(platform::TwipsToPixels(700, 1.0)));
    ASSERT_EQ(Find<QLabel>("LblCDGraphCaptionH")->text(), QStringLiteral("Frequency[THz]"));
    ASSERT_EQ(Find<QLabel>("LblCDWavelentghTitle")->text(), QStringLiteral("Frequency"));

    link.ResetCDUnit();  // as every file the open reads does
    link.ShowCDGraph(2, 1);
    EXPECT_EQ(link.State.CDUnitFlag, 0);
    EXPECT_TRUE(Find<QRadioButton>("OptCDUnit(0)")->isChecked());
    EXPECT_EQ(Find<QLabel>("LblCDGraphCaptionH")->text(), QStringLiteral("Wavelength[nm]"));
    EXPECT_EQ(Find<QLabel>("LblCDWavelentghTitle")->text(), QStringLiteral("Wavelength"));
    EXPECT_EQ(Find<QLabel>("LblCDWavelength")->text(), QStringLiteral("1550.0 nm"));
    EXPECT_EQ(marker->width(), nmWidth);
}

// The Japanese middle dot (half-width katakana middle dot) in the axis unit
// and both cursor results, as the main window sets it for the language.
TEST_F(CDGraphViewTest, JapaneseUnitsTakeTheLanguagesMiddleDot) {
    ws.LangOffset = platform::kLangJapanese;
    roles.Picture.MidDot = mainwindow::ChooseLanguage(QStringLiteral("JA")).MidDot;
    link.ShowCDGraph(3, 1);
    const QString dot(QChar(0xFF65));
    EXPECT_EQ(Find<QLabel>("LblCDGraphUnit")->text(), "[ps/(nm" + dot + "km)]");
    EXPECT_TRUE(Find<QLabel>("LblCDResult(1)")->text().endsWith("ps/(nm" + dot + "km)"));
    EXPECT_TRUE(Find<QLabel>("LblCDResult(2)")->text().endsWith("ps/(nm" + dot + "nm" + dot + "km)"));
    link.ShowCDGraph(4, 0);
    EXPECT_EQ(Find<QLabel>("LblCDGraphUnit")->text(), "[ps/(nm" + dot + "nm" + dot + "km)]");
}

}  // namespace
