// What the report wizard's pages share: the report state and the wizard's
// host they work on, the answer a page closes with, its request to be
// unloaded when it closes, and Cancel (also the window's close button and
// Esc), which drops the files of the other wavelengths and unloads the page.
#pragma once

#include <QDialog>

#include "report/core/wizard_rules.h"

namespace report {

class ReportState;
struct WizardHost;

class WizardPage : public QDialog {
public:
    // The answer the page closed with (Cancel until it answers).
    PageAnswer Answer = PageAnswer::Cancel;
    // The page asked to be unloaded when it closes.
    bool UnloadRequested = false;

protected:
    // A fixed-size dialog with a title bar only, owned by the wizard's window.
    WizardPage(ReportState& st, WizardHost& host);

    // Hides the page and ends its modal loop with the answer.
    void Close(PageAnswer answer);
    void Cancel();
    void reject() override;

    ReportState& st_;
    WizardHost& host_;
};

}  // namespace report
