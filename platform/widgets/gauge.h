// The gauge: a bar filled from the left up to its value, in a colour that
// can be set (ForeColor), without a text of its own; and a label laid over
// a gauge that stays readable however far the bar reaches.
#pragma once

#include <QColor>
#include <QLabel>
#include <QProgressBar>

namespace platform {

class Gauge : public QProgressBar {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
    // Where the filled part ends, in the gauge's pixels.
    int FillEnd() const;
};

// A text over its gauge (a child of it): over the filled part it is drawn in
// the highlighted-text colour, elsewhere in the window-text colour, so no
// part of it vanishes into the bar.
class GaugeLabel : public QLabel {
    Q_OBJECT
public:
    explicit GaugeLabel(Gauge& gauge);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Gauge& gauge_;
};

}  // namespace platform
