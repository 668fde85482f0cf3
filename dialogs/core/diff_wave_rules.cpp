/*
 * Computes what the difference window shows from plain values, so the window only has to apply the
 * results. DiffWaveCursor finds the cursor and may move the centre of the scale, so it has to run
 * before DiffWaveLabels and any drawing that uses that centre. The zoom steps change the range
 * around the centre and leave the centre alone. Layout starts from DiffWaveDesign, whose margins
 * DiffLayoutOf records once and DiffWaveLayout applies to each new client size.
 */
#include "dialogs/core/diff_wave_rules.h"

#include <algorithm>

#include "dialogs/core/full_wave_rules.h"
#include "mainwindow/core/startup_rules.h"
#include "model/rounding.h"
#include "model/sel_state.h"
#include "model/trace_record.h"
#include "model/units.h"

namespace dialogs {

namespace {

// Step 3 gives 8 x 1000 = 8000, which is +-8 dB; the last step, 8, gives +-256 dB.
void SetRange(DiffScale& s) {
    s.RangeHigh = model::RoundToInt32((1 << s.ZoomStep) * 1000.0);
    s.RangeLow = -s.RangeHigh;
}

QString Db(double value, const QString& format) { return model::FormatValue(value, format) + QStringLiteral("dB"); }

}  // namespace

void DiffWaveScaleInit(DiffScale& s) {
    s.RangeLow = -1000;
    s.RangeHigh = 1000;
    s.CenterLevel = 0;
    s.ZoomStep = 0;
}

bool DiffWaveVIn(DiffScale& s) {
    if (s.ZoomStep <= 0) return false;
    --s.ZoomStep;
    SetRange(s);
    return true;
}

bool DiffWaveVOut(DiffScale& s) {
    if (s.ZoomStep >= kDiffMaxZoomStep) return false;
    ++s.ZoomStep;
    SetRange(s);
    return true;
}

// These limits must match the early returns of DiffWaveVIn and DiffWaveVOut, or an enabled button
// would do nothing.
DiffZoomEnabled DiffWaveZoomButtons(std::int16_t zoomStep) { return {zoomStep > 0, zoomStep < kDiffMaxZoomStep}; }

void DiffWaveCursor(const model::TraceRecord& cur, std::int16_t measMode, const model::TraceRecord& diff,
                    const std::int32_t* row, DiffCursor& c, DiffScale& s) {
    // Events after the zero offset.
    const int events = std::clamp<int>(cur.EventCount, 0, model::kMaxEvents);
    // Counting stops at the first event beyond the zero offset, which relies on the events being
    // in order of position.
    int before = 0;
    while (before < events && cur.Events[before].Position[0] <= cur.ZeroOffset) ++before;
    const int after = events - before;

    const bool table = measMode == model::StepEventTable || measMode == model::StepMixTable;
    if (table && after == 0) {
        c.NoCursor = 1;
        c.State = DiffCursorNoValue;
        s.CenterLevel = 0;
        c.Level = 0;
        c.Pos = cur.ZeroOffset;
        return;
    }

    c.NoCursor = 0;
    switch (measMode) {
    case model::StepMarker:
    case model::StepEditEvents:
        if (cur.CurMarker >= 0 && cur.CurMarker <= 5) c.Pos = cur.Markers[cur.CurMarker];
        break;
    case model::StepHorizontalOffset: c.Pos = cur.ZeroOffset; break;
    default:
        // No event selected (0 in auto zoom while events are shown) or one
        // beyond the table: no cursor rather than a position read outside it.
        if (cur.CurEvent < 1 || cur.CurEvent > events) {
            // Level, Pos and the centre keep their last values here, unlike the empty table above,
            // which resets them.
            c.NoCursor = 1;
            c.State = DiffCursorNoValue;
            return;
        }
        // CurEvent counts from 1, the array from 0.
        c.Pos = cur.Events[cur.CurEvent - 1].Position[0];
        break;
    }

    const bool valid = row && diff.PointStep > 0 && diff.PointCount > 0;
    // The index is worked out and tested as a double, so a far-off position cannot overflow before
    // the range check. With StartPos 50 and PointStep 10, position 1050 is point 100.
    const double p = valid ? model::RoundHalfEven((static_cast<double>(c.Pos) - diff.StartPos) / diff.PointStep) : -1;
    if (!valid || p < 0 || p > diff.PointCount - 1) {
        // NoCursor stays 0 in this case: the distance label still shows the position, while the
        // level label shows the no-value text.
        c.State = DiffCursorNoValue;
        return;
    }
    c.Level = row[static_cast<std::size_t>(p)];
    // Multiplying by 10.0 keeps the end of the view out of integer overflow at large scales.
    const double viewEnd = static_cast<double>(cur.ViewStart) + 10.0 * cur.HScale;
    if (c.Pos >= cur.ViewStart && c.Pos <= viewEnd) {
        s.CenterLevel = c.Level;
        c.State = DiffCursorInView;
    } else {
        c.State = DiffCursorOutside;
    }
}

int DiffCursorX(std::int32_t pos, std::int32_t viewStart, std::int32_t hScale, int waveWidth) {
    if (hScale <= 0) return 0;
    // Ten scale units span the width less 3 pixels: in a picture 501 wide, the middle of the view
    // falls at 498 / 2 = 249. The result is not clamped, so a position outside the view gives an x
    // outside the picture.
    return model::RoundToInt32((waveWidth - 3) * (static_cast<double>(pos) - viewStart) / (10.0 * hScale));
}

std::array<QString, 5> DiffWaveLabels(const DiffScale& s, const DiffCursor& c, std::int32_t overlayOffset,
                                      double distance, const model::UnitFormatState& units, const QString& positionText,
                                      const QString& levelText) {
    // The overlay offset shifts the labels but not the stored centre. With centre 250, offset 500
    // and range +-1000, the top is 1.750 dB, the bottom -0.250 dB and the middle 0.750 dB.
    const double g = static_cast<double>(s.CenterLevel) + overlayOffset;
    std::array<QString, 5> t;
    t[0] = Db((s.RangeHigh + g) / 1000.0, units.LevelFormat);
    t[1] = Db((g + s.RangeLow) / 1000.0, units.LevelFormat);
    t[2] = Db(g / 1000.0, units.LevelFormat);
    t[3] = positionText +
           (c.NoCursor == 1 ? QStringLiteral("******") : model::FormatValue(distance, units.DistFormat)) +
           units.UnitText;
    t[4] =
        levelText +
        (c.State == DiffCursorNoValue ? units.NoValueText : model::FormatValue(c.Level / 1000.0, units.LevelFormat)) +
        QStringLiteral("dB");
    return t;
}

DiffWaveGeometry DiffWaveDesign() {
    DiffWaveGeometry g;
    g.Wave = QRect(8, 8, 501, 53);
    g.DataLabel[0] = QRect(512, 0, 65, 16);
    g.DataLabel[1] = QRect(512, 53, 65, 16);
    g.DataLabel[2] = QRect(512, 24, 65, 16);
    g.DataLabel[3] = QRect(160, 73, 133, 16);
    g.DataLabel[4] = QRect(300, 73, 145, 16);
    g.CmdIn = QRect(459, 69, 49, 24);
    g.CmdOut = QRect(516, 69, 49, 24);
    return g;
}

// The values are read by index in DiffWaveLayout, so their order is fixed. The design in its 577 x
// 101 client gives margins of 68 and 40, and 118 from CmdIn to the right edge.
DiffLayoutValues DiffLayoutOf(QSize client, const DiffWaveGeometry& g) {
    return {client.width(),
            client.height(),
            client.width() - g.Wave.x() - g.Wave.width(),
            client.height() - g.Wave.y() - g.Wave.height(),
            client.width() - g.DataLabel[3].x(),
            client.width() - g.DataLabel[4].x(),
            client.width() - g.CmdIn.x(),
            client.width() - g.CmdOut.x()};
}

// For a client of 677 x 151 the picture becomes 677 - 76 = 601 wide and 151 - 48 = 103 high,
// ending at y = 111. The lower band is centred at 111 + 20 = 131, so CmdIn, 24 high, goes to x =
// 559, y = 119.
DiffWaveGeometry DiffWaveLayout(QSize client, const DiffLayoutValues& layout, const DiffWaveGeometry& g) {
    const int w = std::max(client.width(), layout[0]);
    const int h = std::max(client.height(), layout[1]);
    DiffWaveGeometry out = g;
    QRect& wave = out.Wave;
    wave.setWidth(w - (layout[2] + wave.x()));
    wave.setHeight(h - (layout[3] + wave.y()));
    const int bottom = wave.y() + wave.height();
    const int middle = layout[3] / 2 + bottom;
    for (int i = 0; i < 3; ++i) out.DataLabel[static_cast<std::size_t>(i)].moveLeft(wave.x() + wave.width());
    out.DataLabel[1].moveTop(bottom - out.DataLabel[1].height() / 2);
    out.DataLabel[2].moveTop(wave.y() + wave.height() / 2 - out.DataLabel[2].height() / 2);
    // The order must follow layout[4] to layout[7], as the loop pairs them by index.
    const std::array<QRect*, 4> lower{&out.DataLabel[3], &out.DataLabel[4], &out.CmdIn, &out.CmdOut};
    for (std::size_t i = 0; i < lower.size(); ++i) {
        lower[i]->moveLeft(w - layout[4 + i]);
        lower[i]->moveTop(middle - lower[i]->height() / 2);
    }
    return out;
}

QRect DiffWavePlacement(std::int32_t leftTwips, std::int32_t topTwips, std::int32_t widthTwips,
                        std::int32_t heightTwips, QSize designed, const QRect& mainFrame, QSize primaryScreen,
                        const std::vector<QRect>& screens, const QRect& menuBar, QSize frameExtra) {
    // Both sizes must be positive for the stored place to count; menuBar and frameExtra matter
    // only for the first placement below.
    if (widthTwips > 0 && heightTwips > 0)
        return FullWavePlacement(leftTwips, topTwips, widthTwips, heightTwips, designed, mainFrame, primaryScreen,
                                 screens);
    return mainwindow::FloatingWindowFrame(designed, frameExtra, mainwindow::BesideMain::Below, mainFrame, menuBar,
                                           primaryScreen, screens, true);
}

}  // namespace dialogs
