#include "platform/widgets/gauge.h"

namespace platform {

Gauge::Gauge(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

QColor Gauge::ForeColor() const { return palette().color(QPalette::Active, QPalette::Highlight); }

void Gauge::SetForeColor(const QColor& color) {
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Highlight, color);
    setPalette(p);
}

}  // namespace platform
