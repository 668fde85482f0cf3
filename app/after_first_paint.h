// Work the program's start does not need before its window is seen: run
// once the window has been painted for the first time.
#pragma once

#include <functional>

class QWidget;

namespace app {

// Calls `then` once, in the event-loop turn after the shown top-level widget's
// window was first exposed (its first paint is done by then), or after
// `latestMs` when no expose comes (a window started hidden, or a platform that
// sends none). Nothing is called when the widget goes first.
void AfterFirstPaint(QWidget& shown, std::function<void()> then, int latestMs = 1000);

}  // namespace app
