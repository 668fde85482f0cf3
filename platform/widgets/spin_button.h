// A spin button: two arrow buttons side by side (horizontal) or one above the
// other (vertical). The left or down arrow raises SpinDown, the right or up
// arrow SpinUp; held down, an arrow repeats after Delay milliseconds.
// Buttons placed over each other react only where their arrows show.
#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    Qt::Orientation Orientation() const { return orientation_; }
    void SetOrientation(Qt::Orientation o);
    int Delay() const { return delay_; }
    void SetDelay(int ms);

    // The two arrows, for tests and for colouring.
    QToolButton* DownButton() const { return down_; }
    QToolButton* UpButton() const { return up_; }

signals:
    void SpinDown();
    void SpinUp();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Arrange();

    Qt::Orientation orientation_;
    int delay_ = 250;
    QToolButton* down_;
    QToolButton* up_;
};

}  // namespace platform
