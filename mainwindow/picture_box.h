// The main window's picture boxes are the platform's.
#pragma once

#include "platform/widgets/picture_box.h"

namespace mainwindow {
using platform::PictureBox;
}
