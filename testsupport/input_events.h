// Mouse and key input sent straight to a widget, as the window system would
// deliver it, for tests of controls that handle presses, moves and releases.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace testing_qt {

inline void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
                  Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, b, b, at, mods);
}

inline void Release(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonRelease, b, Qt::NoButton, at, mods);
}

inline void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
    Press(w, at, mods, b);
    Release(w, at, mods, b);
}

// A move with the left button held.
inline void Drag(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at); }

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = {}) {
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// Text typed key by key, as a keyboard sends it.
inline void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &up);
    }
}

}  // namespace testing_qt
