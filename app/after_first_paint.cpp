#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

// Lives as the widget's child until it has run `then`.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& shown, std::function<void()> then, int latestMs)
        : QObject(&shown), then_(std::move(then)) {
        if (QWindow* w = shown.windowHandle()) w->installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { Run(); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Seen before the window handles the expose, which paints it: the
        // queued call comes after that.
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        return false;
    }

private:
    void Run() {
        if (!then_) return;
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget& shown, std::function<void()> then, int latestMs) {
    new FirstPaintWatch(shown, std::move(then), latestMs);
}

}  // namespace app
