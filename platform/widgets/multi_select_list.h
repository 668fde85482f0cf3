// A list box in which several items can be selected and a click of the left
// button toggles the item under the pointer (Space toggles the current
// item). The press, move and release of the mouse and the keys are raised
// as events after the list's own handling, so a form can add range and drag
// selection on top.
#pragma once

#include <QListWidget>

namespace platform {

class MultiSelectList : public QListWidget {
    Q_OBJECT
public:
    explicit MultiSelectList(QWidget* parent = nullptr);

    int ListCount() const { return count(); }
    // The current item (the last one pressed, dragged over or moved to by
    // key); -1 when none.
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int row);
    int SelCount() const;
    bool Selected(int row) const;
    void SetSelected(int row, bool on);

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    int RowAt(const QPoint& p) const;
};

}  // namespace platform
