#include "platform/widgets/popup_menu.h"

#include <QCursor>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {
PopupMenuScript* g_menuScript = nullptr;
PrinterDialogScript* g_printerScript = nullptr;
}  // namespace

void ExecPopupMenu(QMenu* menu) {
    if (!menu) return;
    if (g_menuScript) {
        g_menuScript->handler_(menu);
        return;
    }
    menu->exec(QCursor::pos());
}

void ShowPrinterDialog(QPrinter* printer, QWidget* parent) {
    if (g_printerScript) {
        g_printerScript->handler_(printer);
        return;
    }
    QPrintDialog dlg(printer, parent);
    dlg.exec();
}

PopupMenuScript::PopupMenuScript(std::function<void(QMenu*)> handler)
    : handler_(std::move(handler)), previous_(g_menuScript) {
    g_menuScript = this;
}

PopupMenuScript::~PopupMenuScript() { g_menuScript = previous_; }

PrinterDialogScript::PrinterDialogScript(std::function<void(QPrinter*)> handler)
    : handler_(std::move(handler)), previous_(g_printerScript) {
    g_printerScript = this;
}

PrinterDialogScript::~PrinterDialogScript() { g_printerScript = previous_; }

}  // namespace platform
