#include "platform/widgets/flex_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProxyStyle>

#include "platform/font_faces.h"
#include "platform/widgets/colors.h"
#include "testsupport/qt_app.h"

using platform::FlexGrid;

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override { testing_qt::EnsureApplication(); }
};

TEST_F(FlexGridTest, RowZeroIsTheFixedHeaderAndKeepsItsTextWhenUnfixed) {
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(4);
    EXPECT_EQ(g.rowCount(), 3);  // row 0 lives in the header
    g.SetTextMatrix(0, 1, QStringLiteral("No."));
    g.SetTextMatrix(3, 2, QStringLiteral("12.5"));
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), QStringLiteral("No."));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("No."));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("12.5"));
    EXPECT_EQ(g.TextMatrix(4, 0), QString());  // outside the grid

    g.SetFixedRows(0);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("No."));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("12.5"));
    g.SetFixedRows(1);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("No."));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("12.5"));

    g.SetRow(2);
    g.SetCol(1);
    g.SetText(QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("x"));
    g.Clear();
    EXPECT_EQ(g.TextMatrix(0, 1), QString());
    EXPECT_EQ(g.TextMatrix(3, 2), QString());
    EXPECT_EQ(g.Rows(), 4);
}

TEST_F(FlexGridTest, SizesAreKeptInTwipsAndShownInWholePixels) {
    FlexGrid g;
    g.SetCols(2);
    g.SetRows(3);
    g.SetColWidth(1, 1608);  // 107.2 pixels
    EXPECT_EQ(g.ColWidth(1), 1608);
    EXPECT_EQ(g.columnWidth(1), 107);
    g.SetRowHeight(2, 300);
    EXPECT_EQ(g.RowHeight(2), 300);
    EXPECT_EQ(g.rowHeight(1), 20);
    g.SetRowHeight(0, 384);  // the header
    EXPECT_EQ(g.horizontalHeader()->height(), 26);
    EXPECT_EQ(g.RowHeight(1), FlexGrid::kDefaultRowHeight);
}

