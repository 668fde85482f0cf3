// What the wizard's pages share with their wizard (the host) and the modal
// dialogs they ask through.
#pragma once

#include <QString>

#include "report/core/workbook_checks.h"

class QPrinter;
class QFont;
class QWidget;

namespace mainwindow {
struct MainSettingsState;
}
namespace ui {
class WindowLook;
}

namespace report {

// The modal dialogs the output page asks through: the printer dialog over
// the printer (true when a printer was chosen) and the workbook's save
// dialog from the folder with the filter (the path, empty when cancelled).
class WizardDialogs {
public:
    virtual ~WizardDialogs() = default;
    virtual bool ChoosePrinter(QPrinter* printer, QWidget* parent) = 0;
    // Whether the last printer dialog itself asked before a PDF file that
    // exists is replaced and was then accepted, so that the page does not
    // ask again.
    virtual bool PrinterDialogAskedToReplace() const { return false; }
    // font: the dialog's font, grown with the window size.
    virtual QString SaveFileName(const QString& folder, const QString& filter, QWidget* parent, const QFont& font) = 0;
    // The system's dialogs; no printer is chosen where there is none.
    static WizardDialogs& System();
};

// What the pages share with their wizard: the owner window, the look and the
// settings block, the program's printer, the workbook checks and the dialogs
// (a test puts scripted answers in place).
struct WizardHost {
    QWidget* Owner = nullptr;
    const ui::WindowLook* Look = nullptr;
    mainwindow::MainSettingsState* Settings = nullptr;
    // The program's printer, which the printer dialog chooses.
    QPrinter* Printer = nullptr;
    WorkbookChecks* Workbooks = &NoWorkbookChecks::Instance();
    WizardDialogs* Dialogs = &WizardDialogs::System();
};

}  // namespace report
