#include "filesets/limit_windows.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

#include "model/text_fields.h"
#include "ui/window_look.h"

namespace filesets {

namespace {

class LimitBoxFilter : public QObject {
public:
    LimitBoxFilter(QObject* parent, std::function<void()> touched, bool keysTouch)
        : QObject(parent), touched_(std::move(touched)), keysTouch_(keysTouch) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            if (touched_) touched_();
            return QObject::eventFilter(watched, e);
        }
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        if (keysTouch_ && touched_) touched_();
        const QString text = static_cast<QKeyEvent*>(e)->text();
        if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
            return QObject::eventFilter(watched, e);
        int key = text[0].unicode();
        model::NumKeyCheck(3, key);
        return key == 0;
    }

private:
    std::function<void()> touched_;
    bool keysTouch_;
};

}  // namespace

void SetUpLimitBox(QLineEdit* box, std::function<void()> touched, bool keysTouch) {
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(8);
    box->installEventFilter(new LimitBoxFilter(box, std::move(touched), keysTouch));
}

}  // namespace filesets
