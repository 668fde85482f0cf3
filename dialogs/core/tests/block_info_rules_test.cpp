/*
 * Checks the texts the block information pages show for a trace. The tests write raw fields into
 * the workspace's current record, build a page from it and compare captions, headings and values
 * row by row. A page reflects the record as it stood when the page was built, so fields have to be
 * set first. Writes last until the end of a test, and the next test starts from a new workspace;
 * only the date cases mostly bypass it and call BlockDateText directly.
 */
#include "dialogs/core/block_info_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/core/tests/dialog_ws.h"
#include "model/text_fields.h"
#include "platform/strings.h"

namespace {

using namespace dialogs;

class BlockInfoTest : public ::testing::Test {
protected:
    // The expected texts rest on this workspace's defaults: LangOffset 20000 gives English names,
    // and one position is 0.00001 km.
    void SetUp() override { ws = testing_dialogs::MakeDialogWorkspace(); }
    model::TraceRecord& Cur() { return ws->CurWaveRec(); }
    BlockPage Page(int page, int dateFormat = 0) { return ShowBlockPage(*ws, BlockInfoContext{dateFormat}, page); }
    // Builds the whole page for one row, so a call made after a field changes already sees the new
    // value.
    QString Value(int page, int row) { return Page(page).Rows[row].Value; }

