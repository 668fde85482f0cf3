// Popup menus at the mouse, and printer set-up over a printer. Tests replace
// what a call shows with a script (PopupMenuScript, PrinterDialogScript) for
// as long as it lives; no window opens then.
#pragma once

#include "platform/script_handler.h"

class QMenu;
class QPrinter;
class QWidget;

namespace platform {

// Shows the menu at the mouse and returns when it is closed (after the
// chosen item's action has run).
void ExecPopupMenu(QMenu* menu);

// The print set-up dialog over the printer, modal.
void ShowPrinterDialog(QPrinter* printer, QWidget* parent);

using PopupMenuScript = ScriptHandler<struct PopupMenuTag, void(QMenu*)>;
using PrinterDialogScript = ScriptHandler<struct PrinterDialogTag, void(QPrinter*)>;

}  // namespace platform
