#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/screen_colors.h"
#include "ui/vertical_font.h"
#include "testsupport/qt_app.h"

TEST(ScreenColors, DeviceDepthDecidesTheTraceColours) {
    model::ColorTable mono, colour;
    ui::InitColorTable(mono, QImage(8, 8, QImage::Format_Mono));
    ui::InitColorTable(colour, QImage(8, 8, QImage::Format_RGB32));
    for (std::uint32_t c : mono.WaveColor) EXPECT_EQ(c, 0u);
    EXPECT_EQ(mono.MarkerLineColor[1], 0xFFFFu);  // markers keep their colours
    EXPECT_EQ(colour.WaveColor[1], 0xFFu);
}

// Text in the turned font runs upwards from its starting point, its top
// towards the left.
TEST(VerticalFont, TextRunsUpwards) {
    testing_qt::EnsureApplication();
    QImage img(60, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
        const ui::VerticalFont vf = ui::CreateVerticalFont(p);
        EXPECT_EQ(vf.Font, ui::GetCurrentFont(p));
        EXPECT_EQ(vf.Escapement, 900);
        ui::DrawVerticalText(p, vf, QPointF(20, 180), QStringLiteral("WWWWWW"));
        EXPECT_EQ(p.transform(), QTransform());  // painter left as it was
    }
    int minX = img.width(), maxX = -1, minY = img.height(), maxY = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    EXPECT_GT(maxY - minY, 2 * (maxX - minX));  // tall, not wide
    EXPECT_LE(maxY, 180);                       // above the starting point
    EXPECT_GE(minX, 20);                        // right of it
}
