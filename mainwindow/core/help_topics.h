// The help pages: one HTML page per help context number, compiled into the
// program. Context 0, and a number without a page of its own, show the
// contents page.
#pragma once

#include <QString>

namespace mainwindow {

// The page shown for a help context number ("qrc:/help/...").
QString HelpPageUrl(int context);
// Whether the number has a page of its own.
bool HasHelpPage(int context);

}  // namespace mainwindow
