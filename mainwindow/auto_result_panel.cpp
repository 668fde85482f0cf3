/*
 * Builds the frame with the automatic results and changes its lines as results come in. The
 * constructor creates the labels at their design places, and SetCaptions then puts in the texts of
 * the chosen language. Two places are shared: the fiber length and the out-of-range text take the
 * same row, and the fifth line shows either the total return loss or the average loss.
 * SetFifthLine has to choose the latter's title, unit and width before a value is shown, since the
 * total return loss call sets nothing but the text.
 */
#include "mainwindow/auto_result_panel.h"

#include <QGroupBox>
#include <QLabel>

#include "mainwindow/core/result_texts.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "platform/conversions.h"
#include "platform/strings.h"

namespace mainwindow {

using ui::design::ArrayName;
using ui::design::Frame;
using ui::design::Label;
using ui::design::SetText;

AutoResultPanel::AutoResultPanel(QWidget* form, QObject* owner) : QObject(owner) {
    // Wider than designed: the average loss unit needs the room at the Small size.
    AutoResult = Frame(form, "AutoResult", 6120, 30, 2670, 1020, "Auto Results");
    QWidget* a = AutoResult;
    AutoResultData[0] = Label(a, ArrayName("AutoResultData", 0), 90, 180, 2190, 210);
    // Title, colon, value and unit columns.
    const int title = 90, titleWidth = 1035, colon = 1125, value = 1200, valueWidth = 660, unit = 1875, unitWidth = 450;
    const int rowY[] = {390, 585, 780};
    const char* titles[] = {"Fiber Length", "Total Loss", "Total R.Loss"};
    // Data label 3 is left out here, because it is the out-of-range text and is created separately
    // below.
    const int data[] = {1, 2, 4};
    for (int r = 0; r < 3; ++r) {
        // Titles sit at even indexes and their colons at odd ones, so row 2 uses 4 and 5.
        // SetCaptions relies on this and translates only 0, 2 and 4.
        AutoResultTitle[2 * r] = Label(a, ArrayName("AutoResultTitle", 2 * r), title, rowY[r], titleWidth, 210,
                                       QString::fromLatin1(titles[r]));
        AutoResultTitle[2 * r + 1] =
            Label(a, ArrayName("AutoResultTitle", 2 * r + 1), colon, rowY[r], 75, 210, QStringLiteral(":"));
        AutoResultData[data[r]] =
            Label(a, ArrayName("AutoResultData", data[r]), value, rowY[r], valueWidth, 210, {}, Qt::AlignRight);
        AutoResultUnit[r] = Label(a, ArrayName("AutoResultUnit", r), unit, rowY[r], unitWidth, 210,
                                  r == 0 ? QStringLiteral("km") : QStringLiteral("dB"));
    }
    // Starts in the value column of the first row and is 1125 wide, so it ends at 2325, exactly
    // where the unit column ends. It covers both labels it stands in for and must not be visible
    // together with them.
    AutoResultData[3] =
        Label(a, ArrayName("AutoResultData", 3), value, rowY[0], 1125, 210, QStringLiteral("Out of Range"));
    AutoResultData[3]->hide();

    ui::SetWidestTexts(AutoResultData[1], WidestLengthTexts());
    // Both loss values get the same widest texts; label 3 is skipped because it holds words, which
    // depend on the language and are set in SetCaptions.
    for (int i : {2, 4}) ui::SetWidestTexts(AutoResultData[i], WidestLevelTexts());
    ui::SetWidestTexts(AutoResultUnit[0], DistanceUnitTexts());
    // The fifth line's unit is dB, or dB per base unit for the average loss.
    ui::SetWidestTexts(AutoResultUnit[2], LossPerDistanceUnitTexts());
}

// Can be called again after a change of language. The result values are not touched, and neither
// is the fifth line's unit; the fifth title goes back to the total return loss, so SetFifthLine
// must follow when the average loss is shown.
void AutoResultPanel::SetCaptions(int langOffset) {
    auto t = [langOffset](int id) { return platform::LoadResString(langOffset + id); };
    SetText(AutoResult, t(4317));
    SetText(AutoResultTitle[0], t(4318));
    SetText(AutoResultTitle[2], t(4319));
    SetText(AutoResultTitle[4], t(4320));
    // The fifth line shows the total return loss or the average loss.
    ui::SetWidestTexts(AutoResultTitle[4], {t(4320), t(4465)});
    ui::SetWidestTexts(AutoResultData[0], {t(4389) + QStringLiteral("88") + t(4390), QStringLiteral("88") + t(4390)});
    ui::SetWidestTexts(AutoResultData[3], {t(4326)});
}

// Undoes ShowOutOfRange: the value and its unit come back and the text over them goes.
void AutoResultPanel::ShowFiberLength(const QString& length, const QString& unit) {
    AutoResultData[1]->setText(length);
    AutoResultUnit[0]->setText(unit);
    AutoResultData[1]->show();
    AutoResultUnit[0]->show();
    AutoResultData[3]->hide();
}

// The length label keeps its old text while hidden; ShowFiberLength writes a new one before
// showing it again.
void AutoResultPanel::ShowOutOfRange(const QString& text) {
    AutoResultData[3]->setText(text);
    AutoResultData[3]->show();
    AutoResultData[1]->hide();
    AutoResultUnit[0]->hide();
}

// The fifth line's value ends where its unit begins; its own left edge counts,
// as the fitted captions may set it right of the line above.
int AutoResultPanel::FifthLineWidth() const { return AutoResultUnit[2]->x() - AutoResultData[4]->x(); }

void AutoResultPanel::SetFifthLine(bool totalReturnLoss, int langOffset, const QString& baseUnitText) {
    const FifthLineTexts texts = FifthLineCaptions(totalReturnLoss, langOffset, baseUnitText);
    AutoResultTitle[4]->setText(texts.Title);
    AutoResultUnit[2]->setText(texts.Unit);
    QLabel* data = AutoResultData[4];
    // The return loss takes the width of the total loss value above it, so the two line up. The
    // average loss may use all the room up to its unit: at the design positions 1875 - 1200 = 675
    // twips instead of 660.
    data->resize(totalReturnLoss ? AutoResultData[2]->width() : FifthLineWidth(), data->height());
}

void AutoResultPanel::ShowTotalReturnLoss(const QString& text) { AutoResultData[4]->setText(text); }

void AutoResultPanel::ShowAverageLoss(const QString& text, const QString& unit, bool masked) {
    AutoResultUnit[2]->setText(unit);
    QLabel* data = AutoResultData[4];
    // Masked text gets 60 twips more than the room up to the unit, 735 instead of 675 at the
    // design positions. Otherwise the width stays as it was last set.
    if (masked) data->resize(FifthLineWidth() + static_cast<int>(platform::TwipsToPixels(60)), data->height());
    data->setText(text);
}

}  // namespace mainwindow
