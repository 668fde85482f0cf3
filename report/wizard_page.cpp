#include "report/wizard_page.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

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

namespace {

int LineWidth(const QFont& font, const QString& text) {
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return static_cast<int>(std::ceil(widest));
}

}  // namespace

int CaptionLineWidth(const QWidget& control, const QString& text) { return LineWidth(control.font(), text); }

void FitButtonRow(const std::vector<QPushButton*>& row) {
    if (row.empty()) return;
    // The caption's margin: about an average character on either side.
    const int margin = std::max(4, static_cast<int>(std::ceil(QFontMetricsF(row.front()->font()).averageCharWidth())));
    int shift = 0;
    for (std::size_t i = row.size(); i-- > 0;) {
        QPushButton* b = row[i];
        const int need = CaptionLineWidth(*b, b->text()) + 2 * margin;
        QRect g = b->geometry();
        g.moveLeft(g.x() - shift);
        if (need > g.width()) {
            shift += need - g.width();
            g.setLeft(g.right() + 1 - need);
        }
        b->setGeometry(g);
    }
}

void FitButtonCaption(QAbstractButton& button, int left, int right) {
    QRect g = button.geometry();
    const int need = button.sizeHint().width();
    if (need <= g.width()) return;
    g.setWidth(need);
    if (g.right() + 1 > right) g.moveLeft(std::max(left, right - need));
    button.setGeometry(g);
}

void FitLabelFromLeft(QLabel& label, int left) {
    // A gap of a few pixels keeps the text off whatever follows the label.
    constexpr int kGap = 3;
    QRect g = label.geometry();
    if (CaptionLineWidth(label, label.text()) + kGap <= g.width()) return;
    g.setLeft(std::max(left, g.right() + 1 - kGap - CaptionLineWidth(label, label.text())));
    label.setGeometry(g);
    QFont f = label.font();
    int px = QFontInfo(f).pixelSize();
    while (px > 6 && LineWidth(f, label.text()) + kGap > g.width()) f.setPixelSize(--px);
    if (f != label.font()) label.setFont(f);
}

}  // namespace report
