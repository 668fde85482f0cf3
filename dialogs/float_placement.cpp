#include "dialogs/float_placement.h"

#include <QWidget>

#include "model/rounding.h"
#include "platform/conversions.h"

namespace dialogs {

namespace {

std::int32_t ToTwips(int pixels) { return model::RoundToInt32(platform::PixelsToTwips(pixels)); }

}  // namespace

FloatPlacement NormalPlacement(QWidget& window, std::int16_t& guard, std::int16_t busy) {
    const QPoint frame = window.geometry().topLeft() - window.frameGeometry().topLeft();
    QRect normal = window.normalGeometry();
    if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        guard = busy;
        window.setWindowState(Qt::WindowNoState);
        guard = 0;
    } else {
        normal = window.geometry();
    }
    return {ToTwips(normal.x() - frame.x()), ToTwips(normal.y() - frame.y()), ToTwips(normal.width()),
            ToTwips(normal.height())};
}

}  // namespace dialogs
