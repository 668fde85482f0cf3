// The rules of the measurement parameters dialog without its widgets: the
// accepted index of refraction, the calibration factor with its backscatter
// level, the distance preview at a typed index, the locks, and the check and
// storing of OK.
#pragma once

#include <QString>
#include <cstdint>

#include "libs/analysis/analysis.h"
#include "model/dialog_answer.h"
#include "model/model_fwd.h"

namespace dialogs {

// The smallest accepted index of refraction: 1.0, 1.1, 1.2 or 1.3 for the
// extended modes 0 to 3, else 1.4. The largest is always kIorMax.
double IorLowerBound(int iorMode);
inline constexpr double kIorMax = 1.699999;
// "IOR extent 1.400000 to 1.699999." with the mode's lower bound.
QString IorRangeMessage(int langOffset, int iorMode);

// The calibration factor as the dialog applies it: kept within +-9.99
// (Clamped when it had to be), its text ("+1.50", "0.00", "-0.25") and the
// backscatter level it gives with the trace's reference ("-62.500",
// "+05.500").
inline constexpr double kCalFactorLimit = 9.99;
struct CalFactorState {
    double Factor = 0.0;
    bool Clamped = false;
    QString FactorText;
    QString LevelText;
};
CalFactorState ApplyCalFactor(double factor, std::int32_t backscatterRef);

// The cursor position the preview converts, with its distance mode (0 from
// the trace start in the horizontal offset state, else 2 from the zero
// offset); Position -1 when the state shows nothing to point at: the event
// table without a shown event, or the mix table without a row.
struct CalcPosition {
    std::int32_t Position = -1;
    std::int16_t Mode = 2;
};
CalcPosition ChooseCalcPosition(std::int16_t measMode, std::int16_t shownEvents, std::int16_t mixRows,
                                std::int32_t cursorPos);
// The preview's text when nothing can be converted.
inline constexpr char kNoCalcText[] = "********";

// The distance of the position at the given index of refraction (x
// 1,000,000) with the distance pattern; the current trace's index is put
// back at once.
QString IorPreviewText(model::Workspace& ws, const CalcPosition& at, std::int32_t ior);

// The threshold and calibration boxes are locked (disabled, spin hidden):
// file kind 1 outside the both-ends mode, file kind 7, or the editing-events
// or horizontal-offset state.
bool MeasBoxesLocked(const model::TraceRecord& cur, std::int16_t measMode, std::int16_t dispMode0);

// The boxes of the dialog in the order OK checks them.
enum class MeasBox { None, Splice, ReturnLoss, FiberEnd, Ior, CalFactor };

// What OK reads: the texts of the boxes, which boxes are enabled, which
// threshold boxes the user edited, and the method chosen (0 return loss, 1
// reflection height).
struct MeasParaEntry {
    QString Splice, ReturnLoss, FiberEnd, Ior, CalFactor;
    bool SpliceEnabled = true;
    bool ReturnLossEnabled = true;
    bool FiberEndEnabled = true;
    bool CalFactorEnabled = true;
    bool SpliceEdited = false;
    bool ReturnLossEdited = false;
    bool FiberEndEdited = false;
    std::int16_t Method = 0;
};

// The values OK stores, as the record holds them.
struct MeasParaValues {
    std::int32_t Ior = 0;
    std::int32_t Splice = 0;
    std::int32_t Refl = 0;
    std::int32_t End = 0;
    std::int32_t Bsl = 0;
    std::int16_t Method = 0;
};

// The ranges OK accepts for the thresholds, in dB; the return loss is
// checked only with the return-loss method.
inline constexpr double kSpliceMin = 0.01, kSpliceMax = 9.00;
inline constexpr double kReturnLossMin = 20.0, kReturnLossMax = 60.0;
inline constexpr double kFiberEndMin = 1.0, kFiberEndMax = 99.0;

// Whether a stored threshold lies within the range OK accepts, so that its
// box can show it as the record holds it; 0 (unset) does not.
bool SpliceShowable(std::int32_t stored);
bool ReturnLossShowable(std::int32_t stored);
bool FiberEndShowable(std::int32_t stored);

// The texts of the threshold boxes: each the threshold the search uses
// (inEffect). One stored within its range reads as the record holds it:
// the splice loss with two decimals ("0.05"), the others as general number
// text ("40", "25.5"). One the record leaves unset, or holds outside the
// range, reads exactly as the search takes it ("0.005", "65.535", "150"), so
// the box never shows a value the search does not use.
struct ThresholdTexts {
    QString Splice, ReturnLoss, FiberEnd;
};
ThresholdTexts ShownThresholdTexts(const model::TraceRecord& cur, const analysis::SearchThresholds& inEffect);

// The first box whose value is refused, with its message; the new values
// when every box passed (a disabled box keeps the record's value). A
// threshold box the user did not edit, whose stored value it could not show
// as stored (unset, or outside the range), keeps the stored value unchecked:
// OK changes no search the user did not. Every edited box is checked and
// stores what it reads.
struct MeasParaCheck {
    MeasBox Failed = MeasBox::None;
    QString Message;
    MeasParaValues Values;
};
MeasParaCheck CheckMeasPara(const MeasParaEntry& entry, const model::TraceRecord& cur, int iorMode, int langOffset);

// Stores checked values into the working record, the index also into the
// current slot's record, and reports what changed: MeasParaFlag 1 for a new
// index, the update state 1 for a threshold or the calibration factor, 2 for
// the method alone. Returns DlgChanged for any change, else DlgCancelled.
model::DlgResult StoreMeasPara(model::Workspace& ws, const MeasParaValues& values);

}  // namespace dialogs
