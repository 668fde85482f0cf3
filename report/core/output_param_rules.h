// The rules of the report wizard's output parameters page without widgets:
// the lists it offers for the set-up, the threshold check of the stored
// re-search values, the site-name length limit and the numeric boxes' key
// modes, decimal limiter and range check.
#pragma once

#include <QLocale>
#include <QString>
#include <vector>

#include "report/core/report_files.h"
#include "report/core/report_settings.h"

namespace report {

// One item of a list: the string number of its text (0 where the caller
// supplies the text) and its item data.
struct ParamListItem {
    int String = 0;
    int Data = 0;
    bool operator==(const ParamListItem&) const = default;
};

// The report kinds offered after "No Output" for the set-up.
std::vector<ParamListItem> ReportKindItems(int numOfWave, int direction);
// The fibre-name sources: "File Name" only one way, "Fiber No.", and the ID
// item (String 0, Data 2) when the ID item has a name.
std::vector<ParamListItem> FiberNameItems(int direction, bool hasIdName);

// Brings the stored re-search thresholds and IOR into their ranges: a value
// outside its range takes the reference file's value, then every value is
// clamped. `ref` null (unreadable reference): clamped only.
void CheckWaveThresholds(ReportWaveSettingRec& rec, const ReportFileParams* ref);

// Site names are limited to 42 bytes: one per ASCII character, two for any
// other.
inline constexpr int kSiteNameMaxBytes = 42;
int SiteNameBytes(const QString& text);
inline bool SiteNameFits(const QString& text) { return SiteNameBytes(text) <= kSiteNameMaxBytes; }

// The numeric boxes of the page.
enum class NumBox {
    SpliceLoss,
    ReturnLoss,
    FiberEnd,
    Ior,
    WSpliceLoss,
    WReturnLoss,
    WFiberLoss,
    WTotalLoss,
    WTotalReturnLoss,
    Initial,
    PatchEventNo,
};
inline constexpr int kNumBoxKinds = 11;

struct NumBoxSpec {
    int KeyMode = 0;    // model::NumKeyCheck mode
    int MaxLength = 0;  // characters the box takes
    int Decimals = -1;  // decimals kept; -1 for the integer boxes
    double Min = 0.0;
    double Max = 0.0;
    int IntBits = 0;  // 16 or 32 for the integer conversions, 0 decimal
};
const NumBoxSpec& NumBoxSpecFor(NumBox box);

// The decimal limiter: the text cut after `decimals` characters behind the
// first "." (blanks trimmed first); the text unchanged when it needs no cut.
QString LimitDecimals(const QString& text, int decimals);

// The range check: the text converted by the locale (integers round half to
// even) and within the box's range. False for a text that does not convert.
bool CheckNumBox(NumBox box, const QString& text, const QLocale& locale, double* value = nullptr);
// The bounds as the range message shows them.
QString NumBoxMinText(NumBox box, const QLocale& locale);
QString NumBoxMaxText(NumBox box, const QLocale& locale);
// "Extent <min> to <max>." in the language of `langOffset`.
QString RangeErrorText(int langOffset, const QString& minText, const QString& maxText);

// A value as the box shows it: "0.00", "#0", "0.000000" or "#0.000".
QString NumBoxText(NumBox box, double value, const QLocale& locale);

}  // namespace report
