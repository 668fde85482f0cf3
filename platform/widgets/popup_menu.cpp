/*
 * Each function hands its object to the current script, if there is one, and opens nothing;
 * otherwise it blocks until the menu or dialog closes, and returns no result.
 */
#include "platform/widgets/popup_menu.h"

#include <QCursor>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

void ExecPopupMenu(QMenu* menu) {
    if (!menu) return;
    if (const PopupMenuScript* script = PopupMenuScript::Current()) {
        (*script)(menu);
        return;
    }
    menu->exec(QCursor::pos());
}

void ShowPrinterDialog(QPrinter* printer, QWidget* parent) {
    if (const PrinterDialogScript* script = PrinterDialogScript::Current()) {
        (*script)(printer);
        return;
    }
    QPrintDialog dlg(printer, parent);
    dlg.exec();
}

}  // namespace platform
