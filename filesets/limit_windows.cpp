/*
 * Ties a limit box to its check box through an event filter, which ticks the check box on touch
 * and swallows characters the number check refuses.
 */
#include "filesets/limit_windows.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "model/text_fields.h"
#include "ui/window_look.h"

namespace filesets {

namespace {

class LimitBoxFilter : public QObject {
public:
    LimitBoxFilter(QObject* parent, QCheckBox* check, bool keysTouch)
        : QObject(parent), check_(check), keysTouch_(keysTouch) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            check_->setChecked(true);
            return QObject::eventFilter(watched, e);
        }
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        if (keysTouch_) check_->setChecked(true);
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Arrows, function keys and control codes such as Backspace (8) carry no single printable
        // character and go on to the box unchecked.
        if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
            return QObject::eventFilter(watched, e);
        int key = text[0].unicode();
        // A refused character comes back as 0; returning true then keeps it from the box.
        model::NumKeyCheck(3, key);
        return key == 0;
    }

private:
    QCheckBox* check_;
    bool keysTouch_;
};

}  // namespace

void SetUpLimitBox(QLineEdit* box, QCheckBox* check, bool keysTouch) {
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(8);
    // The filter is the box's child and is deleted with it.
    box->installEventFilter(new LimitBoxFilter(box, check, keysTouch));
}

}  // namespace filesets
