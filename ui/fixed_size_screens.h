// A window of fixed size keeps it in window pixels on every screen. Dragged
// to a screen of another pixel ratio, the window is carried over at its
// screen pixels, and its size limits stay those sent at the old ratio: at
// twice the ratio a fixed window shrank to half its window pixels and showed
// the top-left quarter of its layout.
#pragma once

class QCoreApplication;
class QWidget;

namespace ui {

// Sends the fixed size of a top-level window (its minimum and maximum
// alike) to its screen again, limits and size, at the screen's pixel ratio.
// A window whose size is not fixed is left alone.
void RefixWindowSize(QWidget& window);

// From now on every fixed-size top-level window of the application gets its
// size again (RefixWindowSize) when it changes screens or pixel ratio.
void InstallFixedSizeOnScreenChange(QCoreApplication& app);

}  // namespace ui
