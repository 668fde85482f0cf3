/*
 * Checks the texts DispSamplingInfo builds for the sampling information of one trace record, each
 * picked out by its index in the returned column. The fixture holds a workspace and a separate
 * record; a test changes fields of either, asks for a fresh column and compares single entries.
 * The last test covers the choice of records instead: one column for the current trace, or two for
 * the traces of slots A and B.
 */
#include "dialogs/core/sampling_info_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/core/tests/dialog_ws.h"
#include "model/text_fields.h"

namespace {

using namespace dialogs;

class SamplingInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws = testing_dialogs::MakeDialogWorkspace();
        // The IOR is held in millionths, so 1500000 is 1.5.
        rec.IOR = 1500000;
        rec.Wavelength = 1310;
        rec.FileKind = 2;
        rec.AcqRangeMode = 1;
        rec.AnalysisMode = 1;
    }
    // Builds the whole column again on each call, so a changed field of rec or ws shows in the
    // next result.
    SamplingColumn Column(int dateFormat = 0) { return DispSamplingInfo(*ws, rec, dateFormat); }

    std::unique_ptr<model::Workspace> ws;
    model::TraceRecord rec{};
};

// Zero takes the singular just as one does, and with file kind 7 both texts stay empty even though
// the record holds counts.
TEST_F(SamplingInfoTest, AveragesAndAttenuator) {
    struct Case {
        std::int32_t averages, seconds;
        std::int16_t kind;
        QString averagesText, secondsText;
    } cases[] = {
        {1, 1, 2, QStringLiteral("1 time"), QStringLiteral("1 second")},
        {16, 30, 2, QStringLiteral("16 times"), QStringLiteral("30 seconds")},
        {0, 0, 2, QStringLiteral("0 time"), QStringLiteral("0 second")},
        {16, 30, 7, QString(), QString()},
    };
    for (const Case& c : cases) {
        rec.Averages = c.averages;
        rec.AverageTime = c.seconds;
        rec.FileKind = c.kind;
        const SamplingColumn col = Column();
        EXPECT_EQ(col[8], c.averagesText);
        EXPECT_EQ(col[9], c.secondsText);
    }

    // The attenuator value is in thousandths of a dB: 12500 reads 12.5dB and 500 reads 0.5dB.
    // Modes 0, 1 and 4 ignore the value, and a mode outside 0 to 4 gives an empty text.
    struct Atten {
        std::int16_t mode, value;
        QString text;
    } attens[] = {
        {0, 12500, QStringLiteral("None")},
        {4, 12500, QStringLiteral("None")},
        {1, 12500, QStringLiteral("Auto(Full Trace)")},
        {2, 12500, QStringLiteral("12.5dB(Auto)")},
        {3, 12500, QStringLiteral("12.5dB")},
        {3, 500, QStringLiteral("0.5dB")},
        {5, 12500, QString()},
        {-1, 12500, QString()},
    };
    // The record still has file kind 7 from the last case above, so these texts must not depend on
    // the kind that blanks the averages.
    for (const Atten& a : attens) {
        rec.AttenuatorMode = a.mode;
        rec.Attenuator = a.value;
        EXPECT_EQ(Column()[10], a.text) << a.mode;
    }
}

