// The frames the main window reserves for the subsystems' panels: shown
// exactly while a control placed in them is shown, so that an empty host
// never covers the window's own controls.
#include "mainwindow/panel_host.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "testsupport/qt_app.h"

namespace {

TEST(PanelHostTest, ShownWhileAPlacedControlIsShown) {
    testing_qt::EnsureApplication();
    QWidget window;
    QWidget* host = mainwindow::MakePanelHost(&window, QStringLiteral("Host"), 150, 300, 1500, 750);
    window.show();
    EXPECT_EQ(host->geometry(), QRect(10, 20, 100, 50));
    EXPECT_TRUE(host->isHidden());

    auto* a = new QLabel(host);
    auto* b = new QLabel(host);
    a->hide();
    b->hide();
    EXPECT_TRUE(host->isHidden());
    a->show();
    EXPECT_TRUE(host->isVisible());
    EXPECT_FALSE(b->isVisible());
    b->show();
    a->hide();
    EXPECT_TRUE(host->isVisible());
    b->hide();
    EXPECT_TRUE(host->isHidden());

    a->show();
    delete a;
    EXPECT_TRUE(host->isHidden()) << "the shown control left the host";
}

}  // namespace
