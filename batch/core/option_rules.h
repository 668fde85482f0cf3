// The rules of the options dialog without its widgets: the working copy of
// the per-output options and its way to and from the settings block, the
// total-loss presets and caption rule, the adjust width's checks and spin
// steps, and the caption width limit.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"

namespace batch {

// The per-output options as the dialog edits them (index 0 print or clipboard
// text, 1 copy or text output). Booleans are -1 or 0; the colour and file
// name modes are kept as stored.
struct OptionWork {
    std::array<std::int16_t, 2> GraphColor{};
    std::array<std::int16_t, 2> GraphMarker{};
    std::array<std::int16_t, 2> GraphXMarker{};
    std::int16_t PrintEventNo = 0;
    std::int16_t CopyScaleLabel = 0;
    std::array<std::int16_t, 2> SpliceMinus{};
    std::array<std::int16_t, 2> EventMark{};
    std::array<QString, 2> CantCalcText;
    std::array<QString, 2> FiberEndText;
    std::int16_t PrintFileName = 0;

    bool operator==(const OptionWork&) const = default;
};

// The text of a value that cannot be calculated, as the first option gives it.
inline constexpr char kCantCalcStars[] = "**.***";

// The text without its trailing blanks.
QString DropTrailingBlanks(const QString& text);

// The working copy from the settings block: every Boolean normalised to -1
// for any non-zero value, the texts read without their trailing blanks.
OptionWork LoadOptionWork(const model::SettingsBlock& ini);
// The working copy into the settings block; the texts through StrToByte2.
void StoreOptionWork(const OptionWork& work, model::SettingsBlock& ini);

// The total-loss presets (Optitem).
enum TLossPreset : int { PresetTotalLoss = 0, PresetFiberLoss = 1, PresetBothEnds = 2, PresetCustom = 3 };

// The preset a stored start and connection open with: "Total Loss" for start
// 0 with the back bit clear, "Fiber Loss" for start 2 with connection 0, the
// both-ends item for start 2 with connection 3, else "Custom".
int TLossPresetFor(std::int16_t start, std::int16_t connection);

// The start and connection controls of the T.Loss page.
struct TLossControls {
    int Start = 0;              // the selected Optst; -1 none
    bool FrontChecked = false;  // Check1(0)
    bool FrontEnabled = true;
    bool BackChecked = false;  // Check1(1)

    bool operator==(const TLossControls&) const = default;
};

// What a click on preset k does to the controls ("Custom" changes none).
void ApplyTLossPreset(int k, TLossControls& c);
// The caption a click on preset k leaves: "Total Loss" sets the default
// caption; the others apply the caption rule.
QString CaptionAfterPreset(int k, const QString& caption, const QString& defaultCaption, const QString& custom);
// The caption rule: the default caption becomes "Custom", any other is kept.
QString CaptionRule(const QString& caption, const QString& defaultCaption, const QString& custom);

// The stored connection word: back box x 2 + front box (the front box counts
// also while it is disabled).
std::int16_t TLossConnectionOf(const TLossControls& c);

// Whether a caption whose width with one more character is widthPx fits the
// total-loss column: widthPx + 1 < 1005 twips x sizeFactorX at 15 twips a pixel.
bool CaptionFits(double widthPx, double sizeFactorX);

// The adjust width box.
enum class AdjustWidthState { Empty, Valid, OutOfRange };
// The integer value of the box's text (its leading digits; 0 when none).
int AdjustWidthValue(const QString& text);
AdjustWidthState CheckAdjustWidth(const QString& text);
// A spin step: the new text and whether it beeps (the limits 1 and 99 hold).
struct SpinStep {
    QString Text;
    bool Beep = false;
};
SpinStep SpinAdjustWidth(const QString& text, int delta);
// The width stored: the box's value, or 8 outside 1 to 99.
std::int16_t StoredAdjustWidth(const QString& text);

}  // namespace batch
