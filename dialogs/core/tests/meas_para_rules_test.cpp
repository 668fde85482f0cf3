// The measurement parameters' checks, storing and texts, with plain data.
#include <gtest/gtest.h>

#include "dialogs/core/meas_para_rules.h"
#include "dialogs/core/tests/dialog_ws.h"

namespace {

using namespace dialogs;

// An entry as the dialog shows a record with IOR 1.5, splice 0.05 dB,
// return loss 40 dB, fibre end 3 dB, factor 0 and Return Loss.
MeasParaEntry Untouched() {
    // Only the texts are set here. The method, the enabled flags and the edited flags keep their
    // defaults, and a test switches them where it needs to.
    MeasParaEntry e;
    e.Ior = QStringLiteral("1.500000");
    e.Splice = QStringLiteral("0.05");
    e.ReturnLoss = QStringLiteral("40");
    e.FiberEnd = QStringLiteral("3");
    e.CalFactor = QStringLiteral("0.00");
    return e;
}

// The same values as the entry above, in the record's units: the index in millionths, the
// thresholds in thousandths of a dB. 1500000 is 1.5, 50 is 0.05 dB and 40000 is 40 dB.
void SetRecord(model::TraceRecord& r) {
    r.IOR = 1500000;
    r.SpliceThreshold = 50;
    r.ReflThreshold = 40000;
    r.EndThreshold = 3000;
    r.BSL = 0;
    r.MeasMethod = 0;
    r.BackscatterRef = 62500;
}

// CheckMeasPara stops at the first bad box and returns that box with its message. The splice
// threshold is looked at before the others and the fibre end before the IOR, so changing the order
// changes which message the user sees.
TEST(MeasParaCheck, RefusesTheFirstInvalidBoxInOrder) {
    const QString iorMsg = QStringLiteral("IOR extent 1.400000 to 1.699999.");
    struct Case {
        const char* name;
        // Sets the lower end of the IOR range: 1.0 for mode 0, 1.2 for mode 2 and 1.4 for mode 4.
        // The upper end, 1.699999, is the same in all three.
        int iorMode;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(MeasParaEntry&);
        MeasBox failed;
        QString message;
    } cases[] = {
        {"IorMode 2 refuses 1.15", 2, [](MeasParaEntry& e) { e.Ior = "1.15"; }, MeasBox::Ior,
         QStringLiteral("IOR extent 1.200000 to 1.699999.")},
        {"IorMode 0 names 1.0", 0, [](MeasParaEntry& e) { e.Ior = "0.9"; }, MeasBox::Ior,
         QStringLiteral("IOR extent 1.000000 to 1.699999.")},
        {"IorMode 2 takes 1.25", 2, [](MeasParaEntry& e) { e.Ior = "1.25"; }, MeasBox::None, {}},
        {"1.7 is above the range", 4, [](MeasParaEntry& e) { e.Ior = "1.7"; }, MeasBox::Ior, iorMsg},
        {"1.699999 is the top", 4, [](MeasParaEntry& e) { e.Ior = "1.699999"; }, MeasBox::None, {}},
        {"1.4 is the bottom", 4, [](MeasParaEntry& e) { e.Ior = "1.4"; }, MeasBox::None, {}},
        {"empty IOR", 4, [](MeasParaEntry& e) { e.Ior = ""; }, MeasBox::Ior, iorMsg},
        {"splice 0.00", 4, [](MeasParaEntry& e) { e.Splice = "0.00"; }, MeasBox::Splice,
         QStringLiteral("Threshold Splice loss extent 0.01 to 9.00dB.")},
        {"splice 9.5", 4, [](MeasParaEntry& e) { e.Splice = "9.5"; }, MeasBox::Splice,
         QStringLiteral("Threshold Splice loss extent 0.01 to 9.00dB.")},
        {"splice 9.00", 4, [](MeasParaEntry& e) { e.Splice = "9.00"; }, MeasBox::None, {}},
        {"splice 0,01", 4, [](MeasParaEntry& e) { e.Splice = "0,01"; }, MeasBox::None, {}},
        {"return loss 61", 4, [](MeasParaEntry& e) { e.ReturnLoss = "61"; }, MeasBox::ReturnLoss,
         QStringLiteral("Threshold Return loss extent 20 to 60dB.")},
        {"return loss empty under Height",
         4,
         [](MeasParaEntry& e) {
             e.ReturnLoss = "";
             // With method 1 an empty return loss box is no error, unlike a wrong one under the
             // default method.
             e.Method = 1;
         },
         MeasBox::None,
         {}},
        {"fibre end 0", 4, [](MeasParaEntry& e) { e.FiberEnd = "0"; }, MeasBox::FiberEnd,
         QStringLiteral("Threshold Fiber end extent 1 to 99dB.")},
        {"factor -10", 4, [](MeasParaEntry& e) { e.CalFactor = "-10"; }, MeasBox::CalFactor,
         QStringLiteral("Calibration factor -9.99 to 9.99.")},
        {"every box wrong: splice first", 4,
         [](MeasParaEntry& e) {
             e.Splice = "0";
             e.ReturnLoss = "5";
             e.FiberEnd = "";
             e.Ior = "2";
             e.CalFactor = "11";
         },
         MeasBox::Splice, QStringLiteral("Threshold Splice loss extent 0.01 to 9.00dB.")},
        {"fibre end before IOR", 4,
         [](MeasParaEntry& e) {
             e.FiberEnd = "100";
             e.Ior = "";
         },
         MeasBox::FiberEnd, QStringLiteral("Threshold Fiber end extent 1 to 99dB.")},
        {"disabled boxes are not read",
         4,
         [](MeasParaEntry& e) {
             // All four texts are empty and would fail if read, so passing shows that the enabled
             // flag is tested before the text. The IOR box has no such flag in this row and stays
             // valid.
             e.Splice = e.ReturnLoss = e.FiberEnd = e.CalFactor = "";
             e.SpliceEnabled = e.ReturnLossEnabled = e.FiberEndEnabled = e.CalFactorEnabled = false;
         },
         MeasBox::None,
         {}},
    };
    // One record serves every row, as each row edits only its own fresh entry.
    auto ws = testing_dialogs::MakeDialogWorkspace();
    SetRecord(ws->CurWaveRec());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasParaEntry e = Untouched();
        c.edit(e);
        const MeasParaCheck r = CheckMeasPara(e, ws->CurWaveRec(), c.iorMode, 20000);
        EXPECT_EQ(r.Failed, c.failed);
        EXPECT_EQ(r.Message, c.message);
    }
}

