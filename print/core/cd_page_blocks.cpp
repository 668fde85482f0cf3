/*
 * Writes the dispersion text of a printed trace page into the engine's row table. Each row has a
 * column, a text, an alignment and the line feeds that follow it, so rows up to the first one with
 * feeds share a printed line. The condition and result blocks append to what the table already
 * holds and leave the printing to others, while the two graph blocks start the table afresh and
 * flush it themselves. Values come from the workspace traces, the dispersion state and two
 * calculation libraries; a few result texts are taken ready-made from captions.
 */
#include "print/core/cd_page_blocks.h"

#include <algorithm>
#include <cmath>

#include "dispersion/core/dispersion_state.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "print/core/page_head.h"

namespace print {

namespace {

// A number in a pattern, without aligning blanks.
QString Number(double value, const char* pattern) { return model::FormatPattern(value, QString::fromLatin1(pattern)); }

}  // namespace

QString ScientificText(double value) {
    // Infinity and NaN go to the general formatter, as %.5E would give letters without mantissa or
    // exponent.
    if (!std::isfinite(value)) return model::GeneralNumberText(value);
    // The sign is taken off and put back by hand so that both signs take the same width: 12.5
    // gives " 1.25000E+01" and -12.5 gives "-1.25000E+01".
    const QString digits = QString::asprintf("%.5E", std::fabs(value));
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

// AddRow takes the feeds before the alignment, the reverse of the order used here.
void CDPageBlocks::Row(int column, const QString& text, int align, int feeds) {
    engine_.AddRow(column, text, feeds, align);
}

QString CDPageBlocks::S(int n) const { return platform::LoadResString(ws_.LangOffset + n); }

QString CDPageBlocks::Caption(const QString& name) const { return texts_.Caption(name); }

void CDPageBlocks::PrintCDCondBlock() {
    Row(12, S(248));
    Row(26, S(111));
    Row(44, S(115));
    Row(59, S(116), 0, 1);
    int lines = 0;
    for (int j = 0; j < model::kDisplaySlots; ++j) {
        if (ws_.MeasState[static_cast<std::size_t>(j)].Loaded != -1) continue;
        const model::TraceRecord& r = ws_.WaveRec(j);
        // IOR is held in millionths, so 1467700 becomes 1.467700.
        const double ior = r.IOR / 1000000.0;
        QString end;
        if (r.DispOn == 1)
            end = model::FormatPattern((r.Markers[0] - r.ZeroOffset) * 1.5 / ior * ws_.Units.UnitFactor,
                                       ws_.Units.DistFormat) +
                  ws_.Units.UnitText;
        else
            end = QStringLiteral("****") + ws_.Units.UnitText;
        // Held in thousandths: 12500 prints as 12.5. Modes 1 and 2 show the setting only for a
        // trace with wave data, mode 3 shows it regardless, and any other mode leaves the column
        // empty.
        const QString value = Number(r.Attenuator / 1000.0, "#0.0");
        const QString none = QStringLiteral("*****");
        QString attenuator;
        switch (r.AttenuatorMode) {
        case 1: attenuator = r.HasWaveData != 0 ? S(222) : none; break;
        case 2: attenuator = r.HasWaveData != 0 ? value + S(236) : none; break;
        case 3: attenuator = value + QStringLiteral("dB"); break;
        default: break;
        }
        Row(2, QString::number(r.Wavelength) + QStringLiteral("nm"));
        Row(12, end, 10);
        Row(28, Number(ior, "#.000000"));
        Row(44, QString::number(r.Averages) + QStringLiteral("("), 5);
        Row(49, QString::number(r.AverageTime) + QStringLiteral("s)"), 5);
        Row(62, attenuator, 0, 1);
        ++lines;
    }
    // With two loaded members this adds two dashed lines, so that what follows keeps its place on
    // the page.
    for (; lines < 4; ++lines) {
        Row(10, QStringLiteral("----"));
        Row(0, QString(), -24);
        Row(25, QStringLiteral("----"), 0, 1);
    }
    Row(0, QString(), 0, 2);
}

void CDPageBlocks::PrintCDResultBlock() {
    const double x = state_.CDMarkerWave;
    Row(0, S(7202) + QStringLiteral("(nm)"));
    Row(40, S(4456) + QStringLiteral(" (ps/km)"), 0, 1);

    // The library fills four delays; the fifth element is room it may use.
    double work[5] = {};
    tracestore::dg_cdGetDelay(work, 0);
    for (int j = 0; j < 4; ++j) {
        const model::TraceRecord& r = ws_.WaveRec(j);
        Row(4, Number(r.ActualWavelength / 1000.0, "#000.000"), 8);
        Row(40, r.DispOn == 1 ? model::FormatCDValue(work[j], 8) : QStringLiteral("----"), 8, 1);
    }

    // The cursor is held in the unit of the axis. In THz it is converted into a local wavelength,
    // because the calculation works on wavelengths; x itself is kept for the cursor line further
    // down.
    const double w = state_.CDUnitFlag == 1 ? cdcalc::a_FreqToWlen(x, 3) : x;
    double delay = 0.0, dispersion = 0.0, slope = 0.0;
    cdcalc::a_CDCalcLevel(w, &delay, &dispersion, &slope);

    const model::TraceRecord& ref = ws_.WaveRec(state_.CDData.RefWave);
    Row(0, S(6202), -15);
    Row(16, Number(ref.Wavelength, "#0.0") + QStringLiteral("nm"), 0, 1);
    Row(0, QString(), 0, 1);
    Row(0, S(6201), -15);
    Row(16, S(6203 + state_.CDData.AproxFormula), 0, 1);
    Row(0, S(7203), 0, 1);

    // The buffer still holds the delays, so it is cleared before the coefficients come in.
    std::fill(std::begin(work), std::end(work), 0.0);
    cdcalc::a_CDGetCoef(work);
    static const char* const kNames[] = {"a = ", "b = ", "c = ", "d = ", "e = "};
    for (int k = 0; k < 3; ++k) Row(5, QString::fromLatin1(kNames[k]) + model::GeneralNumberText(work[k]), 0, 1);
    // Only formula 2 has the fourth and fifth coefficient; the other formulas end at c.
    if (state_.CDData.AproxFormula == 2)
        for (int k = 3; k < 5; ++k) Row(5, QString::fromLatin1(kNames[k]) + ScientificText(work[k]), 0, 1);

    const QString cursor =
        state_.CDUnitFlag == 0 ? Number(x, "#0.0") + QStringLiteral("nm") : Number(x, "#0.000") + QStringLiteral("THz");
    Row(0, S(249), -15);
    Row(16, cursor);
    Row(40, S(4463), -15);
    Row(56, Caption(QStringLiteral("LblCDResult(4)")), 0, 1);

    // The unit follows a value longer than ten characters directly.
    auto unitColumn = [](const QString& value) { return std::max(26, 16 + static_cast<int>(value.size())); };
    const QString delayText = model::FormatCDValue(delay, 8);
    Row(0, S(250), -15);
    Row(16, delayText);
    Row(unitColumn(delayText), QStringLiteral("ps/km"));
    Row(42, S(4464));
    Row(56, Caption(QStringLiteral("LblCDResult(5)")), 0, 1);

    const QString dispersionText = Number(dispersion, "##0.00");
    Row(0, S(251), -15);
    Row(16, dispersionText);
    Row(unitColumn(dispersionText), QStringLiteral("ps/(nm") + MidDot + QStringLiteral("km)"));
    Row(42, QStringLiteral("(") + S(253) + QStringLiteral(": ") + Number(ref.Wavelength, "#0") + QStringLiteral("nm"));
    Row(56, QStringLiteral("IOR: ") + Number(ref.IOR / 1000000.0, "#.000000") + QStringLiteral(")"), 0, 1);

    const QString slopeText = Number(slope, "0.00000");
    Row(0, S(252), -15);
    Row(16, slopeText);
    Row(unitColumn(slopeText),
        QStringLiteral("ps/(nm") + MidDot + QStringLiteral("nm") + MidDot + QStringLiteral("km)"));
    Row(40, S(4462), -15);
    Row(56, Caption(QStringLiteral("LblCDResult(3)")), 0, 3);
}

void CDPageBlocks::PrintCDGraphTop() {
    engine_.PrintRowCount = 0;
    engine_.PrintPageLines = 0;
    Row(0, QString(), 0, 2);
    const int kind = ws_.SelState.DispMode[1];
    const int name = kind == 3 ? 4457 : kind == 4 ? 4458 : 4456;
    Row(8, Caption(QStringLiteral("LblCDGraphUnit")));
    Row(35, QStringLiteral("< ") + S(name) + QStringLiteral(" >"), 0, 1);
    Row(0, Caption(QStringLiteral("LblCDGraphVal(5)")), 7, 1);
    engine_.PrintLineFlush();
}

void CDPageBlocks::PrintCDGraphBottom() {
    engine_.PrintRowCount = 0;
    engine_.PrintPageLines = 0;
    // Three feeds here and the one after LblCDGraphVal(5) in PrintCDGraphTop add up to four, the
    // same step as between the axis values below.
    Row(0, QString(), 0, 3);
    for (int k = 4; k >= 0; --k) Row(0, Caption(QStringLiteral("LblCDGraphVal(%1)").arg(k)), 7, k == 0 ? 1 : 4);
    const int columns[] = {6, 27, 48, 69};
    for (int k = 0; k < 4; ++k)
        Row(columns[k], Caption(QStringLiteral("LblCDGraphWaveLength(%1)").arg(k)), 0, k == 3 ? 1 : 0);
    Row(70, state_.CDUnitFlag == 1 ? QStringLiteral("[THz]") : QStringLiteral("[nm]"), 0, 1);
    engine_.PrintLineFlush();
}

}  // namespace print
