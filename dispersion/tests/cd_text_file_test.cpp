// The dispersion text file on a synthetic four-member set fitted by the real
// dispersion library through the graph view: both layouts, the fields and
// number forms, and writing over a file.
#include "dispersion/core/cd_text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "slots/slot_ops.h"
#include "dispersion/dispersion_panels.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "dispersion/tests/recording_window.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "dispersion/tests/panel_window.h"
#include "testsupport/qt_app.h"

namespace {

// Turns a delay into a fibre-end offset in the zero-dispersion test: 1 ps is 0.02998 cm of light
// path, so after the division by 1.5 one marker step is about 50 ps.
constexpr double kLight = 29979245800.0;  // cm/s

// Splitting text that ends in CR LF leaves one empty piece at the end, which is dropped so that
// the size counts real lines: "A\r\nB\r\n" gives 2. The check is an EXPECT because ASSERT cannot
// be used in a function that returns a value.
QStringList Lines(const QString& text) {
    QStringList l = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(l.last().isEmpty()) << "the last line ends in CR LF";
    l.removeLast();
    return l;
}

// Fits through the panel as a user would. The coefficients stay in the dispersion library, so a
// test that moves the markers must refit before it reads the text again.
class CDTextFileTest : public ::testing::Test, public testing_dispersion::PanelWindow {
protected:
    void SetUp() override {
        testing_dispersion::StartSmfSet(ws, 230);

        Place(link);
        link.SetCaptions();
        link.Load();
        link.ResetCDUnit();
        // The library keeps its own formula and reference choice apart from link.State. Setting
        // both here keeps a choice left by an earlier test out of the fit made by the click below.
        tracestore::dg_cdSelectAprox(0, 1);
        tracestore::dg_cdSelectWavelenNo(0, 1);
        // The delay graph: the fit the file reports.
        window->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"))->click();
    }
    // Cuts the unit off a panel result, "1310.0 nm" to "1310.0", as the file puts the unit in a
    // field of its own.
    QString Label(const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text().section(QLatin1Char(' '), 0, 0);
    }
    // Builds the text afresh from the present state, so a test can change a field and call it
    // again. The fixed date keeps the output repeatable.
    QStringList Graph() { return Lines(dispersion::CDGraphText(ws, link.State, QStringLiteral("2026/12/14 10:00"))); }

