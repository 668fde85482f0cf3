// What the printed trace page reads of the window: the texts its labels and
// buttons show, and the Tag texts of its controls.
#include <QAbstractButton>
#include <QLabel>

#include "mainwindow/main_form.h"

namespace mainwindow {

QString MainForm::ControlCaption(const QString& name) {
    // "Name.Tag": the Tag text the control carries.
    if (name.endsWith(QLatin1String(".Tag"))) {
        const QWidget* w = findChild<QWidget*>(name.chopped(4));
        return w ? w->property("Tag").toString() : QString();
    }
    const QWidget* w = findChild<QWidget*>(name);
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

}  // namespace mainwindow
