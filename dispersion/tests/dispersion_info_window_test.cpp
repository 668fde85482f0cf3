// The dispersion information window over a fitted synthetic set: wavelength
// and delay texts, invalid members, the formula's coefficient lines and the
// heading font.
#include "dispersion/dispersion_info_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "dispersion/dispersion_panels.h"
#include "dispersion/tests/panel_window.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "dispersion/tests/recording_window.h"
#include "model/units.h"
#include "model/workspace.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

// The fixture gives a test a fitted set to look at. SetUp fills ws, places and loads link and runs
// a first fit. Show then opens the window and copies its texts into plain members, so the checks
// work on copies and not on labels of a closed dialog.
class CDinfoTest : public ::testing::Test, public testing_dispersion::PanelWindow {
protected:
    void SetUp() override {
        testing_dispersion::StartSmfSet(ws, 230);
        // The heading check expects twice this size: 9 points here give 18.0 there.
        look.DlgFont = QFont(QStringLiteral("Liberation Sans"), 9);
        Place(link);
        link.SetControlFonts(look);
        link.Load();
        // The fit comes after Load, which hands the addresses of link's graph data and unit flag
        // to cdcalc.
        Fit(0);
    }
    void TearDown() override { tracestore::d_ini_commem(); }

    // The formula number goes to link.State and to tracestore, and the two must agree. A failed
    // assert leaves just this helper: after SetUp googletest skips the test body, but a body that
    // calls Fit itself runs on.
    void Fit(int formula) {
        link.State.CDData.AproxFormula = static_cast<std::int16_t>(formula);
        tracestore::dg_cdSelectAprox(formula, 1);
        tracestore::dg_cdSelectWavelenNo(0, 1);
        ASSERT_EQ(cdcalc::a_CDCalcCoef(), 0);
    }
    // Shows the window through the link and keeps its texts.
    void Show() {
        // The script has to exist before CDinfo is called, because the lambda runs while that call
        // is still showing the dialog.
        ui::ModalDialogScript script([&](QDialog& d) {
            title = d.windowTitle();
            heading = d.findChild<QLabel*>(QStringLiteral("lblTitle(0)"))->font();
            ok = d.findChild<QPushButton*>(QStringLiteral("OKButton"))->text();
            for (QLabel* l : d.findChildren<QLabel*>()) shown[l->objectName()] = l->text();
        });
        link.CDinfo();
    }
    // A label that was not found gives an empty string, the same as an empty label, so checks for
    // absence ask shown.contains instead.
    QString Text(const char* name) const { return shown.value(QString::fromLatin1(name)); }

    model::Workspace ws;
    ui::WindowLook look;
    // Members are built in the order of declaration, and link takes both ws and roles, so it must
    // stay below them.
    testing_dispersion::RecordingWindow roles;
    dispersion::DispersionPanels link = roles.Panels(ws);
    QHash<QString, QString> shown;
    QString title, ok;
    QFont heading;
};

TEST_F(CDinfoTest, WavelengthsDelaysAndThreeCoefficientsOfSmf) {
    // The value counts thousandths of a nanometre and is padded to three digits before the point:
    // 85500 becomes 085.500.
    ws.WaveRec(1).ActualWavelength = 85500;
    ws.WaveRec(2).DispOn = 0;
    Show();
    EXPECT_EQ(title, QStringLiteral("Information"));
    EXPECT_EQ(ok, QStringLiteral("OK"));
    EXPECT_EQ(Text("lblTitle(0)"), QStringLiteral("Chromatic Dispersion"));
    EXPECT_EQ(Text("lblTitle(1)"), QStringLiteral("Center Wavelength[nm]"));
    EXPECT_EQ(Text("lblTitle(2)"), QStringLiteral("Delay (ps/km)"));
    EXPECT_EQ(Text("lblResult(0)"), QStringLiteral("1310.230"));
    EXPECT_EQ(Text("lblResult(1)"), QStringLiteral("085.500"));
    double delays[5] = {};
    // The delay of slot k belongs in lblResult(4 + k), so slot 2, switched off above, is the one
    // with dashes in lblResult(6).
    tracestore::dg_cdGetDelay(delays, 0);
    EXPECT_EQ(Text("lblResult(4)"), model::FormatCDValue(delays[0], 8));
    EXPECT_EQ(Text("lblResult(6)"), QStringLiteral("----")) << "an invalid member";
    EXPECT_EQ(Text("lblResult(7)"), model::FormatCDValue(delays[3], 8));
    EXPECT_EQ(Text("lblTitle(5)"), QStringLiteral("SMF:D(WL)=a+bWL^2+cWL^-2"));
    double coef[5] = {};
    cdcalc::a_CDGetCoef(coef);
    // The blank that opens the positive half stands where the negative half has its minus sign.
    const QString sci = QStringLiteral(" 0.00000E+00;-0.00000E+00");
    EXPECT_EQ(Text("lblResult(9)"), QStringLiteral("a = ") + model::FormatValue(coef[0], sci));
    EXPECT_EQ(Text("lblResult(11)"), QStringLiteral("c = ") + model::FormatValue(coef[2], sci));
    EXPECT_TRUE(Text("lblResult(10)").contains(QLatin1Char('E'))) << Text("lblResult(10)").toStdString();
    EXPECT_EQ(Text("lblResult(12)"), QStringLiteral("d = -----"));
    EXPECT_EQ(Text("lblResult(13)"), QStringLiteral("e = -----"));
    EXPECT_FALSE(shown.contains(QStringLiteral("lblTitle(3)")));
    EXPECT_FALSE(shown.contains(QStringLiteral("lblResult(8)")));
    // The heading: the dialog face at twice its size, bold.
    EXPECT_EQ(heading.family(), look.DlgFont.family());
    EXPECT_DOUBLE_EQ(heading.pointSizeF(), 18.0);
    EXPECT_TRUE(heading.bold());
}

TEST_F(CDinfoTest, AnyFormulaShowsFiveCoefficients) {
    // This replaces the fit made in SetUp, so the labels for d and e, dashes under formula 0, now
    // carry coef[3] and coef[4].
    Fit(2);
    Show();
    double coef[5] = {};
    cdcalc::a_CDGetCoef(coef);
    EXPECT_EQ(Text("lblTitle(5)"), QStringLiteral("Any:D(WL)=aWL^4+bWL^2+c+dWL^-2+eWL^-4"));
    const QString sci = QStringLiteral(" 0.00000E+00;-0.00000E+00");
    EXPECT_EQ(Text("lblResult(12)"), QStringLiteral("d = ") + model::FormatValue(coef[3], sci));
    EXPECT_EQ(Text("lblResult(13)"), QStringLiteral("e = ") + model::FormatValue(coef[4], sci));
}

}  // namespace
