#include "reportrun/report_graph_png.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <zlib.h>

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

// The PNG read back must give every pixel of the drawn picture, and its
// resolution, at each depth a palette packs to (1, 2, 4 and 8 bits) and at
// widths that end a packed byte early; pictures with texts are left to Qt's
// writer.
TEST(ReportGraphPng, PngReadsBackAsTheDrawnPixels) {
    testing_qt::EnsureApplication();
    const QList<QColor> colours = {
        Qt::blue,        Qt::red,        QColor(128, 128, 128), Qt::black,       Qt::green,      Qt::cyan,
        Qt::magenta,     Qt::yellow,     Qt::darkRed,           Qt::darkGreen,   Qt::darkBlue,   Qt::darkCyan,
        Qt::darkMagenta, Qt::darkYellow, Qt::lightGray,         QColor(1, 2, 3), QColor(9, 8, 7)};
    for (const int used : {1, 3, 15, 16})  // colours besides white: 2, 4, 16 and 17 in the palette
        for (const QSize size : {QSize(1265, 590), QSize(333, 97), QSize(9, 5), QSize(1, 1)}) {
            QImage drawn(size, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            drawn.setDotsPerMeterX(7874);
            drawn.setDotsPerMeterY(3937);
            {
                QPainter p(&drawn);
                for (int i = 0; i < used; ++i) {
                    p.setPen(QPen(colours[i], 1 + i % 3));
                    p.drawLine(i, (i * 13) % size.height(), size.width() - i, size.height() / 2);
                }
                drawn.setPixel(size.width() - 1, size.height() - 1, colours[used - 1].rgb());
            }
            const QImage indexed = reportrun::ExactIndexedCopy(drawn);
            ASSERT_FALSE(indexed.isNull());
            ASSERT_LE(indexed.colorCount(), used + 1);
            QByteArray png;
            ASSERT_TRUE(reportrun::PalettePngBytes(indexed, png)) << size.width();
            QByteArray direct;
            ASSERT_TRUE(reportrun::PicturePngBytes(drawn, direct));
            EXPECT_EQ(direct, png) << used << " " << size.width();
            const QImage read = QImage::fromData(png, "PNG");
            ASSERT_EQ(read.size(), size) << used;
            EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), drawn) << used << " " << size.width();
            EXPECT_EQ(read.dotsPerMeterX(), 7874);
            EXPECT_EQ(read.dotsPerMeterY(), 3937);
        }
    QImage titled(200, 200, QImage::Format_Indexed8);
    titled.setColorTable({qRgb(255, 255, 255)});
    titled.fill(0);
    titled.setText(QStringLiteral("Title"), QStringLiteral("graph"));
    QByteArray bytes;
    EXPECT_FALSE(reportrun::PalettePngBytes(titled, bytes));
    QImage outside(20, 20, QImage::Format_Indexed8);
    outside.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    outside.fill(0);
    outside.scanLine(19)[19] = 2;  // past the palette
    EXPECT_FALSE(reportrun::PalettePngBytes(outside, bytes));
}

// The image data of a PNG file inflated by zlib, which checks the stream's
// sum; empty when it does not inflate to size bytes.
QByteArray Inflated(const QByteArray& png, qsizetype size) {
    QByteArray stream;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(png.constData() + at));
        if (png.mid(at + 4, 4) == "IDAT") stream.append(png.mid(at + 8, length));
        at += 12 + length;
    }
    QByteArray data(size + 1, Qt::Uninitialized);
    uLongf got = static_cast<uLongf>(data.size());
    if (uncompress(reinterpret_cast<Bytef*>(data.data()), &got, reinterpret_cast<const Bytef*>(stream.constData()),
                   static_cast<uLong>(stream.size())) != Z_OK ||
        got != static_cast<uLongf>(size))
        return {};
    return data.left(size);
}

