#include "mainwindow/core/startup_rules.h"

#include <gtest/gtest.h>

#include "mainwindow/core/grid_layout.h"
#include "mainwindow/core/help_topics.h"
#include "mainwindow/core/instance_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mainwindow;

TEST(StartupRules, LanguageCodeChoosesTextsAndMiddleDot) {
    const struct {
        const char* Code;
        int Offset;
        char16_t Dot;
    } cases[] = {{"JA", 10000, 0xFF65}, {"ja", 20000, 0x00B7}, {"EN", 20000, 0x00B7},
                 {"", 20000, 0x00B7},   {"FR", 20000, 0x00B7}, {"JA ", 20000, 0x00B7}};
    for (const auto& c : cases) {
        const LanguageChoice l = ChooseLanguage(QString::fromLatin1(c.Code));
        EXPECT_EQ(l.LangOffset, c.Offset) << c.Code;
        EXPECT_EQ(l.MidDot, QChar(c.Dot)) << c.Code;
    }
}

TEST(StartupRules, WindowHeightAndWavePicture) {
    EXPECT_EQ(StartupFormHeight(6999), 7215);
    EXPECT_EQ(StartupFormHeight(7000), 7000);
    EXPECT_EQ(StartupFormHeight(0), 7215);

    const struct {
        QSize In, Out;
    } waves[] = {{{501, 201}, {501, 201}}, {{700, 200}, {501, 201}}, {{600, 300}, {601, 241}},
                 {{626, 251}, {626, 251}}, {{802, 322}, {801, 321}}, {{1, 1}, {1, 1}}};
    for (const auto& w : waves) EXPECT_EQ(FitWavePicture(w.In), w.Out) << w.In.width() << "x" << w.In.height();
}

TEST(StartupRules, EventTableRowsBySizeAndLanguage) {
    // h, h x 1.25 - 5, h x 1.6 - 60 in Japanese; h, h x 1.25 - 45, h x 1.6 - 130 in English.
    const struct {
        int Mode;
        double Factor;
        int Japanese, English;
    } rows[] = {{0, 1.0, 240, 240}, {1, 1.25, 295, 255}, {2, 1.6, 324, 254}};
    for (const auto& r : rows) {
        EXPECT_EQ(EventTblRowHeight(240, r.Mode, r.Factor, 10000), r.Japanese) << r.Mode;
        EXPECT_EQ(EventTblRowHeight(240, r.Mode, r.Factor, 20000), r.English) << r.Mode;
    }
    // The product is rounded half to even before the corrections.
    EXPECT_EQ(ScaledRowHeight(250, 1.25), 312);  // 312.5
    EXPECT_EQ(ScaledRowHeight(270, 1.25), 338);  // 337.5
}

TEST(StartupRules, ScreenSizeItems) {
    EXPECT_EQ(CheckedSizeItem(0), 2);
    EXPECT_EQ(CheckedSizeItem(1), 1);
    EXPECT_EQ(CheckedSizeItem(2), 0);
    EXPECT_EQ(CheckedSizeItem(5), -1);
    EXPECT_EQ(CheckedSizeItem(-1), -1);
    for (int item = 0; item < 3; ++item) EXPECT_EQ(CheckedSizeItem(WindowSizeOfItem(item)), item);
}

TEST(StartupRules, StoredWindowPosition) {
    const QSize screen(1280, 1024);  // 19200 x 15360 twips
    const std::vector<QRect> screens{QRect(0, 0, 1280, 1024)};
    const struct {
        std::int32_t Left, Top;
        QPoint Expected;
    } cases[] = {
        {1500, 750, {100, 50}},    // inside the screen
        {19200, 750, {0, 50}},     // left at the screen's width
        {1500, 15360, {100, 0}},   // top at the screen's height
        {-300, -300, {-20, -20}},  // a little off the top-left corner stays
        {-100000, 750, {0, 0}},    // the title bar would be on no screen
        {1500, -3000, {0, 0}},     // the title bar above every screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupFormPosition(c.Left, c.Top, screen, 760, screens), c.Expected) << c.Left << "," << c.Top;
    // A second screen to the left keeps a window placed there.
    const std::vector<QRect> two{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1280, 1024)};
    EXPECT_EQ(StartupFormPosition(-15000, 750, screen, 760, two), QPoint(-1000, 50));
}

