// Report titles, dates, distance units, fibre names and their headings.
#include <QLocale>

#include "model/units.h"
#include "platform/strings.h"
#include "report/core/tests/report_fixture.h"

namespace {

using report_testing::ReportTest;

// Checks the texts and codes that head a report: date, title, units and fibre names, and the fibre
// number in the statistics rows. Each test sets the inputs directly in the shared settings,
// workspace or report state and then asks the report state for the result, so no trace file is
// read. The inputs are read at the time of the call, which lets one state serve all rows of a
// table.
TEST_F(ReportTest, DatesFollowTheFormatAndTheLanguage) {
    const QLocale saved;
    // A German default locale would turn Dec into Dez, so the English month names below show that
    // the dates do not depend on it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        int format, lang;
        std::int16_t day, month, year;
        const char* text;
    };
    // The format sets the order of the parts and the language offset the form of the month: a name
    // for 0 and 20000, two digits for 10000. The year is written as given with at least two
    // digits, so 7 becomes 07. An unknown format gives an empty text.
    const Case cases[] = {
        {0, 20000, 8, 4, 2002, "08-Apr-2002"},   {1, 20000, 8, 4, 2002, "Apr-08-2002"},
        {2, 20000, 8, 4, 2002, "2002-Apr-08"},   {0, 10000, 8, 4, 2002, "08-04-2002"},
        {1, 10000, 8, 4, 2002, "04-08-2002"},    {2, 10000, 8, 4, 2002, "2002-04-08"},
        {0, 0, 8, 4, 2002, "08-Apr-2002"},       {3, 20000, 8, 4, 2002, ""},
        {1, 20000, 31, 12, 2002, "Dec-31-2002"}, {0, 20000, 1, 3, 7, "01-Mar-07"},
    };
    for (const Case& c : cases) {
        settings.DateFormat = static_cast<std::int16_t>(c.format);
        ws->LangOffset = c.lang;
        EXPECT_EQ(state->FormatReportDate({c.day, c.month, c.year}), QString::fromLatin1(c.text))
            << c.format << " " << c.lang;
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(saved);

    report::ReportDate parts;
    // The whole part of the number counts days and the fraction is the time of day; .75 must not
    // round the date up to the 9th.
    report::ReportState::SplitReportDate(37354.75, parts);  // 8 April 2002, 18:00
    EXPECT_EQ(parts.Day, 8);
    EXPECT_EQ(parts.Month, 4);
    EXPECT_EQ(parts.Year, 2002);
}

TEST_F(ReportTest, TitlesNameTheReportKind) {
    const char* titles[] = {"",
                            "Both Ends Measurement Report",
                            "Trace Summary Report",
                            "Fiber Acceptance Report",
                            "Both Ends Measurement Splice Loss Summary Report",
                            "Splice Loss Summary Report",
                            "Both Ends Measurement Splice Loss Report",
                            "Event Table",
                            ""};
    // Kinds 1 to 7 have titles; 0 and 8 test the values just outside.
    for (int kind = 0; kind <= 8; ++kind) {
        state->Job.ReportKind = kind;
        EXPECT_EQ(state->GetReportTitle(), QString::fromLatin1(titles[kind])) << kind;
    }
}

TEST_F(ReportTest, DistanceUnitsOfReports) {
    struct Case {
        std::int16_t unit, mode;
        const char* dist;
        const char* loss;
    };
    // Loss per distance uses the larger unit of the same system: metres give km and feet give kf,
    // while miles stay mi.
    const Case cases[] = {
        {0, 1, "km", "km"}, {1, 0, "m", "km"}, {2, 1, "kf", "kf"}, {3, 0, "ft", "kf"}, {4, 0, "mi", "mi"},
    };
    for (const Case& c : cases) {
        ws->Units.DistUnit = c.unit;
        // Called after each change of DistUnit and before the report state is asked for its units.
        model::SetUnitFormat(*ws);
        EXPECT_EQ(state->GetReportDistMode(), c.mode) << c.unit;
        EXPECT_EQ(state->GetReportDistUnit(), QString::fromLatin1(c.dist)) << c.unit;
        EXPECT_EQ(state->GetLossDistUnit(), QString::fromLatin1(c.loss)) << c.unit;
    }
}

TEST_F(ReportTest, FiberNamesByNumberFileNameOrItem) {
    state->ReportFiberName.assign(8, QString());
    struct Case {
        std::int32_t select, first, count;
        const char* name;
    };
    // Choice 1 adds the fibre count to the first number and pads to three digits: 1 + 11 gives 012
    // and 998 + 3 gives 1001. Choice 0 takes the file name without its folder. Choice 2 takes the
    // record's item, and an empty one becomes a single blank.
    const Case cases[] = {{1, 1, 0, "001"},  {1, 0, 0, "000"},       {1, 998, 3, "1001"}, {1, 1234, 0, "1234"},
                          {1, 1, 11, "012"}, {0, 1, 0, "F0012.SOR"}, {2, 1, 0, " "}};
    std::int16_t slot = 5;
    for (const Case& c : cases) {
        state->ReportOutputParam.FiberNameSelectItem = c.select;
        state->ReportOutputParam.FIBERNO = c.first;
        state->ReportOutputParam.ItemUsedId = 0;
        state->ReportFiberCount = c.count;
        report::ReportFileInfo info;
        state->SetFiberName(QStringLiteral("/data/F0012.SOR"), slot, info);
        EXPECT_EQ(info.ReportName, QString::fromLatin1(c.name)) << c.select << " " << c.first;
        EXPECT_EQ(state->ReportFiberName[5], QString::fromLatin1(c.name));
    }
    // Another choice keeps the name the record had; a slot outside the
    // names stores nothing.
    state->ReportOutputParam.FiberNameSelectItem = 7;
    report::ReportFileInfo info;
    info.ReportName = QStringLiteral("kept");
    // The first index past the eight names; the array must not grow to make room for it.
    slot = 8;
    state->SetFiberName(QStringLiteral("/data/F0012.SOR"), slot, info);
    EXPECT_EQ(info.ReportName, QStringLiteral("kept"));
    EXPECT_EQ(state->ReportFiberName.size(), 8u);
}

TEST_F(ReportTest, FiberNameHeadingsAndKindCodes) {
    struct Case {
        std::int32_t select, id;
        const char *line1, *line2, *heading;
        std::int16_t kind;
    };
    const Case cases[] = {
        {0, 0, "File", "Name", "File", 1},
        {1, 0, "Fiber", "No.", "FiberNo.", 2},
        {2, 1, "Name", "(num)", "Name(num)", 3},
        {2, 2, "Fiber ID", "(num)", "Fiber ID(num)", 4},
        {2, 3, "Cable ID", "(num)", "Cable ID(num)", 5},
        {2, 4, "Title", "(num)", "Title(num)", 6},
        {2, 5, "Fiber ID", " ", "Fiber ID", 7},
        {2, 6, "Cable ID", " ", "Cable ID", 8},
        {2, 7, "Title", " ", "Title", 9},
        {2, 0, "u1", "u2", "", 0},
        {3, 2, "u1", "u2", "", 0},
    };
    for (const Case& c : cases) {
        state->ReportOutputParam.FiberNameSelectItem = c.select;
        state->ReportOutputParam.ItemUsedId = c.id;
        std::array<QString, 3> lines = {QStringLiteral("u0"), QStringLiteral("u1"), QStringLiteral("u2")};
        EXPECT_EQ(state->GetFiberNameHeadings(lines), 0);
        EXPECT_EQ(lines[0], QStringLiteral("u0"));
        EXPECT_EQ(lines[1], QString::fromLatin1(c.line1)) << c.select << " " << c.id;
        EXPECT_EQ(lines[2], QString::fromLatin1(c.line2)) << c.select << " " << c.id;
        EXPECT_EQ(state->GetFiberNameHeading(), QString::fromLatin1(c.heading)) << c.select << " " << c.id;
        EXPECT_EQ(state->GetFiberNameKind(), c.kind);
    }
    // The Japanese file-name heading is line 1 alone.
    ws->LangOffset = platform::kLangJapanese;
    state->ReportOutputParam.FiberNameSelectItem = 0;
    EXPECT_EQ(state->GetFiberNameHeading(), platform::LoadResString(10000 + 6788));
}

// The slot a report is given gives the fibre number of its wavelength
// (slots 4 to 7 are the B->A direction's) to both splice summaries'
// statistics rows.
TEST_F(ReportTest, StatisticsRowsTakeTheFiberNumberOfTheReportSlot) {
    // Slot 5 is the second slot of the B->A direction: 5 - 4 + 1 = 2, the same number that slot 1
    // would have.
    const struct { std::int16_t slot, fiber; } cases[] = {{0, 1}, {2, 3}, {5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(report::GetFiberNo(c.slot), c.fiber);
        report::SpliceLossSummaryStatRows stats;
        state->AddSpliceLossSummaryStatRows(c.slot, stats);
        EXPECT_EQ(stats.WaveNo, c.fiber);
        report::BothEndsMeasSpliceLossSummaryStatRows bothEnds;
        state->AddBothEndsMeasSpliceLossSummaryStatRows(c.slot, bothEnds);
        EXPECT_EQ(bothEnds.WaveNo, c.fiber);
    }
}

}  // namespace
