// The printed error file list on the recording printer: kinds in order with
// their printed lines, one-way jobs, long paths wrapped by width, the title
// and kind line again after a page break, and nothing without failed files.
#include <gtest/gtest.h>

#include "reportrun/core/printed_error_list.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/tests/error_files.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using reportrun_testing::SetFile;
using Call = platform::RecordingPrinterBackend::Call;

// The footer is known by its first word. None of the titles, kind lines or paths expected in these
// tests starts with "Page", so no list text is dropped by this.
static bool IsFooter(const Call& c) { return c.Text.startsWith(QLatin1String("Page")); }

// Starts from a job of 2 wavelengths, 2 directions and 3 fibres whose 12 files all have error kind
// 0, meaning not failed. A test then marks the files it wants listed.
class ErrorListTest : public reportrun_testing::ReportPageTest {
protected:
    explicit ErrorListTest(double printableHeight = 16438) : ReportPageTest(printableHeight) {
        job = std::make_unique<reportrun::ReportJob>(*ws, *state, engine);
        job->ReportWaveNum = 2;
        job->ReportFiberNum = 3;
        state->ReportOutputParam.Direction = 1;
        for (int w = 1; w <= 2; ++w)
            for (int d = 1; d <= 2; ++d)
                for (int f = 1; f <= 3; ++f) SetFile(*state, w, d, f, Path(w, d, f), 0);
    }
    static QString Path(int w, int d, int f) {
        // The path encodes its three indices so that a misplaced file can be recognised: Path(2,
        // 1, 1) is "/data/w2/f1AB.sor".
        return QStringLiteral("/data/w%1/f%2%3.sor").arg(w).arg(f).arg(d == 1 ? "AB" : "BA");
    }
    // The result is 0 in every use here, including an empty list and a cancelled run.
    void Print() { EXPECT_EQ(reportrun::PrintErrorFileList(*page, *job), 0); }
    // The list's texts, footers left out.
    std::vector<Call> ListTexts() const {
        std::vector<Call> out;
        for (const Call& c : Calls(QStringLiteral("Text")))
            if (!IsFooter(c)) out.push_back(c);
        return out;
    }
    QStringList Texts() const {
        QStringList out;
        for (const Call& c : ListTexts()) out << c.Text;
        return out;
    }

    std::unique_ptr<reportrun::ReportJob> job;
};

TEST_F(ErrorListTest, KindsInOrderWithTheirFilesWavelengthByWavelength) {
    // The failures are set in mixed order on purpose: the list must sort them by kind and
    // wavelength itself.
    SetFile(*state, 2, 1, 1, Path(2, 1, 1), 4);
    SetFile(*state, 1, 2, 3, Path(1, 2, 3), 1);
    SetFile(*state, 1, 1, 2, Path(1, 1, 2), 1);
    SetFile(*state, 2, 2, 1, Path(2, 2, 1), 4);
    SetFile(*state, 1, 1, 3, Path(1, 1, 3), 2);
    Print();
    // Kinds 1, 2 and 4 have files and get a line each. Kind 3 has none, so its line "Parameter
    // Error" is left out.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Error File List"), QStringLiteral("Recall Error"), Path(1, 1, 2),
                                    Path(1, 2, 3), QStringLiteral("Can't detect fiber end event"), Path(1, 1, 3),
                                    QStringLiteral("Can't mix events.It may be illegal pair of file."), Path(2, 1, 1),
                                    Path(2, 2, 1)}));
    // Paths indented by two characters; the page ended.
    const double m = page->TextWidth(QStringLiteral("M"));
    for (const Call& c : ListTexts())
        EXPECT_EQ(c.X, c.Text.startsWith(QLatin1Char('/')) ? page->ReportLeftMargin + 2 * m : page->ReportLeftMargin);
    // The footer comes out when the page is closed, so it is the last text, and the page then
    // counts as empty.
    EXPECT_EQ(Calls(QStringLiteral("Text")).back().Text, QStringLiteral("Page1"));
    EXPECT_FALSE(page->PageHasContent);

    // A one-way job lists only the A->B files.
    rec->Calls.clear();
    // The B->A files keep their error kinds in the state; the direction alone takes them off the
    // list.
    state->ReportOutputParam.Direction = 0;
    Print();
    EXPECT_FALSE(Texts().contains(Path(1, 2, 3)));
    EXPECT_FALSE(Texts().contains(Path(2, 2, 1)));
    EXPECT_TRUE(Texts().contains(Path(2, 1, 1)));
}