// A floating window with no stored place, on the two common screens with the
// main window at the top-left corner (at its own size and filling the
// screen): beside the main window where there is room, else inside the
// screen and below the main window's title and menu bar.
TEST(StartupRules, FloatingWindowFrameKeepsOffTheMenuBarAndOnTheScreen) {
    const struct {
        QSize Screen;
        QSize Main;
        QSize Window;
        BesideMain Side;
        bool Resizable;
        QRect Expected;
    } cases[] = {
        {{1920, 1080}, {1040, 760}, {420, 560}, BesideMain::Right, true, {1040, 0, 420, 560}},
        {{1920, 1080}, {1040, 760}, {640, 300}, BesideMain::Below, true, {0, 760, 640, 300}},
        {{1366, 768}, {1040, 760}, {420, 560}, BesideMain::Right, true, {946, 52, 420, 560}},
        {{1366, 768}, {1040, 760}, {640, 300}, BesideMain::Below, true, {0, 468, 640, 300}},
        {{1366, 768}, {1366, 768}, {300, 400}, BesideMain::Right, false, {1066, 52, 300, 400}},
        // Taller than the room below the menu bar: a resizable window is cut.
        {{1366, 768}, {1366, 768}, {420, 900}, BesideMain::Right, true, {946, 52, 420, 716}},
        {{1366, 768}, {1366, 768}, {640, 760}, BesideMain::Below, true, {0, 52, 640, 716}},
    };
    for (const auto& c : cases) {
        const QRect screen(QPoint(0, 0), c.Screen);
        const QRect main(QPoint(0, 0), c.Main);
        const QRect menuBar(0, 0, c.Main.width(), 52);  // title and menu bar
        const QRect frame =
            FloatingWindowFrame(c.Window, QSize(0, 0), c.Side, main, menuBar, c.Screen, {screen}, c.Resizable);
        EXPECT_EQ(frame, c.Expected) << c.Screen.width() << " " << c.Main.width() << " " << c.Window.height();
        EXPECT_FALSE(frame.intersects(menuBar));
        EXPECT_TRUE(screen.contains(frame));
    }
    // The frame's title bar and borders count: the client size comes back.
    const QRect menuBar(0, 0, 1366, 52);
    EXPECT_EQ(FloatingWindowFrame({300, 400}, {4, 30}, BesideMain::Right, {0, 0, 1366, 768}, menuBar, {1366, 768},
                                  {QRect(0, 0, 1366, 768)}, false),
              QRect(1062, 52, 300, 400));
    EXPECT_EQ(FloatingWindowFrame({420, 900}, {4, 30}, BesideMain::Right, {0, 0, 1366, 768}, menuBar, {1366, 768},
                                  {QRect(0, 0, 1366, 768)}, true),
              QRect(942, 52, 420, 686));
}

