// The main window places its controls with the shared design helpers.
#pragma once

#include "ui/form_design.h"

namespace mainwindow {
namespace design = ui::design;
}
