/*
 * Ends a page's modal loop with an answer, and makes room for captions too wide for their place.
 * The answer and the unload request are stored before done() is called, so whoever waits on the
 * loop finds them set.
 */
#include "report/wizard_page.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <algorithm>

#include "report/core/report_state.h"
#include "report/wizard_host.h"
#include "ui/label_fit.h"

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

void FitButtonCaption(QAbstractButton& button, int left, int right) {
    QRect g = button.geometry();
    const int need = button.sizeHint().width();
    if (need <= g.width()) return;
    g.setWidth(need);
    // The left limit wins: with left 10, right 100 and a need of 120, max(10, -20) gives 10 and
    // the button still passes right.
    if (g.right() + 1 > right) g.moveLeft(std::max(left, right - need));
    button.setGeometry(g);
}

void FitLabelFromLeft(QLabel& label, int left) {
    // A gap of a few pixels keeps the text off whatever follows the label.
    constexpr int kGap = 3;
    QRect g = label.geometry();
    if (ui::CaptionLineWidth(label, label.text()) + kGap <= g.width()) return;
    // setLeft moves the left edge alone, so the right edge stays where it was.
    g.setLeft(std::max(left, g.right() + 1 - kGap - ui::CaptionLineWidth(label, label.text())));
    label.setGeometry(g);
    QFont f = label.font();
    // QFontInfo gives the pixel size in use even for a font set in points.
    int px = QFontInfo(f).pixelSize();
    while (px > 6 && ui::CaptionLineWidth(f, label.text()) + kGap > g.width()) f.setPixelSize(--px);
    if (f != label.font()) label.setFont(f);
}

}  // namespace report
