// The check of a text box that runs when the focus is about to leave it for
// another control of the window: on failure (the check has shown its
// message) the box gets its last accepted text back and keeps the focus, and
// the control that was clicked does not act. Controls marked as not
// validating (a Close button) take the focus without the check.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QLineEdit;
class QWidget;

namespace dispersion {

// The checks of the boxes, by the id each box was added with: the check
// (false after it showed its message), and what follows a passed check.
class BoxChecks {
public:
    virtual ~BoxChecks() = default;
    virtual bool CheckBox(int id) = 0;
    virtual void BoxAccepted(int id) = 0;
};

class LeaveCheck : public QObject {
    Q_OBJECT
public:
    LeaveCheck(BoxChecks& checks, QObject* parent) : QObject(parent), checks_(checks) {}

    // A box with the id its checks know it by (its text becomes the last
    // accepted one after a passed check).
    void AddBox(QLineEdit* box, int id);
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
        int Id = 0;
        QString Last;
    };
    Box* Find(QObject* o);
    void Leaving(Box& box, bool byMouse);

    BoxChecks& checks_;
    std::vector<Box> boxes_;
    std::vector<QWidget*> nonValidating_;
    // The control whose press and release the last failed check refuses.
    QPointer<QWidget> refused_;
    bool checking_ = false;
};

}  // namespace dispersion