TEST(MeasParaCheck, NewValuesAsTheRecordHoldsThem) {
    auto ws = testing_dialogs::MakeDialogWorkspace();
    SetRecord(ws->CurWaveRec());
    MeasParaEntry e = Untouched();
    // Both a comma and a point are read as the decimal sign, and the value is scaled to
    // millionths: 1,55 becomes 1550000.
    e.Ior = QStringLiteral("1,55");
    e.Splice = QStringLiteral("0,125");  // halves to even: 125 stays 125
    e.ReturnLoss = QStringLiteral("25");
    e.FiberEnd = QStringLiteral("12");
    // The sign and the third decimal survive the scaling: -0.255 is stored as -255.
    e.CalFactor = QStringLiteral("-0.255");
    // Method 1 does not stop a readable return loss from being taken, as the 25000 below shows.
    e.Method = 1;
    const MeasParaValues v = CheckMeasPara(e, ws->CurWaveRec(), 4, 20000).Values;
    EXPECT_EQ(v.Ior, 1550000);
    EXPECT_EQ(v.Splice, 125);
    EXPECT_EQ(v.Refl, 25000);
    EXPECT_EQ(v.End, 12000);
    EXPECT_EQ(v.Bsl, -255);
    EXPECT_EQ(v.Method, 1);

    // A disabled box keeps the record's value whatever it shows.
    e.ReturnLossEnabled = false;
    // The box still reads 25, yet the result is the record's 40 dB.
    EXPECT_EQ(CheckMeasPara(e, ws->CurWaveRec(), 4, 20000).Values.Refl, 40000);
}