// Fiber 0 reads GI, while both 1 and -1 read SM. A wavelength below 100 is padded to three digits,
// so 85 becomes 085nm.
TEST_F(SamplingInfoTest, UnitWavelengthRangeAndPositions) {
    struct Case {
        std::int32_t wavelength;
        std::int16_t fiber;
        QString text;
    } cases[] = {
        {1310, 0, QStringLiteral("1310nm(GI)")},
        {1310, 1, QStringLiteral("1310nm(SM)")},
        {1550, -1, QStringLiteral("1550nm(SM)")},
        {85, 1, QStringLiteral("085nm(SM)")},
    };
    for (const Case& c : cases) {
        rec.Wavelength = c.wavelength;
        rec.SingleModeFiber = c.fiber;
        EXPECT_EQ(Column()[1], c.text);
    }

    // The unit's name takes up to 80 bytes.
    const QByteArray unit = QByteArray("Optical unit with a long name ").repeated(2);
    // The 60 bytes are copied without a terminator; the zeros of the value-initialised record end
    // the name. Its trailing space is expected to survive.
    std::memcpy(rec.OpticalUnit, unit.constData(), static_cast<std::size_t>(unit.size()));
    EXPECT_EQ(Column()[0], QString::fromLatin1(unit));

    // Positions through the record's own zero offset and IOR (here 1 cm a
    // position at 1.5, half that at 3.0), not the current trace's.
    ws->CurWaveRec().ZeroOffset = 99999;
    // At IOR 3.0 a position is 0.5 cm. The range of 2000000 positions is 10 km and the resolution
    // of 100 is 50 cm, both without the zero offset. The start is (0 - 100000) positions, or -0.5
    // km, and the end (1100000 - 100000), or 5 km.
    rec.IOR = 3000000;
    rec.ZeroOffset = 100000;
    rec.AcqRange = 2000000;
    rec.SmpStart = 0;
    rec.SmpEnd = 1100000;
    rec.SmpRes = 100;
    rec.PulseWidth = 1000;
    rec.AcqRangeMode = 0;
    SamplingColumn col = Column();
    EXPECT_EQ(col[2], QStringLiteral("10.00000km(Auto)"));
    EXPECT_EQ(col[3], QStringLiteral("1000ns"));
    EXPECT_EQ(col[4], QStringLiteral("-0.50000km"));
    EXPECT_EQ(col[5], QStringLiteral("5.00000km"));
    EXPECT_EQ(col[6], QStringLiteral("0.00050km"));
    // Just the mode differs from the case before, so the "(Auto)" suffix must come from mode 0
    // alone.
    rec.AcqRangeMode = 1;
    EXPECT_EQ(Column()[2], QStringLiteral("10.00000km"));
}

// Mode 0 with view 1 names the dispersion view whatever the analysis mode is. The same view under
// mode 1 falls back to the analysis mode, where 1 reads Auto and 2 reads Manual.
TEST_F(SamplingInfoTest, SamplingModeByViewAndAnalysis) {
    struct Case {
        std::int16_t mode, view, analysis;
        QString text;
    } cases[] = {
        {0, 0, 1, QStringLiteral("Auto")},
        {0, 0, 2, QStringLiteral("Manual")},
        {0, 1, 2, QStringLiteral("Chromatic Dispersion")},
        {1, 1, 2, QStringLiteral("Manual")},
    };
    for (const Case& c : cases) {
        ws->SelState.DispMode = {c.mode, c.view};
        rec.AnalysisMode = c.analysis;
        EXPECT_EQ(Column()[7], c.text);
    }
}

TEST_F(SamplingInfoTest, DateTimeAndTitle) {
    // Day, month, year, a fourth value that appears in none of the expected texts, then hour and
    // minute. Format 7 matches no date order, so the date part is empty and the space and time
    // remain.
    const std::int16_t dt[6] = {8, 4, 2002, 0, 13, 5};
    std::memcpy(rec.DateTime, dt, sizeof dt);
    struct Case {
        int lang, format;
        QString text;
    } cases[] = {
        {20000, 0, QStringLiteral("08-Apr-2002 13:05")},
        {20000, 1, QStringLiteral("Apr-08-2002 13:05")},
        {10000, 2, QStringLiteral("2002-04-08 13:05")},
        {20000, 7, QStringLiteral(" 13:05")},
    };
    for (const Case& c : cases) {
        ws->LangOffset = c.lang;
        EXPECT_EQ(Column(c.format)[11], c.text);
    }
    // The ampersand must come back single, not doubled as a widget caption would need it.
    model::StrToByte(QStringLiteral("Span A&B"), rec.Title);
    EXPECT_EQ(Column()[12], QStringLiteral("Span A&B"));
    // Only the first 33 bytes are the title.
    std::memset(rec.Title, 'T', sizeof rec.Title);
    EXPECT_EQ(Column()[12], QString(33, QLatin1Char('T')));
}

// The slots are set first to show that they have no effect until the mode is ModeBothEnds: before
// that, A is the current trace and B is null. The checks compare addresses, so the workspace's own
// records must be returned, not copies.
TEST_F(SamplingInfoTest, ColumnsFollowTheMode) {
    ws->SelState.WaveNoA = 2;
    ws->SelState.WaveNoB = 5;
    EXPECT_FALSE(SamplingTwoColumns(*ws));
    EXPECT_EQ(SamplingRecordA(*ws), &ws->CurWaveRec());
    EXPECT_EQ(SamplingRecordB(*ws), nullptr);
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    EXPECT_TRUE(SamplingTwoColumns(*ws));
    EXPECT_EQ(SamplingRecordA(*ws), &ws->WaveRec(2));
    EXPECT_EQ(SamplingRecordB(*ws), &ws->WaveRec(5));
}

}  // namespace
