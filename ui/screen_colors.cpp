#include "ui/screen_colors.h"

#include <QPaintDevice>

namespace ui {

void InitColorTable(model::ColorTable& table, const QPaintDevice& device) {
    // depth() is bits per pixel over all planes.
    model::InitColorTable(table, device.depth());
}

}  // namespace ui
