// What the dispersion layouts set of the main window: menu items by array
// and index, groups of controls, the file name line and the marker frame,
// and the pointers.
#include "mainwindow/dispersion_layout_host_over_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "mainwindow/window_context.h"
#include "platform/widgets/picture_box.h"
#include "ui/window_look.h"
#include "view/scale_shift.h"
#include "view/trace_view.h"

namespace mainwindow {

void DispersionLayoutHostOverWindow::SetMenuItemVisible(MenuArray menu, int index, bool visible) {
    menuItems_.SetItemVisible(menu, index, visible);
}

void DispersionLayoutHostOverWindow::SetMenuItemEnabled(MenuArray menu, int index, bool enabled) {
    menuItems_.SetItemEnabled(menu, index, enabled);
}

bool DispersionLayoutHostOverWindow::MenuItemEnabled(MenuArray menu, int index) {
    return menuItems_.ItemEnabled(menu, index);
}

namespace {

// The object names of each group's controls, in the order they are set.
std::vector<const char*> GroupNames(LayoutControls group) {
    // The strings must equal the object names given to the controls. SetControlsVisible passes
    // over a name it does not find, so a misspelt or renamed control keeps its old visibility
    // without any message.
    switch (group) {
    case LayoutControls::TraceHeader:
        return {"TitleTitleLabel", "TitleColon", "TitleLabel", "FrmParameter", "FrmScaleShift", "PosMarker"};
    case LayoutControls::PositionReadout: return {"NowPosLabel", "NowPos"};
    case LayoutControls::ZoomAndBars:
        return {"VBarA",       "HBar",  "CmdVin", "CmdVout",  "CmdHin", "CmdHout",
                "CmdFullView", "HSpin", "VSpinA", "VSpinOff", "Cmdrst"};
    case LayoutControls::TraceViewOnly:
        return {"MarkerLine(0)", "MarkerLine(1)",     "MarkerLine(2)",   "MarkerLine(3)",      "MarkerLine(4)",
                "MarkerLine(5)", "ZeroLine",          "EventTbl",        "AutoResult",         "MakPos6",
                "MakPos2",       "EventZoom",         "ZoomResult",      "ZoomCmtLabel(0)",    "ZoomCmtLabel(1)",
                "CmdPrior",      "CmdNext",           "TabManualResult", "ZeroPosFrame",       "CmdExecute",
                "CmdReturn",     "LossResult100",     "HoriOffLabel",    "FrmResult",          "EventItem",
                "FrmTab",        "SmpTitleLabel(18)", "Files100",        "ScaleTitleLabel(5)", "ScaleLabel(5)"};
    }
    // A value outside the cases gives an empty list, so SetControlsVisible then changes nothing.
    return {};
}

const char* AnchorName(LayoutAnchor anchor) {
    switch (anchor) {
    case LayoutAnchor::FiberListTitle: return "SmpTitleLabel(18)";
    case LayoutAnchor::HBar: return "HBar";
    case LayoutAnchor::FileNameTitle: return "LblCDfilename";
    case LayoutAnchor::RefWavelength: return "CboRefWavelength";
    case LayoutAnchor::FormulaTitle: return "LblAproxFomula";
    case LayoutAnchor::FormulaList: return "CboAproxFormula";
    }
    return "";
}

}  // namespace

// Controls are looked up by name on each call, at any depth below the window. Showing a control
// inside a hidden parent does not bring it on screen until the parent is shown too.
void DispersionLayoutHostOverWindow::SetControlsVisible(LayoutControls group, bool visible) {
    for (const char* name : GroupNames(group))
        if (QWidget* w = ctx_.Window.findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(visible);
}

QRect DispersionLayoutHostOverWindow::AnchorRect(LayoutAnchor anchor) {
    return window_.ControlRect(QString::fromLatin1(AnchorName(anchor)));
}

void DispersionLayoutHostOverWindow::PlaceDispersionMarkerFrame(bool graphView, bool visible) {
    QMainWindow& f = ctx_.Window;
    QWidget* frame = controls_.MarkerFrame;
    // Visibility is set before the parent is looked at, so a frame without a parent is still shown
    // or hidden and only the move is left out.
    frame->setVisible(visible);
    QWidget* parent = frame->parentWidget();
    if (!parent) return;
    if (!graphView) {
        // Fibre-end view: the frame's top left corner goes onto that of the multi-fibre results.
        // The two may have different parents, so the point goes through window coordinates: mapTo
        // up to the window, then mapFrom down to the frame's parent. Both must lie inside this
        // window.
        frame->move(parent->mapFrom(&f, controls_.FiberResultHost->mapTo(&f, QPoint(0, 0))));
        return;
    }
    // Graph view: the frame stands with its lower edge at the bottom of the fibre-end title and
    // its left edge at the title's left. With the bottom at y 300 and a frame 80 high, the top
    // goes to 220. The frame's height must be final before this runs.
    const QPoint bottomLeft = parent->mapFrom(&f, ctx_.Trace->FiberEndTitleBottomLeft(&f));
    frame->move(bottomLeft.x(), bottomLeft.y() - frame->height());
}

void DispersionLayoutHostOverWindow::SetScaleButtonState() { ctx_.Trace->SetScaleButtonState(); }

void DispersionLayoutHostOverWindow::ShowScaleOffsetRow() {
    ctx_.Trace->SetScaleFrameLength(true, ctx_.Look.SizeFactorY);
}

// The line's two labels stay in the host the window reserves for them: the
// host moves to the title's corner and grows to hold the name. A name on the
// title's line starts at least a blank past the title's text, which in some
// fonts fills the title's designed width.
void DispersionLayoutHostOverWindow::PlaceDispersionFileName(QPoint title, QPoint name) {
    QMainWindow& f = ctx_.Window;
    QWidget* host = controls_.FileNameHost;
    auto* titleLabel = host->findChild<QLabel*>(QStringLiteral("LblCDfilename"));
    auto* nameLabel = host->findChild<QWidget*>(QStringLiteral("LblWdmFileName"));
    // Both labels are needed to work out the host's place and size, so without one of them nothing
    // is moved.
    if (!titleLabel || !nameLabel) return;
    // With the title at x 10 and its text plus blank 72 wide, a name asked for at 75 moves to 82,
    // while one at 90 stays. A name on another line cannot run into the title and keeps its x.
    if (name.y() == title.y()) {
        const QFontMetrics fm(titleLabel->font());
        name.setX(std::max(name.x(), title.x() + fm.horizontalAdvance(titleLabel->text() + QLatin1Char(' '))));
    }
    // The corner takes the smaller x and the smaller y separately, so neither label gets a
    // negative offset in the host. A title at (10, 40) and a name at (5, 60) give the corner (5,
    // 40), the title at (5, 0) and the name at (0, 20).
    const QPoint corner(std::min(title.x(), name.x()), std::min(title.y(), name.y()));
    QWidget* parent = host->parentWidget();
    host->move(parent ? parent->mapFrom(&f, corner) : corner);
    // move counts from the label's own parent, so these offsets hold only while both labels are
    // direct children of the host.
    titleLabel->move(title - corner);
    nameLabel->move(name - corner);
    const QRect both = titleLabel->geometry().united(nameLabel->geometry());
    // QRect's right and bottom are the last pixel inside, hence the + 1 to get a width and height.
    // The labels' present sizes count: a name label that grows later is cut off until the host is
    // sized again.
    host->resize(both.right() + 1, both.bottom() + 1);
}

void DispersionLayoutHostOverWindow::SetWavePointerDefault() { ctx_.Trace->SetWavePointer(Qt::ArrowCursor); }

void DispersionLayoutHostOverWindow::SetIorLabelsCustomPointer() {
    // All three label pointers must be filled in before this runs. The labels keep the cursor
    // given here, so a later change of CondMouseIcon shows only after another call.
    for (QLabel* l : controls_.IorLabels) l->setCursor(ctx_.Flags.CondMouseIcon);
}

}  // namespace mainwindow
