// What the printed trace page reads of the window: the texts its labels and
// buttons show, and the Tag texts of its controls.
#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

#include "mainwindow/main_form.h"
#include "platform/widgets/flex_grid.h"

namespace mainwindow {

QString MainForm::ControlCaption(const QString& name) {
    // "Name.Tag": the Tag text the control carries.
    if (name.endsWith(QLatin1String(".Tag"))) {
        const QWidget* w = findChild<QWidget*>(name.chopped(4));
        return w ? w->property("Tag").toString() : QString();
    }
    // "Grid(row,column)": the text of a grid cell; the selection stays.
    static const QRegularExpression cellName(QStringLiteral("^(\\w+)\\((\\d+),(\\d+)\\)$"));
    const QRegularExpressionMatch cell = cellName.match(name);
    if (cell.hasMatch()) {
        const auto* grid = findChild<const platform::FlexGrid*>(cell.captured(1));
        if (!grid) return {};
        const int r = cell.captured(2).toInt();
        const int c = cell.captured(3).toInt();
        return r < grid->Rows() && c < grid->Cols() ? grid->TextMatrix(r, c) : QString();
    }
    const QWidget* w = findChild<QWidget*>(name);
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return {};
}

}  // namespace mainwindow
