#include "reportrun/report_graph_png.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <cstring>

#include "testsupport/qt_app.h"

namespace {

// The copy must be what Qt's conversion without dithering makes of the
// picture, palette order included, or the written files would change.
void ExpectAsQtConverts(const QImage& picture) {
    const QImage qt = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QImage copy = reportrun::ExactIndexedCopy(picture);
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.colorTable(), qt.colorTable());
    EXPECT_EQ(copy, qt);
    for (int y = 0; y < qt.height(); ++y)
        ASSERT_EQ(std::memcmp(copy.constScanLine(y), qt.constScanLine(y), static_cast<std::size_t>(qt.width())), 0)
            << "row " << y;
    EXPECT_EQ(copy.dotsPerMeterX(), qt.dotsPerMeterX());
    EXPECT_EQ(copy.dotsPerMeterY(), qt.dotsPerMeterY());
    EXPECT_EQ(copy.text(QStringLiteral("Title")), qt.text(QStringLiteral("Title")));
}

TEST(ReportGraphPng, PaletteCopyMatchesQtConversion) {
    testing_qt::EnsureApplication();
    // Widths around the four-pixel groups, runs that end on every offset,
    // colours that first appear late and far apart, an alpha left at zero.
    for (const int width : {1, 3, 4, 7, 61}) {
        QImage picture(width, 9, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setDotsPerMeterX(5000);
        picture.setText(QStringLiteral("Title"), QStringLiteral("graph"));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = y % 3; x < width; x += 2 + y % 4)
                picture.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x + y) % 3 * 100));
        auto* bits = reinterpret_cast<QRgb*>(picture.bits());
        bits[width - 1] = 0x00123456;  // the same colour as 0xff123456
        if (width > 2) bits[picture.bytesPerLine() / 4 * 2 + 1] = 0xff123456;
        ExpectAsQtConverts(picture);
    }
    // A drawn picture as the graphs are: text without antialiasing, dots,
    // wide lines in a few colours.
    QImage drawn(400, 160, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        p.fillRect(QRect(10, 10, 380, 120), QColor(128, 128, 128));
        QFont font;
        font.setPixelSize(18);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.drawText(QPointF(4, 150), QStringLiteral("H-Scale:1km/div, V-Scale:5dB/div"));
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(10, 120, 390, 20);
        p.setBrush(Qt::blue);
        for (int x = 10; x < 390; x += 20) p.drawEllipse(QRect(x, 70, 3, 3));
    }
    ExpectAsQtConverts(drawn);
}

TEST(ReportGraphPng, MoreThan256ColoursOrAnotherFormatGiveNoCopy) {
    QImage many(256, 2, QImage::Format_RGB32);
    many.fill(Qt::white);
    for (int x = 0; x < 256; ++x) many.setPixel(x, 1, qRgb(x, 0, 7));  // 256 colours and white
    EXPECT_TRUE(reportrun::ExactIndexedCopy(many).isNull());
    many.setPixel(255, 1, qRgb(255, 255, 255));
    ExpectAsQtConverts(many);
    EXPECT_TRUE(reportrun::ExactIndexedCopy(QImage(4, 4, QImage::Format_ARGB32)).isNull());
}

// The PNG bytes must be those of Qt's writer, or the written files would
// change; small pictures and pictures with texts are left to it.
TEST(ReportGraphPng, PngBytesMatchQtWriter) {
    testing_qt::EnsureApplication();
    auto qtBytes = [](const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG", 80));
        return bytes;
    };
    for (const QSize size : {QSize(2530, 1180), QSize(333, 97), QSize(129, 127)}) {
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            p.fillRect(QRect(3, 5, size.width() / 2, size.height() / 3), QColor(128, 128, 128));
            p.setPen(QPen(Qt::blue, 5));
            for (int x = 0; x < size.width(); x += 7) p.drawLine(x, (x * 13) % size.height(), x + 5, size.height() / 2);
            p.setPen(Qt::black);
            p.drawText(QPointF(2, size.height() - 4), QStringLiteral("Distance Range:5km"));
        }
        const QImage indexed = reportrun::ExactIndexedCopy(drawn);
        QByteArray ours;
        ASSERT_TRUE(reportrun::PalettePngBytes(indexed, ours)) << size.width();
        EXPECT_TRUE(ours == qtBytes(indexed)) << size.width() << "x" << size.height();
    }
    QImage small(100, 100, QImage::Format_Indexed8);
    small.setColorTable({qRgb(255, 255, 255)});
    small.fill(0);
    QByteArray bytes;
    EXPECT_FALSE(reportrun::PalettePngBytes(small, bytes));
    QImage titled(200, 200, QImage::Format_Indexed8);
    titled.setColorTable({qRgb(255, 255, 255)});
    titled.fill(0);
    titled.setText(QStringLiteral("Title"), QStringLiteral("graph"));
    EXPECT_FALSE(reportrun::PalettePngBytes(titled, bytes));
}

}  // namespace