    // The order matters: link is built from roles, ws and ini, so they must be constructed before
    // it and destroyed after it.
    model::Workspace ws;
    model::SettingsBlock ini{};
    testing_dispersion::RecordingWindow roles;
    dispersion::DispersionPanels link = roles.Panels(ws, &ini);
};

TEST_F(CDTextFileTest, GraphLayoutInNmWithTheCursorResultsOfTheView) {
    // Mode 2 shows that the click in SetUp found a fit; a failed one leaves mode 1.
    ASSERT_EQ(ws.SelState.DispMode[1], 2);
    const QStringList l = Graph();
    // 33 header lines, 6 marker lines, the result title and column heads, then one row each 0.1 nm
    // from 1250 to 1700: 450 / 0.1 + 1 = 4501. It is an ASSERT because fixed indexes follow.
    ASSERT_EQ(l.size(), 33 + 6 + 2 + 4501);
    EXPECT_EQ(l[0], QStringLiteral("<Format version>,\"V3.1\""));
    EXPECT_EQ(l[1], QStringLiteral("<Acquired>,\"2026/12/14 10:00\""));
    EXPECT_EQ(l[14], QStringLiteral("<Center Wavelength>,WL1 = ,\"1310.23\",nm"));
    EXPECT_EQ(l[18], QStringLiteral("<Ref. Wavelength>,WL = ,1310,nm"));
    EXPECT_TRUE(l[19].startsWith(QStringLiteral("<Absolute Total Delay>,WL1 = ,"))) << l[19].toStdString();
    EXPECT_TRUE(l[23].startsWith(QStringLiteral("<Distance>,WL1 = ,\"50.00"))) << l[23].toStdString();
    EXPECT_TRUE(l[23].endsWith(QStringLiteral(",km,IOR,1.468500")));
    EXPECT_EQ(l[27], QStringLiteral("<Approx. Formula>,SMF:,Delay:,GD(WL)=,a +bWL^2 +cWL^-2"));
    EXPECT_EQ(l[28], QStringLiteral(",,Dispersion:,D(WL)=,2bWL -2cWL^-3"));
    EXPECT_TRUE(l[30].startsWith(QStringLiteral("<Approx. Coefficient>,a = ,\"")));
    EXPECT_TRUE(l[32].startsWith(QStringLiteral(",c = ,\"")));
    // M1..M6 against the panel.
    EXPECT_EQ(l[33], QStringLiteral("<Marker Position>,WL = ,1550.0,nm"));
    // The total dispersion has a blank before a positive value, here at 1550 nm, where the
    // negative one in the first row below has "- ".
    EXPECT_EQ(l[34], QStringLiteral("<Total dispersion>, ") + Label("LblCDResult(4)") + QStringLiteral(",ps/nm"));
    EXPECT_EQ(l[35], QStringLiteral("<Zero dispersion WL>,") + Label("LblCDResult(3)") + QStringLiteral(",nm"));
    EXPECT_EQ(l[36], QStringLiteral("<Delay>,") + Label("LblCDResult(0)") + QStringLiteral(",ps/km"));
    EXPECT_EQ(l[37], QStringLiteral("<Dispersion>,") + Label("LblCDResult(1)") + QStringLiteral(",ps/nm/km"));
    EXPECT_EQ(l[38], QStringLiteral("<Slope>,") + Label("LblCDResult(2)") + QStringLiteral(",ps/nm/nm/km"));
    EXPECT_EQ(l[39], QStringLiteral("<Result>"));
    EXPECT_EQ(l[40], QStringLiteral("Wavelength[nm],Delay[ps/km],Dispersion[ps/nm/km],Slope[ps/nm/nm/km],"
                                    "Total dispersion[ps/nm]"));
    EXPECT_TRUE(l[41].startsWith(QStringLiteral("1250.0,")));
    EXPECT_EQ(l[41].count(QLatin1Char(',')), 4);
    // Below the zero-dispersion wavelength the total dispersion is negative.
    EXPECT_TRUE(l[41].section(QLatin1Char(','), 4).startsWith(QStringLiteral("- "))) << l[41].toStdString();
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("1700.0,")));

    // Changes the state without a refit, so this part checks the layout and not the coefficient
    // values. Five coefficients, a to e, in place of three add the two extra lines.
    link.State.CDData.AproxFormula = 2;
    const QStringList any = Graph();
    EXPECT_EQ(any.size(), 33 + 2 + 6 + 2 + 4501);
    EXPECT_TRUE(any[27].startsWith(QStringLiteral("<Approx. Formula>,Any:,Delay:,GD(WL)=,")));
    EXPECT_TRUE(any[34].startsWith(QStringLiteral(",e = ,\"")));
}

TEST_F(CDTextFileTest, GraphLayoutInThz) {
    // Set directly and not by the unit button, so the panel is not redrawn; the results below are
    // compared with the library instead of the labels.
    link.State.CDUnitFlag = 1;
    link.State.CDMarkerWave = 193.414;
    const QStringList l = Graph();
    // Rows run down from 240 to 180 THz in steps of 0.001: 60 / 0.001 + 1 = 60001. Row 30000 is
    // therefore 240 - 30 = 210 THz.
    ASSERT_EQ(l.size(), 33 + 6 + 2 + 60001);
    EXPECT_EQ(l[33], QStringLiteral("<Marker Position>,WL = ,193.414,THz"));
    double delay = 0, dispersion = 0, slope = 0;
    // The library calculates by wavelength, so the frequency is converted first; 193.414 THz is
    // about 1550.0 nm.
    cdcalc::a_CDCalcLevel(cdcalc::a_FreqToWlen(193.414, 3), &delay, &dispersion, &slope);
    EXPECT_EQ(l[36], QStringLiteral("<Delay>,") + model::FormatCDValue(delay, 8) + QStringLiteral(",ps/km"));
    EXPECT_TRUE(l[35].endsWith(QStringLiteral(",THz")));
    // 1310 nm expressed as a frequency: 299792.458 / 1310 = 228.85 THz.
    EXPECT_TRUE(l[35].startsWith(QStringLiteral("<Zero dispersion WL>,228.8"))) << l[35].toStdString();
    EXPECT_TRUE(l[40].startsWith(QStringLiteral("Frequency[THz],")));
    EXPECT_TRUE(l[41].startsWith(QStringLiteral("240.000,")));
    EXPECT_TRUE(l[41 + 30000].startsWith(QStringLiteral("210.000,")));
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("180.000,")));
}

