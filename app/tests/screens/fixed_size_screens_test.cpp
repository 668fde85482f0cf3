// The program's fixed-size windows on two screens side by side whose
// window pixels Qt scales to screen pixels, one by 1 and one by 2 (as
// QT_SCREEN_SCALE_FACTORS sets them on a desktop). A window the user drags
// to the other screen keeps its screen pixels there (setScreen does the same
// to a shown window), so its fixed size must be sent again at the new ratio.
#include <gtest/gtest.h>

#include <QDialog>
#include <QScreen>
#include <QWindow>

#include "app/main_entry.h"
#include "app/running_program.h"
#include "testsupport/two_screens.h"

namespace {

// The test application on the offscreen platform's two screens "left" at
// (0, 0) and "right" at (1920, 0), scaled by 1 and 2. The platform reads its
// screens once, when the application is made.
void EnsureScaledScreensApplication() {
    testing_qt::EnsureScreensApplication(R"({"screens": [
            {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96},
            {"name": "right", "x": 1920, "y": 0, "width": 3840, "height": 2400, "logicalDpi": 96}]})",
                                         "left=1;right=2");
}

void MoveToScreen(QWidget& w, QScreen* screen) {
    w.windowHandle()->setScreen(screen);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(FixedSizeScreens, FixedWindowsKeepTheirWindowPixelsOnAScreenOfAnotherRatio) {
    EnsureScaledScreensApplication();
    QScreen* const two = testing_qt::ScreenAtRatio(2.0);
    QScreen* const one = testing_qt::ScreenAtRatio(1.0);
    ASSERT_TRUE(two && one);
    mainwindow::PrepareApplication(*qApp);

    app::RunningProgram program;
    program.Start();
    QWidget& form = *program.form;
    QDialog dialog(&form);
    dialog.resize(300, 200);
    dialog.setFixedSize(dialog.size());
    dialog.show();
    // A window the user may size stays so.
    QWidget sizable;
    sizable.resize(400, 300);
    sizable.show();
    QCoreApplication::processEvents();

    for (QWidget* w : {&form, static_cast<QWidget*>(&dialog), &sizable}) {
        const QSize size = w->size();
        const bool fixed = w->minimumSize() == w->maximumSize();
        ASSERT_EQ(fixed, w != &sizable);
        for (QScreen* to : {one, two, one}) {
            SCOPED_TRACE(w->metaObject()->className() + (" on " + to->name()).toStdString());
            MoveToScreen(*w, to);
            ASSERT_EQ(w->devicePixelRatioF(), to->devicePixelRatio());
            EXPECT_EQ(w->minimumSize() == w->maximumSize(), fixed);
            if (!fixed) continue;
            EXPECT_EQ(w->size(), size);
            EXPECT_EQ(w->windowHandle()->size(), size) << "the window on the screen";
            EXPECT_EQ(w->minimumSize(), size);
        }
    }
}

}  // namespace
