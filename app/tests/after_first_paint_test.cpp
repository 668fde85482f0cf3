// Work deferred past the window's first paint: it runs once, after the
// window was painted, or after the latest delay when the window is never
// exposed, and not at all when the window goes first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <memory>

#include "app/after_first_paint.h"
#include "testsupport/qt_app.h"

namespace {

class CountingWidget : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

// Processes events until `done` or `ms` have passed.
template <class Done>
void SpinUntil(Done done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(AfterFirstPaintTest, RunsOnceAfterTheFirstPaintOrTheLatestDelay) {
    testing_qt::EnsureApplication();
    {
        CountingWidget w;
        w.resize(200, 100);
        w.show();
        int calls = 0, paintsThen = -1;
        app::AfterFirstPaint(
            w,
            [&] {
                ++calls;
                paintsThen = w.Paints;
            },
            300);
        EXPECT_EQ(calls, 0);  // never within the start itself
        SpinUntil([&] { return calls > 0; });
        EXPECT_EQ(calls, 1);
        EXPECT_GE(paintsThen, 1);
        SpinUntil([] { return false; }, 400);  // past the latest delay: not again
        EXPECT_EQ(calls, 1);
    }
    {
        QWidget hidden;  // never shown, so never exposed
        int calls = 0;
        app::AfterFirstPaint(
            hidden, [&] { ++calls; }, 50);
        SpinUntil([&] { return calls > 0; });
        EXPECT_EQ(calls, 1);
    }
    int calls = 0;
    auto gone = std::make_unique<QWidget>();
    gone->show();
    app::AfterFirstPaint(
        *gone, [&] { ++calls; }, 50);
    gone.reset();
    SpinUntil([] { return false; }, 200);
    EXPECT_EQ(calls, 0);
}

}  // namespace
