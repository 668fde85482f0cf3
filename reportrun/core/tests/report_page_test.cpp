/*
 * Checks ReportPage over a printer that only records its calls: geometry, page ejection, fonts,
 * bold text, queued items, rules and header blocks. Positions are in twips and follow from the
 * fixture's fixed character sizes, so the expected values can be worked out by hand. Text goes out
 * at once through PrintText or is queued by AddPrintItem and printed by FlushPrintItems; either
 * way the page then counts as having content. ReportCurY carries the height from one block to the
 * next, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "reportrun/core/report_numbers.h"
#include "reportrun/core/tests/report_page_fixture.h"
#include "testsupport/qstring_print.h"

using reportrun::PrintItem;
using reportrun::ReportPage;
using reportrun_testing::ReportPageTest;

// A4 printable area 11506 x 16438 twips, 10 pt at set-up.
TEST_F(ReportPageTest, PageGeometry) {
    EXPECT_EQ(page->ReportLeftMargin, 567);
    EXPECT_EQ(page->ReportRightEdge, 10939);    // 11506 - 566.93
    EXPECT_EQ(page->ReportBottomLimit, 15631);  // 16438 - 566.93 - 240
    EXPECT_EQ(page->ReportPageCentre, 5753);
    EXPECT_EQ(page->ReportCurY, 567);
    struct Row {
        // Alignment 0 adds w to the left margin, 1 takes it from the right edge, 2 centres, and
        // other values give 0. Centring rounds halves to even: 5753 - 50.5 = 5702.5 and 5753 -
        // 51.5 = 5701.5 both become 5702.
        int alignment, w, x;
    };
    for (const Row& r :
         {Row{0, 100, 667}, Row{1, 100, 10839}, Row{2, 101, 5702}, Row{2, 103, 5702}, Row{3, 100, 0}, Row{-1, 100, 0}})
        EXPECT_EQ(page->GetPrintX(r.alignment, r.w), r.x) << r.alignment << " " << r.w;
}

TEST_F(ReportPageTest, OnlyAPageWithTextIsEjectedWithItsFooter) {
    // Rules and the first-font blank are no content.
    page->SetReportFontSize(12.0f);
    page->DrawReportLine(true, 567, 1000, 5000, 0);
    page->ReportNewPage();
    EXPECT_EQ(page->ReportPageNo, 1);
    EXPECT_TRUE(Calls("Text").empty());

    page->PrintText(QStringLiteral("row"), 600, false);
    // Moved away from the top margin, so that the new page visibly sets it back to 567.
    page->ReportCurY = 4000;
    page->ReportNewPage();
    // The second call finds a page without text and does nothing, so the number stays at 2 and no
    // second footer appears.
    page->ReportNewPage();
    EXPECT_EQ(page->ReportPageNo, 2);
    EXPECT_EQ(page->ReportCurY, 567);
    EXPECT_TRUE(page->GetNewPageFlag());
    const auto texts = Calls("Text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].Text, "Page1");
    // The footer has its own size; the 12 pt set above does not carry over to it.
    EXPECT_EQ(texts[1].Size, 10.0);
    EXPECT_EQ(texts[1].X + texts[1].W, page->ReportRightEdge);
    EXPECT_EQ(texts[1].Y, page->ReportBottomLimit);

    page->PrintText(QStringLiteral("next"), 600, false);
    page->ReportNewPage();
    // Two pages were ejected but only one break was sent: a break goes out when the next page gets
    // its first output, so no empty sheet follows the last page.
    EXPECT_EQ(Calls("NewPage").size(), 1u);
    EXPECT_EQ(Pages().back(), QStringList({"next", "Page2"}));
}

TEST_F(ReportPageTest, FirstFontOfAPagePrintsAnOpaqueBlankAtTheOrigin) {
    // A position off the origin, so that the test can tell whether it is put back after the blank.
    prn->CurrentX = 300;
    prn->CurrentY = 400;
    page->SetReportFontSize(9.0f);
    page->SetReportFontSize(8.0f);
    ASSERT_EQ(rec->Calls.size(), 2u);  // "Start" and one blank
    const auto& blank = rec->Calls[1];
    EXPECT_EQ(blank.Text, " ");
    EXPECT_TRUE(blank.Opaque);
    EXPECT_EQ(blank.X, 0);
    EXPECT_EQ(blank.Y, 0);
    EXPECT_EQ(prn->CurrentX, 300);
    EXPECT_TRUE(prn->FontTransparent);
}

TEST_F(ReportPageTest, FitReportFontSize) {
    // "abc" is 300 twips at 10 pt; 100 characters need 6,000 at 6 pt.
    EXPECT_EQ(page->FitReportFontSize(QStringLiteral("abc"), 300), 10.0f);
    // The size falls in steps of 0.1 pt: at 9.9 pt the text is 297 twips wide, which fits into
    // 299.
    EXPECT_EQ(page->FitReportFontSize(QStringLiteral("abc"), 299), 9.9f);
    // 6 pt is the lower limit. It is returned although the text is one twip too wide, so a caller
    // cannot rely on the text fitting.
    EXPECT_EQ(page->FitReportFontSize(QString(100, QLatin1Char('x')), 5999), 6.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(prn->FontSize()), 6.0f);
}

TEST_F(ReportPageTest, BoldIsPrintedTwiceAndMeasuredWithTheOffsetOnlyInJapanese) {
    page->SetReportFontSize(10.0f);
    PrintItem bold = ReportPage::MakePrintItem(1000, 2000, QStringLiteral("AB"));
    bold.Bold = true;
    page->AddPrintItem(ReportPage::MakePrintItem(1000, 1500, QStringLiteral("plain")));
    page->AddPrintItem(bold);
    page->FlushPrintItems();
    // Flushing does not empty the queue; ClearPrintItems does, as the next test shows.
    EXPECT_EQ(page->PrintItemCount(), 2);  // the queue is kept
    const auto texts = Calls("Text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FALSE(texts[0].Bold);
    EXPECT_EQ(texts[1].X, 1000);
    EXPECT_FLOAT_EQ(static_cast<float>(texts[2].X), 1000.0f + 100.0f / 14.0f);  // width of "M" / 14
    EXPECT_EQ(texts[2].Y, 2000);
    EXPECT_TRUE(texts[1].Bold && texts[2].Bold);
    EXPECT_FALSE(prn->FontBold);
    EXPECT_TRUE(page->PageHasContent);

    EXPECT_EQ(page->GetPrintTextWidth(QStringLiteral("AB"), true), 200);
    // The offset of the second print, 100 / 14 or about 7 twips, is added to the width under this
    // language only: 200 becomes 207.
    ws->LangOffset = 10000;
    EXPECT_EQ(page->GetPrintTextWidth(QStringLiteral("AB"), true), 207);
    EXPECT_EQ(page->GetPrintTextWidth(QStringLiteral("AB"), false), 200);
}

TEST_F(ReportPageTest, QueuedColumnsAndCells) {
    page->SetReportFontSize(10.0f);
    page->ReportCurY = 1000;
    // The texts are centred on 2500, which is 2000 plus half of 1000: "ab" is 200 wide and starts
    // at 2400, "abcd" is 400 wide and starts at 2300. The lines are 240 apart, and the empty third
    // text still takes a place in the queue.
    page->AddColumnHeader3({QStringLiteral("ab"), QStringLiteral("abcd"), QString()}, 1000, 240, 2000);
    // The pattern sets the width: "-00.000" has seven characters, so "1.5" is padded to seven.
    // These are 700 twips wide and end at 5000, so the cell starts at 4300.
    page->AddCellText(5000, QStringLiteral("1.5"), QStringLiteral("-00.000"), 3000, true);
    const auto& items = page->PrintItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].X, 2400);
    EXPECT_EQ(items[1].X, 2300);
    EXPECT_EQ(items[1].Y, 1240);
    EXPECT_EQ(items[2].Y, 1480);
    EXPECT_EQ(items[3].Text, "    1.5");
    EXPECT_EQ(items[3].X, 4300);
    EXPECT_TRUE(items[3].Bold);
    page->ClearPrintItems();
    EXPECT_EQ(page->PrintItemCount(), 0);
}

TEST_F(ReportPageTest, RulesAndSeparator) {
    page->ReportCurY = 1000;
    page->PrintSeparator();
    // The bar is 57 twips high and is followed by a gap of 57, so the position moves by 114.
    EXPECT_EQ(page->ReportCurY, 1114);
    auto lines = Calls("Line");
    ASSERT_EQ(lines.size(), 4u);  // the outline of 567..10939 x 1000..1057
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& l : lines) {
        // For a line the recorder keeps the end point in W and H, not a width and height, so both
        // ends count towards the extremes.
        minX = std::min({minX, l.X, l.W});
        maxX = std::max({maxX, l.X, l.W});
        minY = std::min({minY, l.Y, l.H});
        maxY = std::max({maxY, l.Y, l.H});
    }
    EXPECT_EQ(minX, 567);
    EXPECT_EQ(maxX, 10939);
    EXPECT_EQ(minY, 1000);
    EXPECT_EQ(maxY, 1057);

    rec->Calls.clear();
    page->DrawReportLine(false, 700, 100, 900, 0);  // a vertical rule
    page->DrawReportDashLine(true, 100, 50, 100);   // only its start point
    // A dot at the start point comes first, then the two pieces. Nothing is drawn from 205 to 206.
    page->DrawReportDashLine(false, 10, 200, 206);  // dots 201-202 and 203-204
    lines = Calls("Line");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].X, 700);
    EXPECT_EQ(lines[0].W, 700);
    EXPECT_EQ(lines[0].H, 900);
    EXPECT_TRUE(lines[1].X == 100 && lines[1].W == 100 && lines[1].Y == 50 && lines[1].H == 50);
    EXPECT_TRUE(lines[2].X == 10 && lines[2].Y == 200 && lines[2].H == 200);
    EXPECT_TRUE(lines[3].Y == 201 && lines[3].H == 202 && lines[3].X == 10);
    EXPECT_TRUE(lines[4].Y == 203 && lines[4].H == 204);
    EXPECT_FALSE(page->PageHasContent);
}

TEST_F(ReportPageTest, HeaderBlocks) {
    page->PrintReportTitle(QStringLiteral("Title"));  // 20 pt: 1000 wide, 480 high
    page->PrintWavelength(1310, false);
    page->PrintOutputDate(46000.5);
    // The title takes its 480 twips and 120 more.
    const std::int32_t dateY = 567 + 600;
    EXPECT_EQ(page->ReportCurY, dateY + 360);
    page->PrintSite(QStringLiteral("North"), 2, true);
    page->PrintCable2({QStringLiteral("A1"), QStringLiteral("B1")}, {QStringLiteral("A2"), QStringLiteral("B2")});
    const auto t = Calls("Text");
    // The bold wavelength value is recorded twice, so t[3] is its second copy and the date is
    // t[4].
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].Text, "Title");
    EXPECT_EQ(t[0].X, 5753 - 500);
    EXPECT_EQ(t[1].Text, "Wavelength:");
    EXPECT_EQ(t[2].Text, "1310nm");
    EXPECT_TRUE(t[2].Bold);
    EXPECT_EQ(t[2].X, t[1].X + t[1].W);
    EXPECT_EQ(t[1].Y, dateY);
    EXPECT_EQ(t[4].Y, dateY);  // the date shares the wavelength's line
    EXPECT_EQ(t[4].X + t[4].W, page->ReportRightEdge);
    EXPECT_EQ(t[5].Text, "Site B:North");
    EXPECT_EQ(t[6].Text, "Cable:A1 - B1");
    EXPECT_EQ(t[7].Text, "Cable:A2 - B2");
    EXPECT_EQ(t[7].X, page->ReportPageCentre);
    EXPECT_EQ(t[6].Y, t[7].Y);
    // Wavelength and date together move the position by 360. The site adds one line of 240, and
    // the two cables side by side add one more between them.
    EXPECT_EQ(page->ReportCurY, dateY + 360 + 240 + 240);
    // 600 + 360 + 113 (2 mm) + 240.
    EXPECT_EQ(page->GetHeaderHeight(), 1313);
}