TEST_F(CDTextFileTest, TraceTextsHiddenMembersAndQuotes) {
    model::TraceRecord& cur = ws.CurWaveRec();
    // The line break must not shift the layout: the third delay line is still at index 21, two
    // after the first one at 19. A leading "-" or "=" gets an apostrophe, since a spreadsheet
    // would otherwise read the text as a formula.
    std::strcpy(cur.Title, "-A\r\nB");
    std::strcpy(cur.Operator, "say \"hi\"");
    std::strcpy(cur.Comment, "=SUM(A1)");
    // A hidden member keeps its lines and its IOR; dashes replace the measured value, so the line
    // numbers do not depend on what is shown.
    ws.WaveRec(2).DispOn = 0;
    const QStringList l = Graph();
    EXPECT_EQ(l[2], QStringLiteral("<Title>,'-A"));
    EXPECT_EQ(l[4], QStringLiteral(",Operator,\"say \"\"hi\"\"\""));
    EXPECT_EQ(l[5], QStringLiteral(",Owner,\"\""));
    EXPECT_EQ(l[12], QStringLiteral(",Comment,\"'=SUM(A1)\""));
    EXPECT_EQ(l[13], QStringLiteral(",\"\""));
    EXPECT_EQ(l[21], QStringLiteral(",WL3 = ,----,ps"));
    EXPECT_EQ(l[25], QStringLiteral(",WL3 = ,----,km,IOR,1.468500"));
}

TEST_F(CDTextFileTest, NoZeroDispersionWavelengthGivesStars) {
    // Delays of a fibre whose dispersion vanishes at 1000 nm, below the axis.
    const double c = testing_dispersion::kB * std::pow(1000.0, 4);
    // The slope of kB wl^2 + c / wl^2 is zero where wl^4 = c / kB, which the choice of c puts at
    // 1000 nm.
    auto delay = [c](double wl) { return testing_dispersion::kB * wl * wl + c / (wl * wl); };
    const double wl0 = ws.WaveRec(0).Wavelength;
    for (int i = 1; i < 4; ++i) {
        model::TraceRecord& r = ws.WaveRec(i);
        // Delay relative to slot 0, whose marker stays as it is, in ps/km times the 50 km length
        // of the set.
        const double ps = (delay(r.Wavelength) - delay(wl0)) * 50.0;
        r.Markers[0] = ws.WaveRec(0).Markers[0] + static_cast<std::int32_t>(std::lround(ps * 1e-12 * kLight / 1.5));
    }
    // Without this refit the text would still report the zero-dispersion wavelength of the fit
    // made in SetUp.
    ASSERT_EQ(cdcalc::a_CDCalcCoef(), 0);
    EXPECT_EQ(Graph()[35], QStringLiteral("<Zero dispersion WL>,****,nm"));
}

