// The help context number of a window or control, which F1 opens the help
// page of: kept as a property of the widget, so that any window can set it
// without the help window itself.
#pragma once

#include <QVariant>
#include <QWidget>

namespace ui {

inline constexpr char kHelpContextProperty[] = "HelpContextID";

inline void SetHelpContextID(QWidget* w, int id) {
    if (w) w->setProperty(kHelpContextProperty, id);
}

// 0 when none is set.
inline int HelpContextID(const QWidget* w) { return w ? w->property(kHelpContextProperty).toInt() : 0; }

}  // namespace ui
