#include "dialogs/field_box.h"

#include <QLineEdit>
#include <QValidator>

#include "dialogs/core/header_rules.h"

namespace dialogs {

namespace {

// Refuses an edit that exceeds a limit and grows past the text before it.
// The text before an edit is the box's last text, kept as it changes.
class FieldValidator : public QValidator {
public:
    FieldValidator(QLineEdit* box, int maxChars, int maxBytes)
        : QValidator(box), maxChars_(maxChars), maxBytes_(maxBytes), last_(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
    }
    State validate(QString& input, int&) const override {
        return TextFitsBox(input, maxChars_, maxBytes_, last_) ? Acceptable : Invalid;
    }

private:
    int maxChars_;
    int maxBytes_;
    QString last_;
};

}  // namespace

void LimitFieldBox(QLineEdit* box, int maxChars, int maxBytes) {
    box->setValidator(new FieldValidator(box, maxChars, maxBytes));
}

}  // namespace dialogs