TEST_F(CDTextFileTest, FiberEndLayoutFollowsSegmentZeroOfSlotZero) {
    ws.SelState.DispMode[1] = 1;
    model::TraceRecord& r0 = ws.WaveRec(0);
    std::strcpy(r0.FileName, "set.cdm");
    r0.AcqRange = 100000;
    r0.PulseWidths[0].PulseWidth = 100;
    r0.PointStep = 50;
    // The 2.5 puts point 1 exactly on a half, so the distance check below tells rounding to even
    // (1002) from rounding up (1003). The 3 gives the three data rows.
    r0.Sampling.Segments[0] = {2.5, 0, 3, 0, 0};
    r0.SmpStart = 1000;
    for (int i = 0; i < 4; ++i) {
        ws.WaveRec(i).Averages = 64;
        ws.WaveRec(i).AverageTime = 30;
        // Levels are in thousandths of a dB: point 1 holds 12346 and is written as 12.346.
        for (int p = 0; p < 3; ++p) ws.Wave(i).Data16[static_cast<std::size_t>(p)] = 12345 + p;
    }
    // Hidden after its values are set: slot 3 still lists its averages, but its fibre end becomes
    // dashes and its level cells stay empty.
    ws.WaveRec(3).DispOn = 0;
    const QStringList l = Lines(dispersion::WriteCDFiberEndText(ws, QStringLiteral("d")));
    ASSERT_EQ(l.size(), 13 + 3);
    EXPECT_EQ(l[1], QStringLiteral("File name:,\"set.cdm\""));
    EXPECT_EQ(l[4], QStringLiteral("PW:,100,\"ns\""));
    EXPECT_EQ(l[5], QStringLiteral("Resolution:,50,\"cm\""));
    EXPECT_EQ(l[6], QStringLiteral("Wavelength[nm]:,1310,1383,1490,1550"));
    EXPECT_EQ(l[7], QStringLiteral("Center Wavelength[nm]:,1310.230,1383.230,1490.230,1550.230"));
    EXPECT_EQ(l[9], QStringLiteral("Averages:, 64 ( 30 s), 64 ( 30 s), 64 ( 30 s), 64 ( 30 s)"));
    EXPECT_TRUE(l[10].startsWith(QStringLiteral("Fiber End[") + ws.Units.BaseUnitText + QStringLiteral("]:,")));
    EXPECT_TRUE(l[10].endsWith(QStringLiteral(",----")));
    EXPECT_TRUE(l[11].isEmpty());
    EXPECT_EQ(l[12], QStringLiteral("Waveform data,\"[") + ws.Units.BaseUnitText + QStringLiteral(",dB]\""));
    // Position 1000 + round(2.5) = 1002 (half to even) for point 1.
    const QString d1 = model::FormatPattern(model::PosToDistTrace(ws, 0, 3, 1002), QStringLiteral("##0.00000"));
    // Data starts at index 13, so 14 is point 1. Each of the four members takes two cells,
    // distance then level, which makes cell 7 the level of slot 3.
    const QStringList cells = l[14].split(QLatin1Char(','));
    ASSERT_EQ(cells.size(), 8);
    EXPECT_EQ(cells[0], d1);
    EXPECT_EQ(cells[1], QStringLiteral("12.346"));
    EXPECT_EQ(cells[7], QString()) << "a hidden member leaves its level empty";
}

TEST_F(CDTextFileTest, WritesUtf8CrLfAndReplacesOnlyWhenComplete) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_EQ(dispersion::WriteCDTextFile(path, ws, link.State, QStringLiteral("d")), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("<Format version>,\"V3.1\"\r\n<Acquired>")) << "no byte-order mark";
    // The folder listing also proves that no temporary file is left beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.csv")});

    // A missing folder: no file at all.
    const QString missing = dir.filePath(QStringLiteral("none/out.csv"));
    EXPECT_EQ(dispersion::WriteCDTextFile(missing, ws, link.State, QStringLiteral("d")), ENOENT);
    EXPECT_FALSE(QFile::exists(missing));

    // A read-only file keeps its bytes.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The other layout would give different bytes, so the comparison below would notice an
    // overwrite. Replacing a file by renaming needs rights on the folder and not on the file, so
    // the refusal has to come from the file's own mode.
    ws.SelState.DispMode[1] = 1;
    EXPECT_EQ(dispersion::WriteCDTextFile(path, ws, link.State, QStringLiteral("d")), EACCES);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.csv")});
}

// A new file takes its mode from the umask, and a save to a link writes the
// file the link names, as every writer of user files does.
TEST_F(CDTextFileTest, NewFilesFollowTheUmaskAndLinksAreWrittenThrough) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.csv"));
    // The umask belongs to the whole process, so it is put back before the first ASSERT can leave
    // the test. A file created with 0666 under 077 ends up as 0600.
    const mode_t old = ::umask(077);
    const int written = dispersion::WriteCDTextFile(path, ws, link.State, QStringLiteral("d"));
    ::umask(old);
    ASSERT_EQ(written, 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const QString target = dir.filePath(QStringLiteral("target.csv"));
    const QString linked = dir.filePath(QStringLiteral("linked.csv"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The link holds a relative name, which is resolved from the link's own folder and not from
    // the working directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("target.csv"), linked));
    ASSERT_EQ(dispersion::WriteCDTextFile(linked, ws, link.State, QStringLiteral("d")), 0);
    // Renaming a new file onto the link's path would turn the link into a plain file and leave
    // "old" in the target; this and the read below rule out both.
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<Format version>"));
}

}  // namespace
