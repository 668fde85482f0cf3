#include <gtest/gtest.h>

#include <QPainter>
#include <QToolButton>

#include "platform/widgets/panel3d.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "testsupport/qt_app.h"

using namespace platform;

class StandInWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { testing_qt::EnsureApplication(); }
};

TEST_F(StandInWidgetsTest, PanelBevelsAndColours) {
    Panel3D p;
    EXPECT_EQ(p.BevelOuter(), Panel3D::BevelRaised);
    EXPECT_EQ(p.frameShadow(), QFrame::Raised);
    p.SetBevelOuter(Panel3D::BevelInset);
    EXPECT_EQ(p.frameShadow(), QFrame::Sunken);
    p.SetBevelOuter(Panel3D::BevelNone);
    EXPECT_EQ(p.frameShape(), QFrame::NoFrame);
    p.SetBackColor(0xFF);
    p.SetForeColor(0xFFFF00);
    EXPECT_EQ(p.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(p.palette().color(QPalette::WindowText), QColor(0, 255, 255));
}

// Overlapping spin buttons: each reacts only where its arrows show.
TEST_F(StandInWidgetsTest, SpinArrowsRaiseTheirEventsByOrientation) {
    QWidget strip;
    SpinButton coarse(Qt::Horizontal, &strip), fine(Qt::Horizontal, &strip);
    coarse.setGeometry(0, 0, 60, 17);
    fine.setGeometry(30, 0, 40, 17);
    fine.raise();
    strip.resize(100, 17);
    strip.show();
    int coarseDown = 0, coarseUp = 0, fineDown = 0, fineUp = 0;
    QObject::connect(&coarse, &SpinButton::SpinDown, [&] { ++coarseDown; });
    QObject::connect(&coarse, &SpinButton::SpinUp, [&] { ++coarseUp; });
    QObject::connect(&fine, &SpinButton::SpinDown, [&] { ++fineDown; });
    QObject::connect(&fine, &SpinButton::SpinUp, [&] { ++fineUp; });

    EXPECT_EQ(strip.childAt(10, 8), coarse.DownButton());  // left half of the coarse button shows
    EXPECT_EQ(strip.childAt(40, 8), fine.DownButton());    // the rest of it lies under the fine one
    EXPECT_EQ(strip.childAt(65, 8), fine.UpButton());
    coarse.DownButton()->click();
    fine.UpButton()->click();
    EXPECT_EQ(coarseDown, 1);
    EXPECT_EQ(fineUp, 1);
    EXPECT_EQ(coarseUp + fineDown, 0);

    EXPECT_EQ(coarse.DownButton()->arrowType(), Qt::LeftArrow);
    coarse.SetOrientation(Qt::Vertical);
    EXPECT_EQ(coarse.DownButton()->arrowType(), Qt::DownArrow);
    EXPECT_GT(coarse.DownButton()->y(), coarse.UpButton()->y());  // down arrow below
}

// A picture box's own image drawn at its first paint, or when asked for, is
// the image drawn at once: drawn at the size of then and brought through
// the sizes since, smaller ones cutting it, larger ones adding room.
TEST_F(StandInWidgetsTest, AnOwnImageDrawnAtFirstUseIsTheOneDrawnAtOnce) {
    auto draw = [](QImage& img) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.drawEllipse(QRectF(QPointF(0, 0), img.deviceIndependentSize()).adjusted(2, 2, -2, -2));
    };
    const std::vector<QSize> sizes[] = {{}, {{37, 37}}, {{20, 40}, {48, 48}}, {{30, 30}}};
    for (const std::vector<QSize>& later : sizes) {
        PictureBox now, late;
        for (PictureBox* b : {&now, &late}) {
            b->resize(30, 30);
            b->SetOwnImageAtScreenPixels(true);
        }
        draw(now.OwnImage());
        late.DrawOwnImageAtFirstUse(draw);
        for (QSize s : later) {
            now.resize(s);
            late.resize(s);
            QResizeEvent e(s, QSize());
            QApplication::sendEvent(&now, &e);
            QApplication::sendEvent(&late, &e);
        }
        EXPECT_TRUE(late.OwnImageWaits());
        EXPECT_EQ(late.grab().toImage(), now.grab().toImage());  // the paint draws it
        EXPECT_FALSE(late.OwnImageWaits());
        EXPECT_EQ(late.OwnImage(), now.OwnImage());
    }
    PictureBox asked;
    asked.resize(30, 30);
    asked.DrawOwnImageAtFirstUse(draw);
    QImage drawn(30, 30, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    draw(drawn);
    EXPECT_EQ(asked.OwnImage(), drawn);
}
