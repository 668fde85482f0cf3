/*
 * Holds the rules behind the options dialog as functions without widgets. LoadOptionWork and
 * StoreOptionWork carry values between the settings block and a working copy, so edits reach the
 * settings only when stored. The T.Loss functions translate between presets, controls and the
 * stored start and connection, and the width functions all read the box through AdjustWidthValue.
 */
#include "batch/core/option_rules.h"

#include <cmath>

#include "model/settings_block.h"
#include "model/text_fields.h"

namespace batch {

namespace {

// Brings any nonzero value to -1, which the previews compare with directly.
std::int16_t Bool(std::int16_t v) { return v != 0 ? -1 : 0; }

}  // namespace

QString DropTrailingBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    return text.left(n);
}

// GraphColor and PrintFileName have more than two meanings and are copied as they are, without
// Bool.
OptionWork LoadOptionWork(const model::SettingsBlock& ini) {
    OptionWork w;
    for (int i = 0; i < 2; ++i) {
        w.GraphColor[i] = ini.GraphColor[i];
        w.GraphMarker[i] = Bool(ini.GraphMarker[i]);
        w.GraphXMarker[i] = Bool(ini.GraphXMarker[i]);
        w.SpliceMinus[i] = Bool(ini.SpliceMinus[i]);
        w.EventMark[i] = Bool(ini.EventMark[i]);
        w.CantCalcText[i] = DropTrailingBlanks(model::ByteToStr2(ini.CantCalcText[i], 10));
        w.FiberEndText[i] = DropTrailingBlanks(model::ByteToStr2(ini.FiberEndText[i], 10));
    }
    w.PrintEventNo = Bool(ini.PrintEventNo);
    w.CopyScaleLabel = Bool(ini.CopyScaleLabel);
    w.PrintFileName = ini.PrintFileName;
    return w;
}

// Writes only the fields that LoadOptionWork reads; the rest of the block is left alone.
void StoreOptionWork(const OptionWork& work, model::SettingsBlock& ini) {
    for (int i = 0; i < 2; ++i) {
        ini.GraphColor[i] = work.GraphColor[i];
        ini.GraphMarker[i] = work.GraphMarker[i];
        ini.GraphXMarker[i] = work.GraphXMarker[i];
        ini.SpliceMinus[i] = work.SpliceMinus[i];
        ini.EventMark[i] = work.EventMark[i];
        model::StrToByte2(work.CantCalcText[i], ini.CantCalcText[i], 10);
        model::StrToByte2(work.FiberEndText[i], ini.FiberEndText[i], 10);
    }
    ini.PrintFileName = work.PrintFileName;
    ini.PrintEventNo = work.PrintEventNo;
    ini.CopyScaleLabel = work.CopyScaleLabel;
}

// Bit 1 of connection is the front box, bit 2 the back box. With start 0 the front bit is ignored,
// so 0 and 1 both give PresetTotalLoss; start 2 with only one bit set is custom.
int TLossPresetFor(std::int16_t start, std::int16_t connection) {
    if (start == 0 && (connection & 2) == 0) return PresetTotalLoss;
    if (start == 2 && connection == 0) return PresetFiberLoss;
    if (start == 2 && connection == 3) return PresetBothEnds;
    return PresetCustom;
}

// PresetTotalLoss leaves FrontChecked as it was, which TLossPresetFor tolerates. An unlisted
// preset changes nothing.
void ApplyTLossPreset(int k, TLossControls& c) {
    switch (k) {
    case PresetTotalLoss:
        c.Start = 0;
        c.FrontEnabled = false;
        c.BackChecked = false;
        break;
    case PresetFiberLoss:
        c.Start = 2;
        c.FrontEnabled = true;
        c.FrontChecked = false;
        c.BackChecked = false;
        break;
    case PresetBothEnds:
        c.Start = 2;
        c.FrontEnabled = true;
        c.FrontChecked = true;
        c.BackChecked = true;
        break;
    default: break;
    }
}

// Only an untouched default caption gives way to the custom one; a caption the user typed is kept.
QString CaptionRule(const QString& caption, const QString& defaultCaption, const QString& custom) {
    return caption == defaultCaption ? custom : caption;
}

QString CaptionAfterPreset(int k, const QString& caption, const QString& defaultCaption, const QString& custom) {
    return k == PresetTotalLoss ? defaultCaption : CaptionRule(caption, defaultCaption, custom);
}

std::int16_t TLossConnectionOf(const TLossControls& c) {
    return static_cast<std::int16_t>((c.BackChecked ? 2 : 0) + (c.FrontChecked ? 1 : 0));
}

// 1005 twips at 15 to the pixel are 67 pixels at factor 1, so a width of 65 fits and 66 does not.
bool CaptionFits(double widthPx, double sizeFactorX) { return widthPx + 1 < 1005.0 * sizeFactorX / 15.0; }

// Reads leading digits only: "12a" gives 12, while "", "a" and "-5" give 0.
int AdjustWidthValue(const QString& text) {
    int v = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        v = v * 10 + (c.unicode() - '0');
        if (v > 100000) break;  // far past the range; the box holds two digits anyway
    }
    return v;
}

AdjustWidthState CheckAdjustWidth(const QString& text) {
    if (text.isEmpty()) return AdjustWidthState::Empty;
    const int v = AdjustWidthValue(text);
    return v >= 1 && v <= 99 ? AdjustWidthState::Valid : AdjustWidthState::OutOfRange;
}

// The flag tells that the value was held at a limit: "99" plus 1 gives "99" and true, "98" plus 1
// gives "99" and false.
SpinStep SpinAdjustWidth(const QString& text, int delta) {
    const int v = AdjustWidthValue(text) + delta;
    if (v < 1) return {QStringLiteral("1"), true};
    if (v >= 100) return {QStringLiteral("99"), true};
    return {QString::number(v), false};
}

// Anything outside 1 to 99 becomes 8 and is not clamped: "150" and an empty text both store 8.
std::int16_t StoredAdjustWidth(const QString& text) {
    const int v = AdjustWidthValue(text);
    return static_cast<std::int16_t>(v >= 1 && v <= 99 ? v : 8);
}

}  // namespace batch
