// What the printed trace page reads of the window: the texts its labels and
// buttons show.
#include <QAbstractButton>
#include <QLabel>

#include "mainwindow/main_form.h"

namespace mainwindow {

QString MainForm::ControlCaption(const QString& name) {
    const QWidget* w = findChild<QWidget*>(name);
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

}  // namespace mainwindow
