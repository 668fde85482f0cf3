#include "ui/window_look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "testsupport/qt_app.h"
#include "ui/label_fit.h"

using ui::WindowLook;

class WindowLookTest : public ::testing::Test {
protected:
    void SetUp() override { testing_qt::EnsureApplication(); }
};

TEST_F(WindowLookTest, SharedFontsFollowLanguageSizeAndInstalledFaces) {
    const QStringList none = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList gothic = {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")};
    const QStringList vertical = {QStringLiteral("@IPAGothic")};
    const QStringList wrongCase = {QStringLiteral("ipagothic")};
    struct Case {
        int lang, windowSize;
        QStringList installed;
        const char* dlgFace;
        const char* listFace;
        double size;
    };
    const Case cases[] = {
        {20000, 0, none, "Liberation Sans", "Liberation Sans", 8.999},
        {20000, 1, gothic, "Liberation Sans", "IPAGothic", 10.5},  // English, Gothic installed
        {10000, 2, vertical, "IPAGothic", "IPAGothic", 13.0},
        {0, 0, wrongCase, "Liberation Serif", "Liberation Serif", 8.999},
        {20000, 7, none, "Liberation Sans", "Liberation Sans", 8.999},  // damaged size: Small
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lang << "/" << c.windowSize);
        WindowLook look;
        look.SetCommonFont(c.lang, c.windowSize, c.installed);
        EXPECT_EQ(look.DlgFont.family(), QString::fromLatin1(c.dlgFace));
        EXPECT_EQ(look.ListFont.family(), QString::fromLatin1(c.listFace));
        EXPECT_DOUBLE_EQ(look.DlgFont.pointSizeF(), c.size);
        EXPECT_DOUBLE_EQ(look.ListFont.pointSizeF(), c.size);
        EXPECT_FALSE(look.DlgFont.bold());
        EXPECT_FALSE(look.ListFont.bold());
    }

    // Created once: a second call changes nothing.
    WindowLook look;
    look.SetCommonFont(20000, 0, none);
    look.SetCommonFont(10000, 2, gothic);
    EXPECT_EQ(look.DlgFont.family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(look.DlgFont.pointSizeF(), 8.999);
}

TEST_F(WindowLookTest, SizeModeFactors) {
    const std::pair<int, double> cases[] = {{0, 1.0}, {1, 1.25}, {2, 1.6}, {3, 1.0}, {-1, 1.0}};
    for (auto [mode, factor] : cases) {
        WindowLook look;
        look.SizeFactorX = look.SizeFactorY = 0.0;
        look.SetSizeMode(mode);
        EXPECT_DOUBLE_EQ(look.SizeFactorX, factor) << mode;
        EXPECT_DOUBLE_EQ(look.SizeFactorY, factor) << mode;
        EXPECT_EQ(look.SizeMode, mode >= 0 && mode <= 2 ? mode : 0);
    }
}

TEST_F(WindowLookTest, MediumScalesFormAndControlsAndKeepsParkedControlsParked) {
    WindowLook look;
    look.SetCommonFont(20000, 1, {});
    look.SetSizeMode(1);

    QWidget form;
    form.resize(400, 300);
    auto* label = new QLabel(&form);
    label->setGeometry(8, 20, 100, 40);
    label->setAutoFillBackground(true);
    auto* parked = new QPushButton(&form);
    parked->setGeometry(ui::kParkLeft, 10, 80, 20);
    auto* nearPark = new QPushButton(&form);
    nearPark->setGeometry(ui::kParkLeft + 100, 10, 80, 20);
    auto* frame = new QFrame(&form);
    frame->setGeometry(200, 100, 160, 80);
    auto* inFrame = new QLabel(frame);  // positions inside a container scale too
    inFrame->setGeometry(16, 8, 40, 16);

    look.SetFormSize(form, false);
    EXPECT_EQ(form.size(), QSize(500, 375));
    EXPECT_EQ(label->geometry(), QRect(10, 25, 125, 50));
    EXPECT_FALSE(label->autoFillBackground());  // labels become transparent
    EXPECT_EQ(parked->geometry(), QRect(ui::kParkLeft, 12, 100, 25));
    EXPECT_EQ(nearPark->x(), ui::kParkLeft + 125);
    EXPECT_EQ(frame->geometry(), QRect(250, 125, 200, 100));
    EXPECT_EQ(inFrame->geometry(), QRect(20, 10, 50, 20));
    EXPECT_FALSE(label->font().bold());  // fonts untouched without bFont

    look.SetFormSizePixel(form, true);
    EXPECT_EQ(label->geometry(), QRect(12, 31, 156, 62));  // halves to even: 12.5 -> 12, 31.25 -> 31
    EXPECT_EQ(label->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_DOUBLE_EQ(inFrame->font().pointSizeF(), 10.5);
}

// A line of title, colon, right-aligned value and unit: the value widens to
// its widest text and the unit moves right, giving back its spare room so
// the line stays inside the frame; a line that cannot make room shrinks the
// label's font instead of cutting it.
TEST_F(WindowLookTest, LabelLinesMakeRoomForTheirWidestTexts) {
    QGroupBox frame;
    frame.resize(160, 60);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    frame.setFont(font);
    auto label = [&](int x, int w, const char* text, Qt::Alignment a = Qt::AlignLeft) {
        auto* l = new QLabel(QString::fromLatin1(text), &frame);
        l->setGeometry(x, 20, w, 14);
        l->setAlignment(a);
        return l;
    };
    QLabel* title = label(6, 69, "Fiber Length");
    QLabel* colon = label(75, 5, ":");
    QLabel* value = label(80, 44, "", Qt::AlignRight);
    QLabel* unit = label(125, 30, "km");
    ui::SetWidestTexts(value, {QStringLiteral("8888.8888")});
    ui::SetWidestTexts(unit, {QStringLiteral("m"), QStringLiteral("mi")});
    ui::FitLabelRows(frame);
    const int inner = frame.contentsRect().right() + 1;
    for (QLabel* l : {title, colon, value, unit}) {
        EXPECT_GE(l->width(), ui::NeededWidth(*l)) << l->text().toStdString();
        EXPECT_LE(l->geometry().right() + 1, std::max(inner, 155));
    }
    EXPECT_EQ(title->geometry(), QRect(6, 20, 69, 14));
    EXPECT_EQ(value->x(), 80);
    EXPECT_EQ(unit->x(), value->geometry().right() + 2);

    // No room at all: the text stays whole in a smaller font.
    QWidget narrow;
    narrow.resize(40, 20);
    auto* cramped = new QLabel(QStringLiteral("-888.88888"), &narrow);
    cramped->setFont(font);
    cramped->setGeometry(0, 0, 40, 14);
    ui::FitLabelRows(narrow);
    EXPECT_EQ(cramped->width(), 40);
    EXPECT_GE(cramped->width(), QFontMetrics(cramped->font()).horizontalAdvance(cramped->text()));
    EXPECT_LT(QFontInfo(cramped->font()).pixelSize(), 12);
}

// The same font at another resolution (as on a screen of twice the dots per
// inch) compares equal to it but has pixels of its own: each is measured at
// its own pixel size, whichever was measured first.
TEST_F(WindowLookTest, AFontAtAnotherResolutionIsMeasuredAtItsPixelSize) {
    QFont plain(QStringLiteral("Liberation Sans"));
    plain.setPointSize(10);
    QImage fine(1, 1, QImage::Format_RGB32);
    fine.setDotsPerMeterX(7559);  // 192 dpi
    fine.setDotsPerMeterY(7559);
    const QFont sharp(plain, &fine);
    ASSERT_EQ(sharp, plain);
    ASSERT_GT(QFontInfo(sharp).pixelSize(), QFontInfo(plain).pixelSize());
    const QString text = QStringLiteral("Distance (km)");
    for (const QFont& font : {plain, sharp, plain})
        EXPECT_EQ(ui::CaptionLineWidth(font, text),
                  static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))))
            << QFontInfo(font).pixelSize();
}

// A text's need is its own font's, whatever was measured before: the same
// texts in other faces, sizes and weights, and its font again.
TEST_F(WindowLookTest, LabelNeedsFollowTheirFontAndText) {
    QWidget form;
    auto* label = new QLabel(QStringLiteral("-888.88888"), &form);
    ui::SetWidestTexts(label, {QStringLiteral("Average")});
    auto exact = [label](const QString& text) {
        return static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(text)));
    };
    for (int round = 0; round < 2; ++round) {
        for (const char* face : {"Liberation Sans", "DejaVu Sans"}) {
            for (int px : {9, 12, 17}) {
                for (bool bold : {false, true}) {
                    QFont f{QString::fromLatin1(face)};
                    f.setPixelSize(px);
                    f.setBold(bold);
                    label->setFont(f);
                    label->setText(round == 0 ? QStringLiteral("-888.88888") : QStringLiteral("Avg"));
                    EXPECT_EQ(ui::NeededWidth(*label), std::max(exact(label->text()), exact(QStringLiteral("Average"))))
                        << face << " " << px << " " << bold << " " << round;
                }
            }
        }
    }
    label->setText(QString());
    ui::SetWidestTexts(label, {});
    EXPECT_EQ(ui::NeededWidth(*label), 0);
}