// The boxes show the thresholds the search uses: unset (0) as the search's,
// outside the ranges exactly as stored. Such a value stays as stored while
// its box is not edited; a box edited stores what it reads, even the very
// text it showed, and is checked against the range.
TEST(MeasParaCheck, TheBoxesShowWhatTheSearchUsesAndStoreWhatIsTyped) {
    auto ws = testing_dialogs::MakeDialogWorkspace();
    model::TraceRecord& r = ws->CurWaveRec();
    SetRecord(r);
    struct Shown {
        std::int32_t splice, refl, end;  // stored
        // The thresholds in use are passed in beside the record, so a stored 0 can be shown as the
        // value that replaces it, such as 200 for the splice loss.
        analysis::SearchThresholds inEffect;
        const char *sloss, *rloss, *fiber;
    } shown[] = {
        {50, 40000, 3000, {50, 40000, 3000}, "0.05", "40", "3"},
        {1234, 25500, 3000, {1234, 25500, 3000}, "1.23", "25.5", "3"},
        {0, 0, 0, {200, 55000, 3000}, "0.20", "55", "3"},
        {5, 65535, 150000, {5, 65535, 150000}, "0.005", "65.535", "150"},
        {12000, 10000, 500, {12000, 10000, 500}, "12.00", "10", "0.5"},
    };
    for (const Shown& c : shown) {
        r.SpliceThreshold = c.splice;
        r.ReflThreshold = c.refl;
        r.EndThreshold = c.end;
        const ThresholdTexts t = ShownThresholdTexts(r, c.inEffect);
        EXPECT_EQ(t.Splice, QLatin1String(c.sloss));
        EXPECT_EQ(t.ReturnLoss, QLatin1String(c.rloss));
        EXPECT_EQ(t.FiberEnd, QLatin1String(c.fiber));
    }

    struct Case {
        std::int32_t splice, refl, end;     // stored
        const char *sloss, *rloss, *fiber;  // the boxes at OK
        // The first two rows below have the same texts and differ only in this flag: unedited, the
        // stored zeros stay; edited, the same texts become 200, 55000 and 3000.
        bool edited;                        // all three typed by the user
        MeasBox failed;
        std::int32_t wantSplice, wantRefl, wantEnd;
    } cases[] = {
        {0, 0, 0, "0.20", "55", "3", false, MeasBox::None, 0, 0, 0},
        {0, 0, 0, "0.20", "55", "3", true, MeasBox::None, 200, 55000, 3000},
        {0, 0, 0, "0.30", "50", "4", true, MeasBox::None, 300, 50000, 4000},
        {5, 65535, 150000, "0.005", "65.535", "150", false, MeasBox::None, 5, 65535, 150000},
        {5, 65535, 150000, "0.01", "60", "99", true, MeasBox::None, 10, 60000, 99000},
        {5, 65535, 150000, "0.02", "65.535", "150", true, MeasBox::ReturnLoss, 0, 0, 0},
        // Within the ranges the boxes are read, edited or not.
        {50, 40000, 3000, "0.05", "45", "3", false, MeasBox::None, 50, 45000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refl << " " << c.sloss << " " << c.rloss << " " << c.fiber << " "
                                        << c.edited);
        r.SpliceThreshold = c.splice;
        r.ReflThreshold = c.refl;
        r.EndThreshold = c.end;
        MeasParaEntry e = Untouched();
        e.Splice = QLatin1String(c.sloss);
        e.ReturnLoss = QLatin1String(c.rloss);
        e.FiberEnd = QLatin1String(c.fiber);
        // One flag sets all three boxes, so in the refused row 65.535 fails because it counts as
        // typed; unedited, the same text passes two rows earlier.
        e.SpliceEdited = e.ReturnLossEdited = e.FiberEndEdited = c.edited;
        const MeasParaCheck k = CheckMeasPara(e, r, 4, 20000);
        ASSERT_EQ(k.Failed, c.failed);
        // A refused entry has no values to compare, and the zeros in its row are fillers.
        if (c.failed != MeasBox::None) continue;
        EXPECT_EQ(k.Values.Splice, c.wantSplice);
        EXPECT_EQ(k.Values.Refl, c.wantRefl);
        EXPECT_EQ(k.Values.End, c.wantEnd);
    }
}

