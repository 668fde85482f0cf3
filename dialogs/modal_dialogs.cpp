/*
 * Installs its key filter as a child of the box it watches, so the two are destroyed together and
 * callers have nothing to release.
 */
#include "dialogs/modal_dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "model/text_fields.h"
#include "platform/widgets/msg_box.h"
#include "ui/window_look.h"

namespace dialogs {

namespace {

class NumberKeyFilter : public QObject {
public:
    NumberKeyFilter(QObject* parent, int mode) : QObject(parent), mode_(mode) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Backspace, Enter and DEL carry control characters, so they must bypass the number check
        // or editing would stop working.
        if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
            return QObject::eventFilter(watched, e);
        int key = text[0].unicode();
        model::NumKeyCheck(mode_, key);
        // The check zeroes key to refuse it; returning true then swallows the press before the box
        // sees it.
        return key == 0;
    }

private:
    int mode_;
};

}  // namespace

void FilterNumberKeys(QLineEdit* box, int mode) { box->installEventFilter(new NumberKeyFilter(box, mode)); }

void SetUpNumberBox(QLineEdit* box, const QString& text, int maxLength, int mode) {
    box->setText(text);
    // A text of 8 characters with maxLength 6 gives a limit of 8.
    box->setMaxLength(std::max<int>(maxLength, static_cast<int>(text.size())));
    FilterNumberKeys(box, mode);
}

void RefuseEntry(QWidget* dialog, const QString& message, QLineEdit* box) {
    platform::MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Information, QString(), dialog);
    if (box) box->setFocus();
}

}  // namespace dialogs
