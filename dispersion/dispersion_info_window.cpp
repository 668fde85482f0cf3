/*
 * Fills a read-only window about the dispersion set when it is constructed. The labels are first
 * made empty at positions reckoned in twips, then get their texts from three sources: wavelengths
 * from the workspace's records, delays from the data library and coefficients from the calculation
 * library. Later changes in those sources do not reach an open window. The coefficients are those
 * held when the window is made, so the fit has to be done before.
 */
#include "dispersion/dispersion_info_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace dispersion {

using namespace ui::design;

namespace {

// Layout in twips.
constexpr int kLeft = 120;
constexpr int kWidth = 4680;
constexpr int kColumn = 2400;
constexpr int kPitch = 300;
constexpr int kRowsTop = 1080;
constexpr int kCoefTop = 2520;

// Below the heading of the coefficient block, the formula name and five coefficient rows: 2520 + 7
// x 300 + 180 = 4800.
constexpr int kOkTop = kCoefTop + 7 * kPitch + 180;

// The first section leaves a space where the second, for negative numbers, has its minus, so both
// texts have the same length.
const QString kCoefFormat = QStringLiteral(" 0.00000E+00;-0.00000E+00");

}  // namespace

CDinfo::CDinfo(const model::Workspace& ws, int formula, const ui::WindowLook& look, QWidget* owner)
    : ui::FormDialog(ws.LangOffset, look, owner, "CDinfo", kLeft * 2 + kWidth, kOkTop + 375 + 180,
                     ui::kFormFlagsNoClose) {
    lblTitle[0] = Label(this, ArrayName("lblTitle", 0), kLeft, 120, kWidth, 480, QString(), ui::design::kCentre);
    TitleLine = ui::design::Make<QFrame>(this, N("TitleLine"), kLeft, 660, kWidth, 30);
    TitleLine->setFrameShape(QFrame::HLine);
    lblTitle[1] = Label(this, ArrayName("lblTitle", 1), kLeft, 780, kColumn - 120, 240, QString(), ui::design::kCentre);
    lblTitle[2] =
        Label(this, ArrayName("lblTitle", 2), kLeft + kColumn, 780, kColumn - 120, 240, QString(), ui::design::kCentre);
    for (int i = 0; i < 4; ++i) {
        const int top = kRowsTop + i * kPitch;
        lblResult[static_cast<std::size_t>(i)] =
            Label(this, ArrayName("lblResult", i), kLeft, top, 1800, 240, QString(), ui::design::kRight);
        // The right column's label for a member is always four entries after the left one: 0 to 3
        // are wavelengths, 4 to 7 delays.
        lblResult[static_cast<std::size_t>(i + 4)] =
            Label(this, ArrayName("lblResult", i + 4), kLeft + kColumn, top, 1800, 240, QString(), ui::design::kRight);
    }
    lblTitle[4] = Label(this, ArrayName("lblTitle", 4), kLeft, kCoefTop, kWidth, 240);
    lblTitle[5] = Label(this, ArrayName("lblTitle", 5), kLeft + 240, kCoefTop + kPitch, kWidth - 240, 240);
    // Rows 0 and 1 of the block hold its heading and the formula's name, so label 9 goes to row 9
    // - 7 = 2.
    for (int k = 9; k <= 13; ++k)
        lblResult[static_cast<std::size_t>(k)] =
            Label(this, ArrayName("lblResult", k), kLeft + 480, kCoefTop + (k - 7) * kPitch, 3600, 240);
    OKButton = ui::design::Button(this, N("OKButton"), kLeft + (kWidth - 1215) / 2, kOkTop, 1215, 375, "");
    OKButton->setDefault(true);

    FinishLoad();
    // The heading in the dialog face at twice its size, bold.
    QFont heading = look.DlgFont;
    // A font whose size was set in pixels reports a point size of -1; its pixel size is doubled
    // instead.
    if (heading.pointSizeF() > 0)
        heading.setPointSizeF(look.DlgFont.pointSizeF() * 2);
    else
        heading.setPixelSize(look.DlgFont.pixelSize() * 2);
    heading.setBold(true);
    lblTitle[0]->setFont(heading);

    setWindowTitle(S(7204));
    lblTitle[0]->setText(S(7201));
    lblTitle[1]->setText(S(7202) + QStringLiteral("[nm]"));
    lblTitle[2]->setText(S(4456) + QStringLiteral(" (ps/km)"));
    lblTitle[4]->setText(S(7203));
    OKButton->setText(S(2101));

    double buffer[5] = {};
    tracestore::dg_cdGetDelay(buffer, 0);
    for (int i = 0; i < 4; ++i) {
        const model::TraceRecord& r = ws.WaveRec(i);
        lblResult[static_cast<std::size_t>(i)]->setText(
            model::FormatPattern(r.ActualWavelength / 1000.0, QStringLiteral("#000.000")));
        // A member without dispersion switched on gets dashes, so that its buffer entry is not
        // read as a delay.
        lblResult[static_cast<std::size_t>(i + 4)]->setText(r.DispOn == 1 ? model::FormatCDValue(buffer[i], 8)
                                                                          : QStringLiteral("----"));
    }
    // The formula names are consecutive texts, so the formula has to stay within 0 to 2.
    lblTitle[5]->setText(S(6203 + formula));
    double coef[5] = {};
    cdcalc::a_CDGetCoef(coef);
    static const char* const kNames[] = {"a = ", "b = ", "c = ", "d = ", "e = "};
    for (int k = 0; k < 5; ++k) {
        // The coefficients d and e apply to formula 2 alone; for the others their rows stay but
        // show dashes.
        const bool shown = k < 3 || formula == 2;
        lblResult[static_cast<std::size_t>(9 + k)]->setText(
            QString::fromLatin1(kNames[k]) +
            (shown ? model::FormatValue(coef[k], kCoefFormat) : QStringLiteral("-----")));
    }
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace dispersion
