// Synthetic mouse input sent straight to a widget, at a point in its own
// coordinates.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace testing_mainwindow {

// The event is delivered through sendEvent, so the widget's handler has finished when the call
// returns and no event loop has to run. The global position is derived from the same point.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    SendMouse(w, QEvent::MouseButtonPress, at, b, b, m);
}
inline void Move(QWidget* w, QPoint at, Qt::MouseButtons b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // No button causes a move, so the held ones go in the set alone.
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, b, m);
}
inline void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier) {
    // The released button is named as the cause and is already missing from the held set.
    SendMouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton, m);
}
inline void Click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    Press(w, at, b);
    Release(w, at, b);
}

}  // namespace testing_mainwindow
