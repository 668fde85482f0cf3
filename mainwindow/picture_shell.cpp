// What the waveform picture reads of the window: the line controls over the
// waveform.
#include <QFrame>
#include <QPalette>

#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/picture_box.h"

namespace mainwindow {

LineControlState MainForm::LineControl(const QString& name) {
    LineControlState s;
    const auto* line = Trace->Wave->findChild<QFrame*>(name);
    if (!line) return s;
    s.Visible = !line->isHidden();
    const QRect g = line->geometry();
    s.Line = QLine(g.left(), g.top(), g.right(), g.bottom());
    // The zero line is drawn dashed in the zero-line colour by a style sheet;
    // the marker lines are filled with their palette's window colour.
    s.Colour = name == QLatin1String("ZeroLine") ? Ws.Colors.ZeroLineColor
                                                 : platform::BgrFromColor(line->palette().color(QPalette::Window));
    return s;
}

}  // namespace mainwindow
