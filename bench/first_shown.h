// For the start-up benchmark's child programs: when a window is first shown
// (exposed, and its first paint done), prints the time since the moment the
// parent put in QL_BENCH_START_NS (steady clock, nanoseconds) and the peak
// resident memory, then ends the process at once.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <utility>
#include <unistd.h>

#include "bench/peak_rss.h"

namespace bench {

// WindowOf is called with no arguments and gives the window to wait for
// once it exists (nullptr before).
template <class WindowOf>
class FirstShown : public QObject {
public:
    explicit FirstShown(WindowOf window) : window_(std::move(window)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!done_ && e->type() == QEvent::Expose) {
            QWindow* w = window_();
            if (w != nullptr && watched == w && w->isExposed()) {
                done_ = true;
                // After the expose has been handled, with its paint.
                QTimer::singleShot(0, [] { Report(); });
            }
        }
        return false;
    }

private:
    static void Report() {
        const long long now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        const char* start = std::getenv("QL_BENCH_START_NS");
        const long long t0 = start ? std::atoll(start) : now;
        std::printf("%.6f %.3f\n", static_cast<double>(now - t0) / 1e9, PeakRssMiB());
        std::fflush(stdout);
        _exit(0);
    }

    WindowOf window_;
    bool done_ = false;
};

}  // namespace bench