TEST(StartupRules, BuildDateForm) {
    EXPECT_EQ(FormatBuildDate(2002, 4, 1), QStringLiteral("Apr 1 2002"));
    EXPECT_EQ(FormatBuildDate(2026, 12, 14), QStringLiteral("Dec 14 2026"));
    EXPECT_TRUE(BuildDateText().contains(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [1-9]\\d? \\d{4}$"))))
        << BuildDateText().toStdString();
}

TEST(GridLayout, ColumnWidthsAndEventTableSize) {
    const auto large = ScaledWidths(kEventTblColTwips, 1.6);
    EXPECT_EQ(large[1], 1608);
    EXPECT_EQ(large[0], 576);
    EXPECT_EQ(ScaledWidths(kEventTblColTwips, 1.25)[2], 512);  // 512.5 to even

    const GridMetrics m{15.0, 1, 17};
    // Small: 24 + 67 + 27.33 (rounded to 118 after the third column) + 5 x 67, then grid lines and bar.
    const EventTblSizes small = ComputeEventTblSize(kEventTblColTwips, 240, m);
    EXPECT_EQ(small[0], 24 + 67 + 27 + 5 * 67 + 3 + 17);
    EXPECT_EQ(small[1], 16 * 7 + 2 + 1);
    EXPECT_EQ(small[2], 16);
    // Large, English rows: 38.4 + 107.2 + 43.73 + 5 x 107.2 pixels.
    const EventTblSizes big = ComputeEventTblSize(large, 254, m);
    EXPECT_EQ(big[0], 38 + 107 + 44 + 5 * 107 + 3 + 17);
    EXPECT_EQ(big[1], 122);  // 16.93 x 7 + 3 = 121.53
    EXPECT_EQ(big[2], 17);
    EXPECT_EQ(GridHeightPixels(240, 2, m), 33);
    EXPECT_EQ(GridHeightPixels(384, 3, m), 78);  // 25.6 x 3 + 1
}

TEST(HelpTopics, EveryContextNumberHasItsPage) {
    for (int context : {1, 85, 210, 285, 415, 500, 501, 502, 503, 504, 505, 700, 701}) {
        EXPECT_TRUE(HasHelpPage(context)) << context;
        EXPECT_EQ(HelpPageUrl(context), QStringLiteral("qrc:/help/topic_%1.html").arg(context));
    }
    EXPECT_EQ(HelpPageUrl(0), QStringLiteral("qrc:/help/index.html"));
    EXPECT_EQ(HelpPageUrl(9999), QStringLiteral("qrc:/help/index.html"));
}

TEST(InstanceLock, SecondInstanceFindsTheFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.lock"));
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire());  // holding it already
    InstanceLock second(path);
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.Held());
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

// Whether another process took the lock and ended holding it, without
// releasing it.
namespace {
bool LockInAProcessThatEnds(const QString& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        auto* held = new InstanceLock(path);  // never released
        _exit(held->TryAcquire() ? 0 : 1);
    }
    int status = -1;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

// A process that ends holding the lock, without releasing it, leaves it free.
TEST(InstanceLock, ALockWhoseProcessEndedIsTakenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.lock"));
    ASSERT_TRUE(LockInAProcessThatEnds(path));
    EXPECT_TRUE(QFile::exists(path));
    InstanceLock next(path);
    EXPECT_TRUE(next.TryAcquire());
}

// Earlier builds lock the same file with QLockFile: they find the running
// instance while it holds the lock and take the file over once its process
// has ended, however it ended.
TEST(InstanceLock, EarlierBuildsWaitWhileItIsHeldAndTakeItOverAfter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.lock"));
    {
        InstanceLock running(path);
        ASSERT_TRUE(running.TryAcquire());
        QLockFile earlier(path);
        earlier.setStaleLockTime(0);
        EXPECT_FALSE(earlier.tryLock(0));
        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(earlier.getLockInfo(&pid, &host, &app));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }
    ASSERT_TRUE(LockInAProcessThatEnds(path));
    QLockFile earlier(path);
    earlier.setStaleLockTime(0);
    EXPECT_TRUE(earlier.tryLock(0));
    InstanceLock next(path);
    EXPECT_FALSE(next.TryAcquire());  // the earlier build runs now
    earlier.unlock();
    EXPECT_TRUE(next.TryAcquire());
}

// The lock lives only in a private folder; elsewhere there is none, and
// another user can neither take nor block it.
TEST(InstanceLock, OnlyInAPrivateFolder) {
    const mode_t before = ::umask(0);
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    const QString path = InstanceLock::PathIn(dir.path());
    ASSERT_FALSE(path.isEmpty());
    {
        InstanceLock lock(path);
        ASSERT_TRUE(lock.TryAcquire());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(before);

    ASSERT_EQ(::symlink(folder.constData(), (folder + "-link").constData()), 0);
    EXPECT_TRUE(InstanceLock::PathIn(dir.path() + "-link").isEmpty());
    ::unlink((folder + "-link").constData());
    for (mode_t mode : {0777, 0750, 0701}) {
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
        EXPECT_TRUE(InstanceLock::PathIn(dir.path()).isEmpty()) << std::oct << mode;
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
        EXPECT_TRUE(InstanceLock::PathIn(dir.path()).isEmpty());
        ASSERT_EQ(::chown(folder.constData(), 0, 0), 0);
    }
    InstanceLock none{QString()};
    EXPECT_FALSE(none.TryAcquire());
    EXPECT_FALSE(none.Held());
}

// The largest window at Large is 1216 x 794 pixels, at Medium 950 x 625.
TEST(StartupRules, AStoredSizeGivesWayToTheNextThatFitsTheScreen) {
    const struct {
        int stored;
        QSize area;
        int used;
    } cases[] = {
        {2, {1366, 768}, 1},  {2, {1366, 740}, 1}, {2, {1280, 1024}, 2}, {2, {1216, 794}, 2},
        {2, {1215, 1024}, 1}, {1, {950, 625}, 1},  {1, {949, 700}, 0},   {2, {800, 600}, 0},
        {0, {640, 480}, 0},   {5, {640, 480}, 5},  {2, {}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittingWindowSize(c.stored, c.area), c.used)
            << c.stored << " on " << c.area.width() << "x" << c.area.height();
        if (c.stored == 1 || c.stored == 2) {
            EXPECT_EQ(WindowSizeFits(c.stored, c.area), c.used == c.stored);
        }
    }
}
