// The colour table filled for the screen (or other device) it is drawn on.
#pragma once

#include "model/color_table.h"

class QPaintDevice;

namespace ui {

// InitColorTable with the device's colour depth: on a one-bit device every
// trace is black.
void InitColorTable(model::ColorTable& table, const QPaintDevice& device);

}  // namespace ui
