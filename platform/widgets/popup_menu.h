// Popup menus at the mouse, and printer set-up over a printer. Tests replace
// what a call shows with a script (a handler) for as long as the script
// object lives; no window opens then.
#pragma once

#include <functional>

class QMenu;
class QPrinter;
class QWidget;

namespace platform {

// Shows the menu at the mouse and returns when it is closed (after the
// chosen item's action has run).
void ExecPopupMenu(QMenu* menu);

// The print set-up dialog over the printer, modal.
void ShowPrinterDialog(QPrinter* printer, QWidget* parent);

class PopupMenuScript {
public:
    explicit PopupMenuScript(std::function<void(QMenu*)> handler);
    ~PopupMenuScript();
    PopupMenuScript(const PopupMenuScript&) = delete;
    PopupMenuScript& operator=(const PopupMenuScript&) = delete;

private:
    friend void ExecPopupMenu(QMenu*);
    std::function<void(QMenu*)> handler_;
    PopupMenuScript* previous_ = nullptr;
};

class PrinterDialogScript {
public:
    explicit PrinterDialogScript(std::function<void(QPrinter*)> handler);
    ~PrinterDialogScript();
    PrinterDialogScript(const PrinterDialogScript&) = delete;
    PrinterDialogScript& operator=(const PrinterDialogScript&) = delete;

private:
    friend void ShowPrinterDialog(QPrinter*, QWidget*);
    std::function<void(QPrinter*)> handler_;
    PrinterDialogScript* previous_ = nullptr;
};

}  // namespace platform
