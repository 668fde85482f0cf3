#include "report/wizard_page.h"

#include "report/core/report_state.h"
#include "report/wizard_pages.h"

namespace report {

namespace {

constexpr Qt::WindowFlags kPageFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

WizardPage::WizardPage(ReportState& st, WizardHost& host) : QDialog(host.Owner, kPageFlags), st_(st), host_(host) {}

void WizardPage::Close(PageAnswer answer) {
    Answer = answer;
    hide();
    done(QDialog::Accepted);
}

void WizardPage::Cancel() {
    st_.DropOtherWavelengthFiles();
    Answer = PageAnswer::Cancel;
    UnloadRequested = true;
    hide();
    done(QDialog::Rejected);
}

void WizardPage::reject() { Cancel(); }

}  // namespace report