// StoreMeasPara returns 2 when nothing differs from the record and 1 otherwise, raises
// MeasParaFlag for a new index, and marks what has to be redone in Update. A new factor or
// threshold sets Update to 1. A new method alone sets it to 2, but leaves a 1 that is already
// there, so the larger request is not lost.
TEST(MeasParaStore, ResultCodesAndUpdateState) {
    struct Case {
        const char* name;
        std::int32_t ior, splice, bsl;
        std::int16_t method;
        std::int16_t updateBefore;
        std::int16_t dlgReturn, paraFlag, updateAfter;
    } cases[] = {
        {"nothing changed", 1500000, 50, 0, 0, 0, 2, 0, 0},
        {"the index alone", 1550000, 50, 0, 0, 2, 1, 1, 2},
        {"the factor alone", 1500000, 50, 1500, 0, 0, 1, 0, 1},
        {"the method alone", 1500000, 50, 0, 1, 0, 1, 0, 2},
        {"the method alone keeps a search", 1500000, 50, 0, 1, 1, 1, 0, 1},
        {"method and threshold", 1500000, 60, 0, 1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ws = testing_dialogs::MakeDialogWorkspace();
        SetRecord(ws->CurWaveRec());
        ws->SelState.CurWave[0] = 3;
        // Points at the same slot as CurWave, so the update mark is expected in MeasState[3] and
        // the index in slot record 3.
        ws->SelState.MeasStateNo = 3;
        // The slot record starts with the same index as the current one, so a difference
        // afterwards can only come from the store.
        ws->WaveRec(3).IOR = 1500000;
        ws->MeasState[3].Update = c.updateBefore;
        // The return loss and fibre end repeat what SetRecord wrote, so they do not count as
        // changes in any row.
        const MeasParaValues v{c.ior, c.splice, 40000, 3000, c.bsl, c.method};
        EXPECT_EQ(StoreMeasPara(*ws, v), c.dlgReturn);
        EXPECT_EQ(ws->SelState.MeasParaFlag, c.paraFlag);
        EXPECT_EQ(ws->MeasState[3].Update, c.updateAfter);
        const model::TraceRecord& cur = ws->CurWaveRec();
        EXPECT_EQ(cur.IOR, c.ior);
        EXPECT_EQ(ws->WaveRec(3).IOR, c.ior) << "the slot record takes the index";
        EXPECT_EQ(ws->WaveRec(3).SpliceThreshold, 0) << "and nothing else";
        EXPECT_EQ(cur.SpliceThreshold, c.splice);
        EXPECT_EQ(cur.MeasMethod, c.method);
        EXPECT_EQ(cur.BSL, c.bsl);
        // The coefficient follows the factor on every row: a factor of 1500 gives 62500 - 1500 =
        // 61000.
        EXPECT_EQ(cur.BackscatterCoef, 62500 - c.bsl);
    }
}

TEST(CalFactor, ClampsAndTexts) {
    struct Case {
        double factor;
        std::int32_t ref;
        const char* factorText;
        const char* levelText;
        bool clamped;
    } cases[] = {
        {0.0, 62500, "0.00", "-62.500", false},    {12.0, 62500, "+9.99", "-52.510", true},
        {-10.0, 0, "-9.99", "-09.990", true},      {1.5, -4000, "+1.50", "+05.500", false},
        {-0.25, 62500, "-0.25", "-62.750", false}, {9.99, 9990, "+9.99", "00.000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        const CalFactorState s = ApplyCalFactor(c.factor, c.ref);
        EXPECT_EQ(s.FactorText, QString::fromLatin1(c.factorText));
        EXPECT_EQ(s.LevelText, QString::fromLatin1(c.levelText));
        EXPECT_EQ(s.Clamped, c.clamped);
    }
}

// The first part checks when there is a position to calculate with, the second that a preview with
// another index leaves the record's own index alone.
TEST(CalcPreview, PositionByStateAndTheIndexPutBack) {
    // Mode 0 needs a trace shown and ignores mix, while mode 5 needs mix and ignores shown; the
    // first and third rows set the wrong one of the two and get -1. Mode 4 is the one with
    // distance mode 0.
    struct Case {
        std::int16_t mode, shown, mix;
        std::int32_t pos;
        std::int16_t distMode;
    } cases[] = {
        {0, 0, 5, -1, 2},   {0, 3, 0, 1000, 2}, {5, 3, 0, -1, 2},
        {5, 0, 2, 1000, 2}, {4, 0, 0, 1000, 0}, {1, 0, 0, 1000, 2},
    };
    for (const Case& c : cases) {
        const CalcPosition p = ChooseCalcPosition(c.mode, c.shown, c.mix, 1000);
        EXPECT_EQ(p.Position, c.pos) << c.mode;
        // Without a position the distance mode has no meaning, so it is not compared.
        if (p.Position >= 0) {
            EXPECT_EQ(p.Mode, c.distMode) << c.mode;
        }
    }

    auto ws = testing_dialogs::MakeDialogWorkspace();
    ws->CurWaveRec().ZeroOffset = 1000;
    const CalcPosition at{31000, 2};
    // 31000 less the zero offset of 1000 is 30000, or 0.3 km at index 1.5. Distance goes inversely
    // with the index, so at 1.0 it is 0.3 * 1.5 = 0.45 km.
    EXPECT_EQ(IorPreviewText(*ws, at, 1500000), QStringLiteral("0.30000"));
    EXPECT_EQ(IorPreviewText(*ws, at, 1000000), QStringLiteral("0.45000"));
    // The preview calculates with the trial index, so the record must have its own back by now;
    // otherwise merely typing an index would change the trace.
    EXPECT_EQ(ws->CurWaveRec().IOR, 1500000);
    // A default CalcPosition stands for no position and shows stars in place of a distance.
    EXPECT_EQ(IorPreviewText(*ws, CalcPosition{}, 1000000), QStringLiteral("********"));
}

// Kind 7 is locked in both display modes tried. For kind 1 in measurement mode 0 the display mode
// decides, and for kind 2 measurement modes 3 and 4 lock the boxes where mode 1 does not.
TEST(MeasLocks, ByFileKindModeAndState) {
    struct Case {
        std::int16_t kind, measMode, dispMode0;
        bool locked;
    } cases[] = {
        {7, 0, 0, true}, {7, 0, 1, true}, {1, 0, 0, true},  {1, 0, 1, false},
        {2, 3, 0, true}, {2, 4, 0, true}, {2, 1, 0, false}, {2, 0, 2, false},
    };
    auto ws = testing_dialogs::MakeDialogWorkspace();
    for (const Case& c : cases) {
        // The kind is read from the record, while the two modes are passed in as arguments.
        ws->CurWaveRec().FileKind = c.kind;
        EXPECT_EQ(MeasBoxesLocked(ws->CurWaveRec(), c.measMode, c.dispMode0), c.locked)
            << c.kind << " " << c.measMode << " " << c.dispMode0;
    }
}

}  // namespace
