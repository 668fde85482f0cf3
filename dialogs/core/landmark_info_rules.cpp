/*
 * Turns landmark entries into the strings of their display rows and works out the size and scroll
 * range of the window that shows them. The distance cell is read from the landmark's stored
 * position, so LandmarkFollowEvent has to run before LMinfoRowText for the row to show the event's
 * present place. The pitch from LMinfoRowPitch feeds LMinfoLayout, whose scroll range matches the
 * row test in LMinfoRowInView.
 */
#include "dialogs/core/landmark_info_rules.h"

#include <cstdlib>
#include <algorithm>

#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/trace_record.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/conversions.h"

namespace dialogs {

namespace {

// A fixed pattern without the padding to the pattern's length.
QString Formatted(double value, const QString& pattern) { return model::FormatValue(value, pattern).trimmed(); }

}  // namespace

QString LandmarkAngleText(std::int32_t value) {
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit value does not fit 32
    // bits. For example, -12345678 splits into 12, 34 and 56.78 and gives "-12:34:56.78".
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(value));
    const std::int64_t d = v / 1000000;
    const std::int64_t m = (v - d * 1000000) / 10000;
    const double s = static_cast<double>(v - d * 1000000 - m * 10000) / 100.0;
    return QStringLiteral("%1%2:%3:%4")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(d)
        .arg(m)
        .arg(Formatted(s, QStringLiteral("#0.00")));
}

LMinfoRowTexts LMinfoRowText(const model::Workspace& ws, const model::LandmarkEntry& lm,
                             const QString& commentCaption) {
    LMinfoRowTexts t;
    t.Cells[0] = Formatted(lm.LandmarkNo, QStringLiteral("00"));
    t.Cells[1] = Formatted(model::PosToDist(ws, 2, lm.Position), ws.Units.DistFormat);
    t.Cells[2] = model::ByteToStr(lm.Code);
    t.Cells[3] = LandmarkAngleText(lm.Longitude);
    t.Cells[4] = LandmarkAngleText(lm.Latitude);
    t.Cells[5] = Formatted(lm.CorrFactor / 100.0, QStringLiteral("#0.00"));
    t.Cells[6] = QString::number(lm.SheathIn);
    t.Cells[7] = QString::number(lm.SheathOut);
    t.Cells[8] = Formatted(lm.MFD / 10.0, QStringLiteral("#0.0"));
    t.Comment = commentCaption + model::ByteToStr(lm.Comment);
    return t;
}

bool LandmarkFollowEvent(model::TraceRecord& rec, int index) {
    if (index < 0 || index >= model::kMaxLandmarks) return false;
    model::LandmarkEntry& lm = rec.Landmarks[index];
    // The stored count is capped at the array's size, so an oversized count cannot lead to a read
    // past Events. Event numbers start at 1, hence the - 1 below.
    const int eventCount = std::min<int>(rec.EventCount, model::kMaxEvents);
    if (lm.EventNo < 1 || lm.EventNo > eventCount) return false;
    lm.Position = rec.Events[lm.EventNo - 1].Position[0];
    return true;
}

void LMinfoClampCount(std::int32_t& count) {
    if (count > model::kMaxLandmarks) count = model::kMaxLandmarks;
}

int LMinfoRowPitch(int gridHeightPixels, int commentHeightPixels) { return gridHeightPixels + commentHeightPixels - 3; }

// The load height already contains one row, so only the further rows add a pitch. With load height
// 100, pitch 40 and size mode 0, 3 landmarks give 180 pixels; 12 give 460, with a scroll maximum
// of 2. Exactly ten rows still need no scroll bar.
LMinfoSize LMinfoLayout(int count, int loadHeightPixels, int pitchPixels, int sizeMode, double sizeFactorX) {
    LMinfoSize s;
    if (count > kLMinfoPageRows) {
        s.HeightPixels = loadHeightPixels + (kLMinfoPageRows - 1) * pitchPixels;
        if (sizeMode == 1) s.HeightPixels -= 6;
        if (sizeMode == 2) s.HeightPixels -= 14;
        s.ScrollShown = true;
        s.ScrollHeightPixels = kLMinfoPageRows * pitchPixels + 1;
        s.ScrollMax = count - kLMinfoPageRows;
        s.WidthTwips = model::RoundToInt32(9415 * sizeFactorX);
    } else {
        // The size mode corrections in this branch are in twips, not pixels, so the height is
        // converted, corrected and converted back.
        double twips = platform::PixelsToTwips(loadHeightPixels + (count - 1) * pitchPixels);
        if (sizeMode == 1) twips -= 100;
        if (sizeMode == 2) twips -= 210;
        s.HeightPixels = model::RoundToInt32(platform::TwipsToPixels(twips));
        s.WidthTwips = model::RoundToInt32(9160 * sizeFactorX);
    }
    return s;
}

// Both ends count: at value 2 the rows 2 to 12 are in view, one more than a page.
bool LMinfoRowInView(int i, int value) { return i >= value && i <= value + kLMinfoPageRows; }

}  // namespace dialogs
