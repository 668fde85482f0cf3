// The check of a text box that runs when the focus is about to leave it for
// another control of the window: on failure (the check has shown its
// message) the box gets its last accepted text back and keeps the focus, and
// the control that was clicked does not act. Controls marked as not
// validating (a Close button) take the focus without the check.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace dispersion {

class LeaveCheck : public QObject {
    Q_OBJECT
public:
    explicit LeaveCheck(QObject* parent = nullptr) : QObject(parent) {}

    // A box, its check, and what follows a passed check (the text becomes
    // the last accepted one).
    void AddBox(QLineEdit* box, std::function<bool()> check, std::function<void()> accepted);
    // A control that takes the focus (or a click) without the check.
    void AddNonValidating(QWidget* control);
    // A control whose clicks the failed check refuses.
    void AddControl(QWidget* control);
    // The last accepted text of a box, also set by the window.
    QString& LastAccepted(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QLineEdit* Edit = nullptr;
        std::function<bool()> Check;
        std::function<void()> Accepted;
        QString Last;
    };
    Box* Find(QObject* o);
    void Leaving(Box& box, bool byMouse);

    std::vector<Box> boxes_;
    std::vector<QWidget*> nonValidating_;
    // The control whose press and release the last failed check refuses.
    QPointer<QWidget> refused_;
    bool checking_ = false;
};

}  // namespace dispersion