    std::unique_ptr<model::Workspace> ws;
};

TEST_F(BlockInfoTest, PagesShowTheirRowsAndHeadings) {
    struct Case {
        int page;
        int rowsShown;
        bool info12;
        int heading;  // -1 none
        const char* caption0;
    } cases[] = {
        {PageGeneral, 12, true, 4, "Language Code"},
        {PageSupplier, 7, false, -1, "Supplier Name"},
        {PageFixed1, 9, false, -1, "Date"},
        {PageFixed2, 12, false, 8, "IOR"},
    };
    for (const Case& c : cases) {
        bool valid = false;
        const BlockPage p = ShowBlockPage(*ws, {}, c.page, &valid);
        EXPECT_TRUE(valid);
        // Shown rows run from 0 without gaps, and a heading takes up a row of its own that must
        // carry no value.
        for (int i = 0; i < kBlockRows; ++i) {
            EXPECT_EQ(p.Rows[i].Shown, i < c.rowsShown) << c.page << " row " << i;
            EXPECT_EQ(p.Rows[i].Heading, i == c.heading) << c.page << " row " << i;
            if (!p.Rows[i].Shown || p.Rows[i].Heading) {
                EXPECT_TRUE(p.Rows[i].Value.isEmpty());
            }
        }
        EXPECT_EQ(p.Info12Shown, c.info12);
        EXPECT_EQ(p.Rows[0].Caption, QString::fromLatin1(c.caption0));
    }
    EXPECT_EQ(Page(PageGeneral).Rows[5].Caption, QStringLiteral("   Originating"));
    // Starts at the opposite of the expected result, so the check fails if the call leaves it
    // untouched.
    bool valid = true;
    ShowBlockPage(*ws, {}, 5, &valid);
    EXPECT_FALSE(valid);
}

// An unknown language still shows its code and colon, while an unknown flag leaves the row empty.
// Two zero bytes reduce the language to the colon alone.
TEST_F(BlockInfoTest, GeneralPageCodesAndTexts) {
    struct Case {
        QByteArray language, flag;
        QString languageText, flagText;
    } cases[] = {
        {"EN", "CC", QStringLiteral("EN: English"), QStringLiteral("CC: Current condition")},
        {"CH", "OT", QStringLiteral("CH: Chinese"), QStringLiteral("OT: other")},
        {"XX", "XY", QStringLiteral("XX:"), QString()},
        {QByteArray(2, '\0'), QByteArray(2, '\0'), QStringLiteral(":"), QString()},
    };
    for (const Case& c : cases) {
        // Exactly two bytes are copied: the codes sit in the record without a terminator.
        std::memcpy(Cur().LanguageCode, c.language.constData(), 2);
        std::memcpy(Cur().DataFlag, c.flag.constData(), 2);
        const BlockPage p = Page(PageGeneral);
        EXPECT_EQ(p.Rows[0].Value, c.languageText);
        EXPECT_EQ(p.Rows[8].Value, c.flagText);
    }

    // Texts: their first 42 characters (General), 40 (Supplier); no cut at
    // control characters here.
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    std::memcpy(Cur().CableID, sixty.toLatin1().constData(), 60);
    std::memset(Cur().CableID + 60, 'N', 4);  // the number-part words are not text
    const QString other = QStringLiteral("abcdefghij").repeated(12);
    std::memcpy(Cur().OtherInfo, other.toLatin1().constData(), 120);
    // The comment field is used as two halves of 60 bytes: the first goes to row 11, the second to
    // Info12.
    model::StrToByte(QStringLiteral("first\tline"), Cur().Comment, 60);
    model::StrToByte(QStringLiteral("second"), Cur().Comment + 60, 60);
    Cur().Wavelength = 1550;
    // 123456 positions of 0.00001 km give 1.23456 km.
    Cur().ZeroOffset = 123456;
    const BlockPage g = Page(PageGeneral);
    EXPECT_EQ(g.Rows[1].Value, sixty.left(42));
    EXPECT_EQ(g.Rows[3].Value, QStringLiteral("1550 nm"));
    EXPECT_EQ(g.Rows[9].Value, QStringLiteral("1.23456 km"));
    EXPECT_EQ(g.Rows[11].Value, QStringLiteral("first\tline"));
    EXPECT_EQ(g.Info12, QStringLiteral("second"));
    EXPECT_EQ(Value(PageSupplier, 6), other.left(40));
}

TEST_F(BlockInfoTest, PulseWidthLists) {
    ws->Units.DistUnit = 1;  // m, so that the spacings show their rounding
    model::SetUnitFormat(*ws);
    for (int k = 0; k < model::kMaxPulseWidths; ++k) {
        Cur().PulseWidths[k].PulseWidth = 10 * (k + 1);
        // DataSpacing counts ten-thousandths of a position, so 25000 is 2.5 positions, or 0.025 m
        // at 0.01 m each. The third entry tells halves-to-even from cutting off: both turn 2.5
        // into 2, but 3.5 becomes 4 rather than 3.
        Cur().PulseWidths[k].DataSpacing = k == 2 ? 35000 : 25000;  // 2.5 and 3.5 positions
        Cur().PulseWidths[k].PointCount = 1000 + k;
    }
    // At most seven widths are listed, and a count of exactly seven already ends in the dots, just
    // as eight does.
    struct Case {
        int count;
        QString widths;
    } cases[] = {
        {0, QString()},
        {1, QStringLiteral("10ns")},
        {7, QStringLiteral("10ns, 20ns, 30ns, 40ns, 50ns, 60ns, 70ns, ...")},
        {8, QStringLiteral("10ns, 20ns, 30ns, 40ns, 50ns, 60ns, 70ns, ...")},
    };
    for (const Case& c : cases) {
        Cur().PulseWidthCount = c.count;
        const BlockPage p = Page(PageFixed1);
        EXPECT_EQ(p.Rows[5].Value, QString::number(c.count));
        EXPECT_EQ(p.Rows[6].Value, c.widths) << c.count;
        EXPECT_EQ(p.Rows[8].Value.isEmpty(), c.count == 0);
    }
    // The entries past the third stay filled, so the lists must stop at the count and not at the
    // first empty entry.
    Cur().PulseWidthCount = 3;
    // Entry 0 unrounded (2.5 cm), the others on whole positions (2.5 -> 2,
    // 3.5 -> 4, halves to even).
    EXPECT_EQ(Value(PageFixed1, 7), QStringLiteral("0.02500m, 0.02000m, 0.04000m"));
    EXPECT_EQ(Value(PageFixed1, 8), QStringLiteral("1000, 1001, 1002"));
}

// Formats 0, 1 and 2 put the day, the month or the year first; any name wraps round the year, so
// month 0 reads Dec and 13 reads Jan. Language 10000 prints the month as a number and leaves 13 as
// it is. Format 3 yields no text.
TEST_F(BlockInfoTest, DatesByFormatAndLanguage) {
    struct Case {
        int lang, format, day, month, year;
        QString text;
    } cases[] = {
        {20000, 0, 8, 4, 2002, QStringLiteral("08-Apr-2002")},
        {20000, 1, 8, 4, 2, QStringLiteral("Apr-08-02")},
        {20000, 2, 8, 4, 2002, QStringLiteral("2002-Apr-08")},
        {20000, 0, 1, 0, 2002, QStringLiteral("01-Dec-2002")},
        {20000, 0, 1, 13, 2002, QStringLiteral("01-Jan-2002")},
        {0, 0, 1, 12, 2002, QStringLiteral("01-Dec-2002")},
        {10000, 0, 8, 4, 2002, QStringLiteral("08-04-2002")},
        {10000, 2, 8, 13, 2002, QStringLiteral("2002-13-08")},
        {20000, 3, 8, 4, 2002, QString()},
    };
    for (const Case& c : cases) {
        const std::int16_t dt[6] = {static_cast<std::int16_t>(c.day),
                                    static_cast<std::int16_t>(c.month),
                                    static_cast<std::int16_t>(c.year),
                                    0,
                                    13,
                                    5};
        EXPECT_EQ(BlockDateText(c.format, c.lang, dt), c.text) << c.lang << " " << c.format << " " << c.month;
    }
    // Day, month and year come first; elements 4 and 5 are the hour and minute, padded to two
    // digits after a leading blank.
    const std::int16_t dt[6] = {8, 4, 2002, 0, 9, 5};
    std::memcpy(Cur().DateTime, dt, sizeof dt);
    const BlockPage p = Page(PageFixed1, 0);
    EXPECT_EQ(p.Rows[0].Value, QStringLiteral("08-Apr-2002"));
    EXPECT_EQ(p.Rows[1].Value, QStringLiteral(" 09:05"));
    EXPECT_EQ(p.Rows[2].Value, QStringLiteral("km"));
}

// Kind 7 rounds the wavelength to one decimal, 1310.456 to 1310.5, and blanks the averages. Kind
// 10 in the fibre end view keeps the averages but blanks every row except 0, 2 and 3.
TEST_F(BlockInfoTest, KindSevenAndDispersionViews) {
    Cur().ActualWavelength = 1310456;
    Cur().Averages = 512;
    Cur().AcqRange = 500000;
    Cur().IOR = 1500000;
    // Set so that row 9 has a threshold to show; its being empty in the last view then means
    // something.
    Cur().SpliceThreshold = 50;
    Cur().FileKind = 2;
    EXPECT_EQ(Value(PageFixed1, 3), QStringLiteral("1310.456 nm"));
    EXPECT_EQ(Value(PageFixed2, 2), QStringLiteral("512"));
    Cur().FileKind = 7;
    EXPECT_EQ(Value(PageFixed1, 3), QStringLiteral("1310.5 nm"));
    EXPECT_EQ(Value(PageFixed2, 2), QString());

    Cur().FileKind = 10;
    ws->SelState.DispMode[1] = model::ViewFiberEnd;
    const BlockPage p = Page(PageFixed2);
    for (int i = 0; i < kBlockRows; ++i) {
        const bool shown = i == 0 || i == 2 || i == 3;
        EXPECT_EQ(!p.Rows[i].Value.isEmpty(), shown) << i;
    }
    EXPECT_EQ(p.Rows[0].Value, QStringLiteral("1.500000"));
    EXPECT_EQ(p.Rows[3].Value, QStringLiteral("5.0000 km"));
}

TEST_F(BlockInfoTest, FixedTwoValues) {
    struct Case {
        std::int32_t bsl;
        QString text;
    } cases[] = {
        {1500, QStringLiteral("+01.500 dB")},
        {0, QStringLiteral("00.000 dB")},
        {-12250, QStringLiteral("-12.250 dB")},
    };
    // BSL is shown relative to this reference in thousandths of a dB: 81500 less 80000 gives
    // +01.500, and a zero difference has no sign.
    Cur().BackscatterRef = 80000;
    for (const Case& c : cases) {
        Cur().BSL = 80000 + c.bsl;
        EXPECT_EQ(Value(PageFixed2, 1), c.text);
    }
    // Stored positive but shown negated, as -35.250 dB, whereas PowerOffset below keeps its own
    // sign.
    Cur().NoiseFloor = 35250;
    Cur().NoiseFloorScale = 1000;
    Cur().PowerOffset = -1500;
    Cur().SpliceThreshold = 50;
    Cur().ReflThreshold = 40000;
    Cur().EndThreshold = 3000;
    Cur().FrontPanelOffset = 1234;
    const BlockPage p = Page(PageFixed2);
    // 1234 positions are 0.01234 km, shown here to four decimals.
    EXPECT_EQ(p.Rows[4].Value, QStringLiteral("0.0123 km"));
    EXPECT_EQ(p.Rows[5].Value, QStringLiteral("-35.250 dB"));
    EXPECT_EQ(p.Rows[6].Value, QStringLiteral("1.000"));
    EXPECT_EQ(p.Rows[7].Value, QStringLiteral("-1.500 dB"));
    EXPECT_EQ(p.Rows[9].Value, QStringLiteral("0.050 dB"));
    EXPECT_EQ(p.Rows[10].Value, QStringLiteral("40.000 dB"));
    EXPECT_EQ(p.Rows[11].Value, QStringLiteral("3.000 dB"));
}

}  // namespace
