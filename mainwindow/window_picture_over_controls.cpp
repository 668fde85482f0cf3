// What the pictures and the printed page read of the window: the texts its
// labels, buttons, Tags and grid cells show, the line controls over the
// waveform and the position bars' and marker strip's pictures (as the trace
// view shows them), the places of the controls the graphs are composed by,
// and the dispersion graph's caption font. Controls are found by name in one
// walk over the window.
#include "mainwindow/window_picture_over_controls.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <initializer_list>

#include "mainwindow/late_panel_hosts.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/flex_grid.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {

// "Grid(row,column)": a grid cell's name.
const QRegularExpression& CellName() {
    static const QRegularExpression cellName(QStringLiteral("^(\\w+)\\((\\d+),(\\d+)\\)$"));
    return cellName;
}

// The window's controls by name, each name standing for the control a
// lookup of it (findChild) finds: a parent's children before their
// children, the first of a name. Made in one walk; a control deleted since
// reads as missing. Given the names wanted, only those are kept, and the
// walk ends once each has been found.
class ControlIndex {
public:
    explicit ControlIndex(const QObject& root, std::initializer_list<QLatin1String> wanted = {}) {
        for (const QLatin1String name : wanted) wanted_.insert(QString(name));
        Walk(root);
    }

    const QWidget* Widget(const QString& name) const { return widgets_.value(name); }
    const platform::FlexGrid* Grid(const QString& name) const { return grids_.value(name); }

private:
    // All wanted names found: nothing later in the walk can change the index.
    bool Done() const { return !wanted_.isEmpty() && widgets_.size() == wanted_.size(); }

    void Walk(const QObject& parent) {
        const QObjectList& children = parent.children();
        for (QObject* child : children) {
            if (!child->isWidgetType()) continue;
            const QString name = child->objectName();
            if (name.isEmpty() || (!wanted_.isEmpty() && !wanted_.contains(name))) continue;
            auto* widget = static_cast<QWidget*>(child);
            // The first of a name stays.
            QPointer<QWidget>& first = widgets_[name];
            if (!first) first = widget;
            if (auto* grid = qobject_cast<platform::FlexGrid*>(widget)) {
                QPointer<platform::FlexGrid>& firstGrid = grids_[name];
                if (!firstGrid) firstGrid = grid;
            }
        }
        for (const QObject* child : children) {
            if (Done()) return;
            Walk(*child);
        }
    }

    QSet<QString> wanted_;
    QHash<QString, QPointer<QWidget>> widgets_;
    QHash<QString, QPointer<platform::FlexGrid>> grids_;
};

// A control's rectangle in the window's coordinates; null without it.
QRect RectIn(const QWidget& window, const QWidget* w) {
    return w ? QRect(w->mapTo(&window, QPoint(0, 0)), w->size()) : QRect();
}

// Whether `w` is one of the scale frame's value labels, which the trace
// view writes in its deferred redraw (at the event loop's next turn).
bool DrawnByRedraw(const view::TraceView& trace, const QWidget* w) {
    const view::ScaleShiftPanel& f = trace.ScaleFrame();
    return w && (std::find(f.ScaleLabel.begin(), f.ScaleLabel.end(), w) != f.ScaleLabel.end() ||
                 std::find(f.UnitLabel.begin(), f.UnitLabel.end(), w) != f.UnitLabel.end());
}

// The captions of the controls of an index. A label the trace view's redraw
// writes is read after what a change marked stale is drawn, so a page
// printed in the same turn as the change reads the view it prints, not the
// one before; the other captions leave the redraw to its turn.
class IndexCaptions : public WindowCaptions {
public:
    IndexCaptions(const QObject& window, view::TraceView* trace) : index_(window), trace_(trace) {}

