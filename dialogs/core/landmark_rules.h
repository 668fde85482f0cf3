// The rules of the landmark editor without its window: which landmark entry
// the current event's landmark is, the boxes filled from it, the key and
// change filters of the boxes, and OK checking every box before it writes
// the landmark, the event's links and the landmark count together.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"

namespace dialogs {

// The boxes Param(0) .. Param(10): longitude degrees, minutes, seconds;
// latitude degrees, minutes, seconds; correction factor; sheath marks where
// the fibre enters and leaves; mode field diameter; comment.
inline constexpr int kLandmarkBoxes = 11;
inline constexpr int kLandmarkSheathIn = 7;
inline constexpr int kLandmarkSheathOut = 8;
inline constexpr int kLandmarkComment = 10;
// The comment box takes 42 characters and no more bytes than the 60-byte field.
inline constexpr int kLandmarkCommentChars = 42;
inline constexpr int kLandmarkCommentBytes = 60;
// The numeric boxes take 10 characters, the correction factor and the
// diameter 20.
int LandmarkBoxMaxLength(int box);

// The codes of the Code list (its texts are 9111 .. 9131) and of the Unit
// list (9132, 9133), in list order.
inline constexpr int kLandmarkCodeCount = 21;
inline constexpr int kLandmarkCodeText = 9111;
inline constexpr int kLandmarkUnitText = 9132;
extern const std::array<const char*, kLandmarkCodeCount> kLandmarkCodes;
extern const std::array<const char*, 2> kLandmarkUnits;

// The message shown instead of the dialog when the table is full and the
// current event has no landmark yet.
inline constexpr int kLandmarkTableFullText = 9501;

// The index of the current event's landmark: the first entry whose number
// (index + 1) is the event's LandmarkNo; the landmark count when there is
// none (a new landmark in the first free entry).
int LandmarkIndexOf(const model::TraceRecord& rec, int eventNo);
// Whether the record has a current event (1 .. EventCount).
bool HasCurrentEvent(const model::TraceRecord& rec);
// Whether the current event would need a new entry while all 99 are taken.
bool LandmarkTableFull(const model::TraceRecord& rec);

struct LandmarkSetup {
    std::int16_t LMIndex = 0;
    std::int16_t LMEventNo = 0;
    int CodeIndex = 0;
    int UnitIndex = 0;
    std::array<QString, kLandmarkBoxes> Param;
};
// LoadLandmark: the entry of the current event's landmark (for a new one
// the free entry with whatever it holds) as the controls show it.
LandmarkSetup LoadLandmark(const model::TraceRecord& rec);

// The key filter of box `box` holding `text`: the key, or 0 when refused.
// The comment box takes any key; "+" is refused, a second "." or "-" too,
// and then the numeric key filter applies: digits and Backspace in the
// degree, minute and sheath boxes, also "," and "." in the seconds, the
// correction factor and the diameter.
int LandmarkKeyFilter(int box, const QString& text, int key);

// The change filter of a sheath box: the text is kept, or put back to the
// text before the change (silently when a "-" stands after the first
// character, with 8079 "Overflow." beyond the 32-bit range, with 8080
// "Invalid Number." when it is no number).
struct SheathCheck {
    bool Keep = true;
    int Message = 0;  // 0: none
};
SheathCheck CheckSheathText(const QString& text);

// What the user chose in the controls.
struct LandmarkInput {
    int CodeIndex = 0;
    int UnitIndex = 0;
    std::array<QString, kLandmarkBoxes> Param;
};
// The outcome of OK: Message 0 when stored; otherwise the text number of the
// first failing group (4214 .. 4223) with the box to focus (-1: leave the
// focus where it is), and nothing of the record changed.
struct LandmarkStoreResult {
    int Message = 0;
    int Focus = -1;
};
// StoreLandmark: checks every group first (longitude, latitude, correction
// factor, sheath marks, diameter); only when all pass writes the landmark
// entry, the event's links to it and, for a new landmark, the count.
LandmarkStoreResult StoreLandmark(model::TraceRecord& rec, const LandmarkSetup& setup, const LandmarkInput& in);

}  // namespace dialogs
