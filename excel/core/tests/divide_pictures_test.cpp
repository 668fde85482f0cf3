// The trace graphs placed on the report sheet's pages: the slot layouts, the
// position and size of each picture, and the page breaks of the picture runs.
#include <gtest/gtest.h>

#include <QImage>

#include "excel/core/tests/divide_fixture.h"

namespace {

using excel::ReportDivide;

constexpr double kMm = 1 / 0.35;  // points per millimetre of the layouts

class DividePicturesTest : public excel_testing::DivideSheetTest {
protected:
    DividePicturesTest() {
        d.DivideKind = 2;
        d.RowsPerPage = 45;
        d.SpecialRowOffset = 5;
        d.BaseRowHeight = 13;
        d.SpecialRowHeight = 26;
        d.PageHeight = 44 * 13 + 26;
        d.ContentMode = 1;
        d.BreakAfterGraphs = 1;
    }

    // count graphs of w x h pixels as the call's metafiles.
    void Graphs(int count, int w = 400, int h = 250) {
        for (int i = 1; i <= count; ++i) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(Qt::white);
            const QString path = dir.filePath(QStringLiteral("TmpMetaFile_1_%1.png").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(image.save(path));
            d.MetaFiles.push_back(path);
        }
        d.MetaFileCount = static_cast<int>(d.MetaFiles.size());
    }
    void Layout(std::int16_t n) {
        d.PicsPerPage = n;
        divide.Pictures.SetDividePictureLayout(n);
    }
    workbook::Worksheet& Sheet() { return *d.DstSheet; }
    workbook::Picture Pic(int n) { return Sheet().PictureItem(n); }
};

TEST_F(DividePicturesTest, LayoutsGiveSlotsWidthAndFactors) {
    struct Case {
        std::int16_t n;
        std::vector<std::pair<double, double>> topLeft;
        double width, heightFactor, widthFactor;
    };
    const double a = 7 + 220.0 / 3 + 5, b = a + 220.0 / 3 + 5;
    const std::vector<Case> cases{
        {1, {{10, 4}, {115, 4}}, 136, 2, 33.0 / 29},
        {2, {{10, 4}, {115, 4}}, 136, 40.0 / 29, 33.0 / 29},
        {3, {{7, 4}, {a, 4}, {b, 4}}, 111, 27.0 / 23, 30.0 / 23},
        {4, {{10, 4}, {10, 86.5}, {115, 4}, {115, 86.5}}, 68.5, 2.5, 16.0 / 15},
        {6, {{7, 4}, {7, 81}, {a, 4}, {a, 81}, {b, 4}, {b, 81}}, 56, 23.0 / 12, 16.0 / 12},
        {8,
         {{10, 4}, {10, 86.5}, {65, 4}, {65, 86.5}, {115, 4}, {115, 86.5}, {167.5, 4}, {167.5, 86.5}},
         68.5,
         1.25,
         16.0 / 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Layout(c.n);
        ASSERT_EQ(d.SlotCount, static_cast<std::int16_t>(c.topLeft.size()));
        for (std::size_t i = 0; i < c.topLeft.size(); ++i) {
            EXPECT_NEAR(d.PictureSlots[i].Top, c.topLeft[i].first, 1e-9) << "slot " << i + 1;
            EXPECT_NEAR(d.PictureSlots[i].Left, c.topLeft[i].second, 1e-9) << "slot " << i + 1;
        }
        EXPECT_DOUBLE_EQ(d.SlotWidth, c.width);
        EXPECT_DOUBLE_EQ(d.PicHeightFactor, c.heightFactor);
        EXPECT_DOUBLE_EQ(d.PicWidthFactor, c.widthFactor);
    }
}

TEST_F(DividePicturesTest, PictureIsPlacedOnItsPageAndSizedFromTheSlotWidth) {
    // 400 x 250 pixels: 300 x 187.5 points, the height taken as 188.
    Graphs(1);
    Layout(1);
    d.DividePageNo = 3;
    d.DstRow = 91;
    Sheet().Cells(95, 2).SetValue(QStringLiteral("old"));
    ASSERT_TRUE(divide.Pictures.PlaceDividePicture(d.MetaFiles[0], 2));
    workbook::Picture p = Pic(1);
    EXPECT_DOUBLE_EQ(p.Left(), 4 * kMm);
    EXPECT_DOUBLE_EQ(p.Top(), 2 * d.PageHeight + 1 + 115 * kMm);
    EXPECT_NEAR(p.Width(), 442.2, 0.05);
    EXPECT_DOUBLE_EQ(p.Width(), 136 * kMm * 33 / 29);
    EXPECT_DOUBLE_EQ(p.Height(), 188.0 / 300 * 136 * kMm * 2);
    EXPECT_EQ(Sheet().Cells(95, 2).Text(), QString()) << "the page's rows are cleared";

    // A cancel stops before the sheet is touched.
    jobProgress.CancelStep = [] { return true; };
    EXPECT_FALSE(divide.Pictures.PlaceDividePicture(d.MetaFiles[0], 1));
    EXPECT_EQ(Sheet().PictureCount(), 1);
}

TEST_F(DividePicturesTest, ThreeGraphsTwoPerPageLeaveTheTablesToPageThree) {
    Graphs(3);
    Layout(2);
    divide.Pictures.PlaceAllPictures(false);
    ASSERT_EQ(Sheet().PictureCount(), 3);
    EXPECT_DOUBLE_EQ(Pic(1).Top(), 1 + 10 * kMm);
    EXPECT_DOUBLE_EQ(Pic(2).Top(), 1 + 115 * kMm);
    EXPECT_DOUBLE_EQ(Pic(3).Top(), d.PageHeight + 1 + 10 * kMm);
    EXPECT_TRUE(BreakAbove(46));
    EXPECT_TRUE(BreakAbove(91));
    EXPECT_EQ(d.DstRow, 91);
    EXPECT_EQ(d.DividePageNo, 3);
    EXPECT_EQ(d.PicIndex, 4);
    // Each picture's page gets its special row height.
    EXPECT_EQ(Sheet().Rows(QStringLiteral("5:5")).RowHeight(), 26);
    EXPECT_EQ(Sheet().Rows(QStringLiteral("50:50")).RowHeight(), 26);
}

TEST_F(DividePicturesTest, PartlyFilledGraphPageIsSharedWithTheTables) {
    // Kind 1, two wavelengths, four pictures per page: side by side, no break.
    d.DivideKind = 1;
    d.BreakAfterGraphs = 0;
    Graphs(2);
    Layout(4);
    divide.Pictures.PlaceAllPictures(true);
    EXPECT_DOUBLE_EQ(Pic(1).Left(), 4 * kMm);
    EXPECT_DOUBLE_EQ(Pic(2).Left(), 86.5 * kMm);
    EXPECT_DOUBLE_EQ(Pic(2).Top(), Pic(1).Top());
    EXPECT_EQ(d.GraphPageState, 2);
    EXPECT_EQ(d.DstRow, 1);
    EXPECT_EQ(d.DividePageNo, 1);
    EXPECT_FALSE(BreakAbove(46));

    // A run that ends with a full page closes it and leaves no shared page.
    Graphs(2);  // four in all
    divide.Pictures.PlaceAllPictures(true);
    EXPECT_EQ(d.GraphPageState, 0);
    EXPECT_EQ(d.DstRow, 46);
}

TEST_F(DividePicturesTest, NoPicturesWithoutGraphs) {
    Graphs(2);
    Layout(2);
    for (std::int16_t mode : {0, 2}) {
        d.ContentMode = mode;
        divide.Pictures.PlaceAllPictures(false);
        divide.Pictures.PlaceWavePictures(1);
        divide.Pictures.PlaceGroupPictures(1);
    }
    EXPECT_EQ(Sheet().PictureCount(), 0);
    EXPECT_EQ(d.DstRow, 1);
}

TEST_F(DividePicturesTest, WavePicturesShareTheGraphsByWavelength) {
    // Three graphs over two wavelengths: two each, rounded, the fourth
    // missing.
    Graphs(3);
    Layout(2);
    d.DivideWaveCount = 2;
    divide.Pictures.PlaceWavePictures(1);
    EXPECT_EQ(Sheet().PictureCount(), 2);
    EXPECT_EQ(d.DstRow, 46) << "a full page is closed, no further break";
    EXPECT_EQ(d.DividePageNo, 2);
    divide.Pictures.PlaceWavePictures(2);
    ASSERT_EQ(Sheet().PictureCount(), 3);
    EXPECT_DOUBLE_EQ(Pic(3).Top(), d.PageHeight + 1 + 10 * kMm);
    EXPECT_EQ(d.DstRow, 91) << "the partly filled page is closed by a break";
    EXPECT_TRUE(BreakAbove(91));
}

TEST_F(DividePicturesTest, GroupLargerThanAPageGoesOnOnANewPage) {
    Graphs(3);
    Layout(2);
    d.TableFileCount = 1;
    divide.Pictures.PlaceGroupPictures(1);
    ASSERT_EQ(Sheet().PictureCount(), 3);
    EXPECT_DOUBLE_EQ(Pic(3).Top(), d.PageHeight + 1 + 10 * kMm);
    EXPECT_EQ(d.DstRow, 91);
    EXPECT_EQ(d.DividePageNo, 3);

    // Without tables the pictures cannot be shared out: an error, not a crash.
    d.TableFileCount = 0;
    EXPECT_THROW(divide.Pictures.PlaceGroupPictures(1), workbook::Error);
}

TEST_F(DividePicturesTest, PicturesStartAgainOnPageOneAfterADivision) {
    // The template: a workbook with the kind's sheet.
    workbook::Workbook tpl = link.Sheets.ExcelApp->Add();
    const QString templatePath = dir.filePath(QStringLiteral("template.xlsx"));
    tpl.SaveAs(templatePath);
    link.Services.TempRoot = dir.path();
    d.TemplatePath = templatePath;
    d.DivideSheetName = QStringLiteral("Sheet1");
    d.OutBookName = dir.filePath(QStringLiteral("first.xlsx"));
    state.Job.ReportOutFile = QStringLiteral("/r/a.xlsx");

    // One picture a page from page 222 (row 9946): the second picture's page
    // break falls past row 10000.
    Graphs(3);
    Layout(1);
    d.DstRow = 9946;
    d.DividePageNo = 222;
    divide.Pictures.PlaceWavePictures(1);

    ASSERT_EQ(Sheet().PictureCount(), 1);
    EXPECT_DOUBLE_EQ(Pic(1).Top(), 1 + 10 * kMm);
    EXPECT_EQ(d.PicIndex, 2);
    EXPECT_EQ(d.DividePageNo, 2);
    EXPECT_EQ(d.DstRow, 46);

    workbook::Application reader;
    workbook::Worksheet first = reader.Open(dir.filePath(QStringLiteral("first.xlsx"))).Worksheets(1);
    ASSERT_EQ(first.PictureCount(), 2);
    EXPECT_NEAR(first.PictureItem(2).Top(), 222 * d.PageHeight + 1 + 10 * kMm, 0.01);
}

}  // namespace