    QString Caption(const QString& name) const override {
        // "Name.Tag": the Tag text the control carries.
        if (name.endsWith(QLatin1String(".Tag"))) {
            const QWidget* w = index_.Widget(name.chopped(4));
            return w ? w->property("Tag").toString() : QString();
        }
        // "Grid(row,column)": the text of a grid cell; the selection stays.
        const QRegularExpressionMatch cell = CellName().match(name);
        if (cell.hasMatch()) {
            const platform::FlexGrid* grid = index_.Grid(cell.captured(1));
            if (!grid) return {};
            const int r = cell.captured(2).toInt();
            const int c = cell.captured(3).toInt();
            return r < grid->Rows() && c < grid->Cols() ? grid->TextMatrix(r, c) : QString();
        }
        const QWidget* w = index_.Widget(name);
        if (trace_ && DrawnByRedraw(*trace_, w)) trace_->RedrawNow();
        if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
        return {};
    }

private:
    ControlIndex index_;
    view::TraceView* trace_;
};

}  // namespace

QString WindowPictureOverControls::ControlCaption(const QString& name) {
    late_.BuildLatePanels();  // every name the window has
    return IndexCaptions(ctx_.Window, ctx_.Trace).Caption(name);
}

QRect WindowPictureOverControls::ControlRect(const QString& name) {
    late_.BuildLatePanels();
    return RectIn(ctx_.Window, ctx_.Window.findChild<QWidget*>(name));
}

namespace {

LineControlState LineControlOf(const view::WaveLineState& shown) {
    const QRect g = shown.Geometry;
    return {shown.Visible, QLine(g.left(), g.top(), g.right(), g.bottom()), shown.Colour};
}

}  // namespace

QChar WindowPictureOverControls::MidDotChar() { return ctx_.Flags.MidDot[0]; }

std::unique_ptr<WindowCaptions> WindowPictureOverControls::Captions() {
    late_.BuildLatePanels();  // every name the window has
    return std::make_unique<IndexCaptions>(ctx_.Window, ctx_.Trace);
}

GraphControls WindowPictureOverControls::Graph() {
    const QMainWindow& f = ctx_.Window;
    late_.BuildLatePanels();
    const ControlIndex index(f, {QLatin1String("HBar"), QLatin1String("VBarA"), QLatin1String("PosMarker"),
                                 QLatin1String("Wave"), QLatin1String("PicGraph"), QLatin1String("LblCDGraphVal(5)"),
                                 QLatin1String("LblCDGraphUnit"), QLatin1String("PicCDGraphCaptionV")});
    auto rect = [&](const char* name) { return RectIn(f, index.Widget(QLatin1String(name))); };
    GraphControls g;
    const view::ShownView& shown = ctx_.Trace->Shown();
    g.HBarPicture = shown.BarPicture(view::ShownView::Bar::Distance);
    g.VBarAPicture = shown.BarPicture(view::ShownView::Bar::Level);
    g.PosMarkerPicture = shown.BarPicture(view::ShownView::Bar::Strip);
    g.HBar = rect("HBar");
    g.VBarA = rect("VBarA");
    g.PosMarker = rect("PosMarker");
    g.Wave = rect("Wave");
    g.PicGraph = rect("PicGraph");
    g.CDGraphTopValue = rect("LblCDGraphVal(5)");
    g.CDGraphUnit = rect("LblCDGraphUnit");
    const QWidget* vbar = index.Widget(QStringLiteral("VBarA"));
    g.VBarAShown = vbar && vbar->isVisibleTo(&f);
    const QWidget* caption = index.Widget(QStringLiteral("PicCDGraphCaptionV"));
    g.CDGraphCaptionFont = caption ? caption->font().family() : QString();
    return g;
}

WaveLines WindowPictureOverControls::Lines() {
    const view::ShownView& shown = ctx_.Trace->Shown();
    WaveLines lines;
    for (std::size_t k = 0; k < lines.MarkerLines.size(); ++k)
        lines.MarkerLines[k] = LineControlOf(shown.MarkerLine(static_cast<int>(k)));
    lines.ZeroLine = LineControlOf(shown.ZeroLine());
    return lines;
}

std::vector<QStringList> WindowPictureOverControls::EventTable() { return ctx_.Trace->EventTableCells(); }

}  // namespace mainwindow
