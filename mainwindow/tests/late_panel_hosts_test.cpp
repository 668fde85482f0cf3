// The hosts of panels built at their first use, over a context alone: a
// build before the load step happens where the hosts stand; one after it
// happens at the hosts' designed size, gives the new controls the window's
// font before the panels' own look, and puts the hosts back in place.
#include "mainwindow/late_panel_hosts.h"

#include <gtest/gtest.h>

#include <QLabel>
#include "mainwindow/tests/window_context_fixture.h"

namespace {

class LatePanelHostsTest : public testing_mainwindow::WindowContextTest {
protected:
    mainwindow::LatePanelHosts late{ctx};
};

TEST_F(LatePanelHostsTest, ABuildAfterTheLoadStepIsAsIfBuiltAtStartUp) {
    const QRect design(10, 20, 100, 50);
    const QRect scaled(15, 30, 150, 75);
    QFont windowFont(QStringLiteral("Serif"));
    windowFont.setPointSize(17);
    look.DlgFont = windowFont;

    struct Case {
        const char* name;
        bool loaded;  // the load step gave the controls their font and scaled them
    };
    for (const Case c : {Case{"before the load step", false}, Case{"after the load step", true}}) {
        SCOPED_TRACE(c.name);
        mainwindow::LatePanelHosts hosts(ctx);
        auto* host = new QWidget(&window);
        host->setGeometry(design);
        hosts.KeepDesign(host);
        host->setGeometry(scaled);
        if (c.loaded) {
            hosts.ControlFontsSet();
            hosts.ControlsScaled();
        }
        QRect during;
        QLabel* label = nullptr;
        QFont atLook;
        hosts.LateBuild(
            {host},
            [&] {
                during = host->geometry();
                label = new QLabel(host);
            },
            [&] { atLook = label->font(); });
        EXPECT_EQ(during, c.loaded ? design : scaled);
        EXPECT_EQ(atLook == windowFont, c.loaded);
        EXPECT_EQ(host->geometry(), scaled);
    }
}

TEST_F(LatePanelHostsTest, WaitingBuildsRunInTheirOrderWhenAsked) {
    QStringList built;
    late.AddLateBuild([&] { built << QStringLiteral("first"); });
    late.AddLateBuild([&] { built << QStringLiteral("second"); });
    EXPECT_TRUE(built.isEmpty());
    late.BuildLatePanels();
    EXPECT_EQ(built, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

}  // namespace
