// The build date, written into the build tree at every build (build_date.cmake).
#include "mainwindow/core/startup_rules.h"

#include "mainwindow_build_date.inc"

namespace mainwindow {

QString BuildDateText() { return FormatBuildDate(kBuildYear, kBuildMonth, kBuildDay); }

}  // namespace mainwindow
