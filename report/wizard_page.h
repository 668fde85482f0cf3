// What the report wizard's pages share: the report state and the wizard's
// host they work on, the answer a page closes with, its request to be
// unloaded when it closes, and Cancel (also the window's close button and
// Esc), which drops the files of the other wavelengths and unloads the page.
#pragma once

#include <QDialog>

#include "report/core/wizard_rules.h"

class QAbstractButton;
class QLabel;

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

// Fitting the pages' captions to the fonts in use, which are wider than the
// forms were laid out for (the Japanese ones above all).

// A check box or option button as wide as its caption needs; where it would
// then pass `right` it moves left, as far as `left` allows.
void FitButtonCaption(QAbstractButton& button, int left, int right);

// A label that starts at `left` (left of its place) where its widest line
// needs it, and takes a smaller font where even that is too narrow.
void FitLabelFromLeft(QLabel& label, int left);

}  // namespace report
