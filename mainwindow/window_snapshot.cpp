// What the pictures and the printed page read of the window, as one
// snapshot: the texts its labels, buttons, Tags and grid cells show, the
// line controls over the waveform, the position bars' and marker strip's
// pictures, the places of the controls the graphs are composed by, and the
// dispersion graph's caption font.
#include "mainwindow/form_window_picture.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {

// "Grid(row,column)": a grid cell's name.
const QRegularExpression& CellName() {
    static const QRegularExpression cellName(QStringLiteral("^(\\w+)\\((\\d+),(\\d+)\\)$"));
    return cellName;
}

}  // namespace

QString MainForm::ControlCaption(const QString& name) {
    BuildLatePanels();  // every name the window has
    // "Name.Tag": the Tag text the control carries.
    if (name.endsWith(QLatin1String(".Tag"))) {
        const QWidget* w = findChild<QWidget*>(name.chopped(4));
        return w ? w->property("Tag").toString() : QString();
    }
    // "Grid(row,column)": the text of a grid cell; the selection stays.
    const QRegularExpressionMatch cell = CellName().match(name);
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

QRect MainForm::ControlRect(const QString& name) {
    BuildLatePanels();
    const QWidget* w = findChild<QWidget*>(name);
    if (!w) return {};
    return QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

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

MainForm& FormWindowPicture::Form() { return static_cast<MainForm&>(*this); }

QChar FormWindowPicture::MidDotChar() { return Form().MidDot[0]; }

WindowSnapshot FormWindowPicture::Snapshot() {
    MainForm& f = Form();
    f.BuildLatePanels();
    WindowSnapshot shot;
    // Every name once, read as a lookup of that name finds it (the first
    // control of the name); then the cells of every grid of a plain name.
    QSet<QString> names;
    QSet<QString> grids;
    const QList<QWidget*> widgets = f.findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        const QString name = w->objectName();
        if (name.isEmpty() || names.contains(name)) continue;
        names.insert(name);
        if (!CellName().match(name).hasMatch()) {
            const QString text = f.ControlCaption(name);
            if (!text.isEmpty()) shot.Captions.insert(name, text);
        }
        const QString tagName = name + QStringLiteral(".Tag");
        const QString tag = f.ControlCaption(tagName);
        if (!tag.isEmpty()) shot.Captions.insert(tagName, tag);
        if (qobject_cast<const platform::FlexGrid*>(w)) grids.insert(name);
    }
    static const QRegularExpression plainName(QStringLiteral("^\\w+$"));
    for (const QString& name : grids) {
        if (!plainName.match(name).hasMatch()) continue;
        const auto* grid = f.findChild<const platform::FlexGrid*>(name);
        if (!grid) continue;
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c) {
                const QString text = grid->TextMatrix(r, c);
                if (!text.isEmpty()) shot.Captions.insert(QStringLiteral("%1(%2,%3)").arg(name).arg(r).arg(c), text);
            }
    }

    const platform::FlexGrid* events = f.Trace->Grids->EventTbl;
    shot.EventTable.resize(static_cast<std::size_t>(std::max(events->Rows(), 0)));
    for (int r = 0; r < events->Rows(); ++r)
        for (int c = 0; c < events->Cols(); ++c)
            shot.EventTable[static_cast<std::size_t>(r)] << events->TextMatrix(r, c);

    for (std::size_t k = 0; k < shot.MarkerLines.size(); ++k)
        shot.MarkerLines[k] = f.LineControl(QStringLiteral("MarkerLine(%1)").arg(k));
    shot.ZeroLine = f.LineControl(QStringLiteral("ZeroLine"));

    shot.HBarPicture = &f.Trace->Overlay.HBarPic;
    shot.VBarAPicture = &f.Trace->Overlay.VBarPic;
    shot.PosMarkerPicture = &f.Trace->Overlay.PosMarkerPic;
    shot.HBar = f.ControlRect(QStringLiteral("HBar"));
    shot.VBarA = f.ControlRect(QStringLiteral("VBarA"));
    shot.PosMarker = f.ControlRect(QStringLiteral("PosMarker"));
    shot.Wave = f.ControlRect(QStringLiteral("Wave"));
    shot.PicGraph = f.ControlRect(QStringLiteral("PicGraph"));
    shot.CDGraphTopValue = f.ControlRect(QStringLiteral("LblCDGraphVal(5)"));
    shot.CDGraphUnit = f.ControlRect(QStringLiteral("LblCDGraphUnit"));
    const QWidget* vbar = f.findChild<QWidget*>(QStringLiteral("VBarA"));
    shot.VBarAShown = vbar && vbar->isVisibleTo(&f);
    const QWidget* caption = f.findChild<QWidget*>(QStringLiteral("PicCDGraphCaptionV"));
    shot.CDGraphCaptionFont = caption ? caption->font().family() : QString();
    return shot;
}

}  // namespace mainwindow