// The one-pass writer packs runs of one colour straight from the 32-bit
// picture: it must write the file of the 8-bit copy byte for byte, and read
// back as the picture, at every depth, for runs of one pixel up to several
// words that start and end anywhere in a byte and a 64-bit word; rows equal
// to the one above and to one further back, nearer and farther than
// deflate's 32 KB window, and rows longer than its longest match.
TEST(ReportGraphPng, OnePassPngIsTheFileOfThePaletteCopy) {
    testing_qt::EnsureApplication();
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (const int colours : {1, 2, 3, 4, 5, 16, 17, 255, 256})
        for (const int width : {1, 7, 8, 9, 31, 63, 64, 65, 127, 129, 200, 1265, 16000, 40000}) {
            if (width >= 16000 && colours != 2 && colours != 17) continue;
            QImage picture(width, 12, QImage::Format_RGB32);
            picture.setDotsPerMeterX(7874);
            for (int y = 0; y < picture.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
                // Short runs on even rows, long ones on odd rows.
                const std::uint32_t longest = y % 2 == 0 ? 9 : 300;
                for (int x = 0; x < width;) {
                    const int end = std::min(width, x + 1 + static_cast<int>(next(longest)));
                    const QRgb c = qRgb(static_cast<int>(next(static_cast<std::uint32_t>(colours))), 40, 200);
                    for (; x < end; ++x) row[x] = c;
                }
            }
            for (const auto& [to, from] : {std::pair{3, 2}, std::pair{4, 2}, std::pair{9, 0}})
                std::memcpy(picture.scanLine(to), picture.constScanLine(from), static_cast<std::size_t>(width) * 4);
            // Every colour at least once, so that the palette has them all.
            for (int i = 0; i < colours && i < width * picture.height(); ++i)
                picture.setPixel(i % width, i / width, qRgb(i, 40, 200));
            const QImage indexed = reportrun::ExactIndexedCopy(picture);
            ASSERT_EQ(indexed.colorCount(), std::min(colours, width * picture.height()));
            QByteArray viaCopy, direct;
            ASSERT_TRUE(reportrun::PalettePngBytes(indexed, viaCopy));
            ASSERT_TRUE(reportrun::PicturePngBytes(picture, direct)) << colours << " " << width;
            EXPECT_EQ(direct, viaCopy) << colours << " " << width;
            const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
            const qsizetype rowBytes = (width * depth + 7) / 8 + 1;
            EXPECT_EQ(Inflated(direct, rowBytes * picture.height()).size(), rowBytes * picture.height())
                << colours << " " << width;
            const QImage read = QImage::fromData(direct, "PNG");
            EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture) << colours << " " << width;
        }

    QImage many(257, 1, QImage::Format_RGB32);
    for (int x = 0; x < 257; ++x) many.setPixel(x, 0, qRgb(x % 256, x / 256, 0));
    QByteArray bytes;
    EXPECT_FALSE(reportrun::PicturePngBytes(many, bytes));
    EXPECT_FALSE(reportrun::PicturePngBytes(QImage(4, 4, QImage::Format_ARGB32), bytes));
    QImage titled(4, 4, QImage::Format_RGB32);
    titled.fill(Qt::white);
    titled.setText(QStringLiteral("Title"), QStringLiteral("graph"));
    EXPECT_FALSE(reportrun::PicturePngBytes(titled, bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

// Every palette size from 1 to 256 colours, on one row and a few, at odd
// widths that end a packed byte anywhere: the file read by Qt gives the
// picture's every pixel, packed to the fewest bits its palette needs.
TEST(ReportGraphPng, EveryColourCountAndShapeReadsBackAsItsPixels) {
    testing_qt::EnsureApplication();
    std::uint32_t seed = 777;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int colours = 1; colours <= 256; ++colours)
        for (const QSize size : {QSize(1, 1), QSize(3, 1), QSize(13, 1), QSize(257, 1), QSize(1, 5), QSize(5, 3),
                                 QSize(31, 2), QSize(33, 9), QSize(301, 3)}) {
            if (size.width() * size.height() < colours) continue;  // too few pixels for every colour
            QImage picture(size, QImage::Format_RGB32);
            for (int i = 0, c = 0; i < size.width() * size.height(); ++i) {
                // Each colour once first, then runs of about three pixels.
                if (i < colours)
                    c = i;
                else if (next(3) == 0)
                    c = static_cast<int>(next(static_cast<std::uint32_t>(colours)));
                picture.setPixel(i % size.width(), i / size.width(), qRgb(c, 255 - c, (c * 7) % 256));
            }
            QByteArray png;
            ASSERT_TRUE(reportrun::PicturePngBytes(picture, png)) << colours << " " << size.width();
            // IHDR's bit depth, and PLTE's length right after it.
            const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
            EXPECT_EQ(png.at(24), depth) << colours << " " << size.width();
            EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 33), 3u * colours) << colours;
            const QImage read = QImage::fromData(png, "PNG");
            ASSERT_EQ(read.size(), size) << colours;
            EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture)
                << colours << " " << size.width() << "x" << size.height();
        }
}

}  // namespace