TEST_F(FlexGridTest, CellColoursZeroMeansTheGridsOwn) {
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(3);
    g.SetBackColor(0xFFFFFF);
    g.SetBackColorFixed(0xC0C0C0);
    g.SetRow(1);
    g.SetCol(2);
    EXPECT_EQ(g.CellBackColor(), 0u);
    g.SetCellBackColor(0xFF);  // red
    g.SetCellForeColor(0xFFFFFF);
    EXPECT_EQ(g.CellBackColorAt(1, 2), 0xFFu);
    EXPECT_EQ(g.item(0, 2)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(g.item(0, 2)->foreground().color(), QColor(255, 255, 255));
    g.SetCellBackColor(0);  // back to the grid's colour
    EXPECT_EQ(g.item(0, 2)->background().style(), Qt::NoBrush);
    // A fixed column takes the fixed colour.
    EXPECT_EQ(g.item(1, 0)->background().color(), platform::ColorFromBgr(0xC0C0C0));
}

TEST_F(FlexGridTest, ClickMakesTheCellCurrentAndTopRowScrolls) {
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(30);
    g.resize(200, 120);
    g.show();
    int clicks = 0;
    QObject::connect(&g, &FlexGrid::Click, [&] {
        ++clicks;
        EXPECT_EQ(g.Row(), 3);
        EXPECT_EQ(g.Col(), 2);
    });
    g.SetTextMatrix(3, 2, QStringLiteral("a"));
    const QPoint p = g.visualItemRect(g.item(2, 2)).center();  // grid row 3
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QApplication::sendEvent(g.viewport(), &release);
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(g.TopRow(), 1);
    g.SetTopRow(8);
    EXPECT_EQ(g.TopRow(), 8);
    g.SetTopRow(29);  // cannot scroll past the last full page
    EXPECT_LT(g.TopRow(), 29);
    EXPECT_GT(g.TopRow(), 8);
}

// A heading wider than its column takes a smaller font; one that fits keeps
// the grid's. Narrowing the column or a larger grid font fits it again.
TEST_F(FlexGridTest, HeadingsAreNeverCut) {
    platform::FlexGrid g;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    g.setFont(font);
    g.SetCols(2);
    g.SetColWidth(0, 1005);  // 67 pixels
    g.SetColWidth(1, 1005);
    const QString wide = QStringLiteral("R.Loss(dB) and more");
    g.SetTextMatrix(0, 0, wide);
    g.SetTextMatrix(0, 1, QStringLiteral("No."));
    auto shown = [&](int c) {
        const QVariant f = g.horizontalHeaderItem(c)->data(Qt::FontRole);
        return f.isValid() ? f.value<QFont>() : g.horizontalHeader()->font();
    };
    // As drawn: the text's width is fractional.
    auto fits = [&](int c) {
        return QFontMetricsF(shown(c)).horizontalAdvance(g.TextMatrix(0, c)) <= g.HeadingRoom(c);
    };
    EXPECT_TRUE(fits(0));
    EXPECT_LT(QFontInfo(shown(0)).pixelSize(), 12);
    EXPECT_FALSE(g.horizontalHeaderItem(1)->data(Qt::FontRole).isValid());

    g.SetColWidth(1, 600);  // 40 pixels
    g.SetTextMatrix(0, 1, QStringLiteral("Position"));
    EXPECT_TRUE(fits(1));
    font.setPixelSize(17);
    g.setFont(font);
    EXPECT_TRUE(fits(0));
    EXPECT_TRUE(fits(1));

    // A heading of two lines fits by its wider line.
    font.setPixelSize(12);
    g.setFont(font);
    g.SetRowHeight(0, 480);  // room for two lines
    g.SetTextMatrix(0, 0, QStringLiteral("Dispersion\n[ps/nm]"));
    ASSERT_LE(QFontMetricsF(font).horizontalAdvance(QStringLiteral("Dispersion")), g.HeadingRoom(0));
    EXPECT_FALSE(g.horizontalHeaderItem(0)->data(Qt::FontRole).isValid());

    // A heading less than half a pixel wider than its room: its width
    // rounded to whole pixels would fit, the drawn text would be cut.
    const int margins = g.columnWidth(0) - g.HeadingRoom(0);
    int tried = 0;
    for (const QString& text :
         {QStringLiteral("Splice Loss"), QStringLiteral("Position"), QStringLiteral("Total Loss"),
          QStringLiteral("Return Loss"), QStringLiteral("Reflectance"), QStringLiteral("Event")}) {
        const double w = QFontMetricsF(font).horizontalAdvance(text);
        const double whole = std::floor(w);
        if (w - whole <= 0.05 || w - whole >= 0.45) continue;
        ++tried;
        g.SetTextMatrix(0, 0, text);
        g.SetColWidth(0, (static_cast<int>(whole) + margins) * 15);
        ASSERT_EQ(g.HeadingRoom(0), static_cast<int>(whole));
        EXPECT_TRUE(fits(0)) << text.toStdString();
    }
    EXPECT_GT(tried, 0) << "no heading of a fractional width";

    // A heading row lower than its font's line, as a larger window size
    // leaves it: the descenders of "Spl.Error[dB]" must stand within it.
    g.SetColWidth(0, 3000);
    g.SetTextMatrix(0, 0, QStringLiteral("Spl.Error[dB]"));
    font.setPixelSize(17);
    g.setFont(font);
    g.SetRowHeight(0, 255);  // 17 pixels
    const double line = QFontMetricsF(shown(0)).height();
    EXPECT_LE(line, 17.0);
    EXPECT_GE(line, QFontMetricsF(font).height() * 0.7) << "shrunk further than the row asks";
    g.SetRowHeight(0, 600);  // room again: the grid's own font
    EXPECT_FALSE(g.horizontalHeaderItem(0)->data(Qt::FontRole).isValid());
}

// A heading comes to the same size in the same font, text, room and row,
// and to its own in any other, whichever grid fitted what before.
TEST_F(FlexGridTest, HeadingFitsFollowFontTextAndRoom) {
    auto fitted = [](int px, const QString& text, int twips, int rowTwips) {
        platform::FlexGrid g;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(px);
        g.setFont(font);
        g.SetCols(1);
        g.SetRowHeight(0, rowTwips);
        g.SetColWidth(0, twips);
        g.SetTextMatrix(0, 0, text);
        const QVariant f = g.horizontalHeaderItem(0)->data(Qt::FontRole);
        const int shown = QFontInfo(f.isValid() ? f.value<QFont>() : g.horizontalHeader()->font()).pixelSize();
        EXPECT_LE(QFontMetricsF(f.isValid() ? f.value<QFont>() : font).horizontalAdvance(text), g.HeadingRoom(0));
        return shown;
    };
    const QString wide = QStringLiteral("R.Loss(dB) and more");
    const int narrow = fitted(12, wide, 1005, 240);
    EXPECT_LT(narrow, 12);
    EXPECT_EQ(fitted(12, QStringLiteral("No."), 1005, 240), 12);  // other text
    EXPECT_EQ(fitted(12, wide, 3000, 240), 12);                   // other room
    EXPECT_LT(fitted(17, wide, 1005, 240), 17);                   // other font
    EXPECT_LT(fitted(12, wide, 3000, 105), 12);                   // other row height
    EXPECT_EQ(fitted(12, wide, 1005, 240), narrow);               // the same again
}

// A heading's ink stands between the section's top line and its bottom
// rule with two free pixel rows above the rule (the lower one is the
// shading's darkest), in the faces and heading row
// heights of every window size and language: descenders of "p", "(" and
// "[" never reach the rule.
TEST_F(FlexGridTest, HeadingInkStandsClearOfTheRule) {
    struct Case {
        const char* Face;
        double Points;
        int RowTwips;
    };
    const Case cases[] = {
        {platform::kFaceSans, 8.999, 240},   {platform::kFaceSans, 10.5, 255},   {platform::kFaceSans, 13.0, 254},
        {platform::kFaceGothic, 8.999, 240}, {platform::kFaceGothic, 10.5, 295}, {platform::kFaceGothic, 13.0, 324},
    };
    const QString headings[] = {QStringLiteral("Spl.Error[dB]"), QStringLiteral("Position(km)"),
                                QStringLiteral("S.Loss(dB)"), QStringLiteral("No."),
                                QString::fromUtf8("\xe6\x8e\xa5\xe7\xb6\x9a\xe6\x90\x8d\xe5\xa4\xb1(dB)")};
    for (const Case& k : cases) {
        FlexGrid g;
        g.SetCols(1);
        g.SetRows(2);
        g.SetColWidth(0, 3600);
        QFont font(QString::fromLatin1(k.Face));
        font.setPointSizeF(k.Points);
        g.setFont(font);
        g.SetRowHeight(0, k.RowTwips);
        g.resize(300, 100);
        g.show();
        for (const QString& text : headings) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2pt %3: %4").arg(k.Face).arg(k.Points).arg(k.RowTwips).arg(text).toStdString());
            g.SetTextMatrix(0, 0, text);
            const QImage img = g.horizontalHeader()->grab().toImage();
            const int rule = img.height() - 1;
            int first = -1, last = -1;
            for (int y = 0; y < rule; ++y)
                for (int x = 0; x < 150; ++x)
                    if (qGray(img.pixel(x, y)) < 160) {
                        if (first < 0) first = y;
                        last = y;
                        break;
                    }
            ASSERT_GE(first, 0) << "no ink";
            EXPECT_GE(first, 1);
            EXPECT_LE(last, rule - 3) << "ink rows " << first << ".." << last << " of " << img.height();
        }
    }
}

// The style caches the headings it draws under their palette's key: the
// header is drawn under the same palette at every paint, or each paint
// would add entries to that cache.
TEST_F(FlexGridTest, HeadingsAreDrawnUnderTheSamePaletteAtEveryPaint) {
    struct PaletteKeys : QProxyStyle {
        void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
            if (e == CE_HeaderSection) keys.insert(o->palette.cacheKey());
            QProxyStyle::drawControl(e, o, p, w);
        }
        mutable std::set<qint64> keys;
    };
    PaletteKeys style;
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(3);
    for (int c = 0; c < 3; ++c) g.SetTextMatrix(0, c, QStringLiteral("No."));
    g.horizontalHeader()->setStyle(&style);
    g.resize(300, 100);
    g.show();
    auto paintKeys = [&] {
        style.keys.clear();
        g.horizontalHeader()->grab();
        return style.keys;
    };
    for (const std::uint32_t fixed : {0u, 0xC0C0C0u}) {
        if (fixed != 0) g.SetBackColorFixed(fixed);
        const std::set<qint64> first = paintKeys();
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(paintKeys(), first) << fixed;
    }
}
