/*
 * Moves windows into and out of the top layer through one helper, which changes the stays-on-top
 * flag just when it differs and then shows the window without activating it.
 */
#include "ui/floating_windows.h"

namespace ui {
namespace {

void SetTopMost(QWidget* w, bool on) {
    if (!w) return;
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
        // Changing a window flag hides the window and may lose its place.
        const QPoint pos = w->pos();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        w->move(pos);
    }
    // The attribute is set for this one show and then put back, so that the window's own setting
    // for later shows survives.
    const bool noActivate = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
}

void ForEachShown(const FloatingWindows& windows, bool on) {
    for (const FloatingWindowEntry& e : windows.Entries)
        if (e.ShownFlag == 1) SetTopMost(e.Window, on);
}

}  // namespace

void WindowNoTopMost(QWidget* window) { SetTopMost(window, false); }
void WindowTopMost(QWidget* window) { SetTopMost(window, true); }

void ChildWinNoTopMost(const FloatingWindows& windows) { ForEachShown(windows, false); }
void ChildWinTopMost(const FloatingWindows& windows) { ForEachShown(windows, true); }

}  // namespace ui
