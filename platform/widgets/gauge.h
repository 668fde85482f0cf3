// The gauge: a bar filled from the left up to its value, in a colour that
// can be set (ForeColor), without a text of its own.
#pragma once

#include <QColor>
#include <QProgressBar>

namespace platform {

class Gauge : public QProgressBar {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
};

}  // namespace platform
