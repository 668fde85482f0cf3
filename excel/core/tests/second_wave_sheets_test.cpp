// Every report kind's work workbooks of a fibre's second wavelength: named
// for that wavelength and showing it, never the first wavelength's.
#include <QDir>
#include <ostream>

#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/two_waves.h"

namespace {

// Runs one test for each listed report kind: two waves are filled in, the second is written, and
// both the file names and the first workbook's cells must belong to that wave alone. A case pairs
// a kind with the named cell holding its wavelength, or with null pointers where no single cell
// does.
struct KindCase {
    int Kind;
    const char* WavelengthCell;  // nullptr: the kind lists each trace's wavelength in its rows
    const char* Wavelength;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.Kind; }
};

class SecondWaveSheetsTest : public excel_testing::SheetWriterTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SecondWaveSheetsTest, TheWorkbooksAreNamedForTheWaveAndShowItsWavelength) {
    const KindCase& c = GetParam();
    report_testing::FillTwoWaves(*state, *ws, c.Kind);
    // Waves count from 0 here, so 1 is the second wave, whose files begin with WorkFile2_.
    ASSERT_EQ(reports->ExcelOutReport(1, 1), excel::kTrue);

    const QString folder = link->Folder.GetWorkFolder();
    const QStringList files = QDir(folder).entryList({QStringLiteral("WorkFile*")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) EXPECT_TRUE(f.startsWith(QLatin1String("WorkFile2_"))) << f.toStdString();

    // Files are sorted by name, so this opens the lowest numbered workbook.
    book = app.Open(folder + files.front());
    const workbook::Worksheet s = book->Worksheets(1);
    if (c.WavelengthCell) {
        EXPECT_EQ(s.GetRange(QString::fromLatin1(c.WavelengthCell)).Text(), c.Wavelength);
    }
    // Finding no 1550 would also hold for an empty sheet, so 1310 must turn up at least once in
    // rows 1 to 60 of columns A to Z.
    bool second = false;
    for (int r = 1; r <= 60; ++r)
        for (int col = 1; col <= 26; ++col) {
            const QString text = s.Cells(r, col).Text();
            EXPECT_FALSE(text.contains(QLatin1String("1550"))) << excel_testing::Address(r, col).toStdString();
            second = second || text.contains(QLatin1String("1310"));
        }
    EXPECT_TRUE(second);
}

// The expected text is compared whole, so the Event Table's case includes the unit its cell shows.
// A new kind needs its own line here to be covered.
INSTANTIATE_TEST_SUITE_P(EveryKind, SecondWaveSheetsTest,
                         ::testing::Values(KindCase{report::kKindBothEnds, "RP01.WL", "1310"},
                                           KindCase{report::kKindTraceSummary, nullptr, nullptr},
                                           KindCase{report::kKindFiberAcceptance, "RP03.WL", "1310"},
                                           KindCase{report::kKindBothEndsSpliceSummary, "RP04.WL", "1310"},
                                           KindCase{report::kKindSpliceSummary, "RP05.WL", "1310"},
                                           KindCase{report::kKindBothEndsSpliceLoss, "RP06.WL", "1310"},
                                           KindCase{report::kKindEventTable, "RP07.A.WL", "1310 nm"}),
                         [](const ::testing::TestParamInfo<KindCase>& c) {
                             // Names each test by its kind number, so two cases of one kind would
                             // clash.
                             return "Kind" + std::to_string(c.param.Kind);
                         });

}  // namespace