TEST_F(ErrorListTest, NoFailedFilePrintsNoPage) {
    Print();
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_TRUE(Calls(QStringLiteral("NewPage")).empty());
    EXPECT_FALSE(page->PageHasContent);
}

TEST_F(ErrorListTest, LongPathWrapsByWidthAlone) {
    // The length so far goes into each folder name, giving "/folder_1/folder_10/" and so on. No
    // two pieces are alike, so a lost or repeated piece cannot go unnoticed when the lines are
    // joined.
    QString path = QStringLiteral("/");
    while (path.size() < 400) path += QStringLiteral("folder_%1/").arg(path.size());
    path += QStringLiteral("trace.sor");
    SetFile(*state, 1, 1, 1, path, 1);
    Print();
    const auto texts = ListTexts();
    ASSERT_GT(texts.size(), 4u);
    QString joined;
    const double m = page->TextWidth(QStringLiteral("M"));
    // Entries 0 and 1 are the title and the kind line; the wrapped path starts at 2.
    for (std::size_t i = 2; i < texts.size(); ++i) {
        // A line is full once its text plus five M widths reaches the right edge. The path may
        // break at any character, not just at a slash.
        const double width = page->TextWidth(texts[i].Text) + 5 * m;
        if (i + 1 < texts.size()) {
            // Full lines end with the character that reaches the limit.
            EXPECT_GE(width, page->ReportRightEdge);
            EXPECT_LT(page->TextWidth(texts[i].Text.chopped(1)) + 5 * m, page->ReportRightEdge);
        } else {
            EXPECT_LT(width, page->ReportRightEdge);
        }
        joined += texts[i].Text;
    }
    // The lines joined without a separator must give the path back, so wrapping neither adds nor
    // drops a character.
    EXPECT_EQ(joined, path);
}

class SmallPageErrorListTest : public ErrorListTest {
protected:
    SmallPageErrorListTest() : ErrorListTest(4000) {}
};

TEST_F(SmallPageErrorListTest, PageBreakInsideAKindRepeatsTitleAndKindLine) {
    // The fixture's count of 3 would hide fibres 4 to 20, so it has to be raised before printing.
    job->ReportFiberNum = 20;
    for (int f = 1; f <= 20; ++f) SetFile(*state, 1, 1, f, Path(1, 1, f), 1);
    Print();
    // Starts with one list for the texts before the first break; each break then opens another.
    std::vector<QStringList> pages(1);
    for (const auto& c : rec->Calls) {
        if (c.What == QLatin1String("NewPage")) pages.emplace_back();
        if (c.What == QLatin1String("Text") && !c.Text.trimmed().isEmpty() && !IsFooter(c)) pages.back() << c.Text;
    }
    ASSERT_GE(pages.size(), 2u);
    int files = 0;
    for (const QStringList& p : pages) {
        // A break after the last text leaves an empty list at the end, which is no printed page.
        if (p.isEmpty()) continue;
        // Title, kind line and at least one file: a page must not end up with headings alone.
        ASSERT_GE(p.size(), 3);
        EXPECT_EQ(p[0], QStringLiteral("Error File List"));
        EXPECT_EQ(p[1], QStringLiteral("Recall Error"));
        // Two lines per page are headings, so the sum over the pages has to come back to the 20
        // files.
        files += static_cast<int>(p.size()) - 2;
    }
    EXPECT_EQ(files, 20);
}

TEST_F(ErrorListTest, KindTextsOfWindowAndPaper) {
    // The same kind has one wording for the window and another for paper, so the two lookups are
    // not interchangeable.
    EXPECT_EQ(reportrun::GetErrorKindText(*job, 1), QStringLiteral("Can't read file:"));
    EXPECT_EQ(reportrun::GetErrorKindPrintText(*job, 1), QStringLiteral("Recall Error"));
    EXPECT_EQ(reportrun::GetErrorKindPrintText(*job, 3), QStringLiteral("Parameter Error"));
    // The numbers just outside the kinds 1 to 4 give an empty text in both lookups.
    for (std::int16_t kind : {0, 5}) {
        EXPECT_TRUE(reportrun::GetErrorKindText(*job, kind).isEmpty());
        EXPECT_TRUE(reportrun::GetErrorKindPrintText(*job, kind).isEmpty());
    }
}

TEST_F(ErrorListTest, CancelStopsWithoutPrintingThePage) {
    SetFile(*state, 1, 1, 1, Path(1, 1, 1), 1);
    // Set before printing, so the run stops although a failed file is waiting to be listed.
    engine.CancelFlag = 1;
    Print();
    EXPECT_TRUE(Texts().isEmpty());
}

}  // namespace
