/*
 * Works out the choices behind a waveform picture without drawing anything: which colours,
 * captions and markers a purpose tag asks for, what the scale captions say, and which rectangles
 * of the main window go where in a partial picture. The functions keep no state; they take
 * settings, workspace or control rectangles and return their answer by value. The caption numbers
 * run through FormatPlain, and the middle caption goes through MiddlePosition first.
 */
#include "print/core/picture_rules.h"

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"

namespace print {

WavePictureRules WavePictureRulesFor(const QString& tag, const model::SettingsBlock& ini) {
    WavePictureRules r;
    const bool clip = tag == QLatin1String(kTagClip);
    r.SettingsIndex = clip ? 1 : 0;
    // The setting has three outcomes: 0 draws black on white, 1 colour on grey, any other value
    // colour on white. The MonoPrint tag takes the colour away but leaves the background to the
    // setting.
    const std::int16_t graphColor = ini.GraphColor[r.SettingsIndex];
    r.Colour = tag != QLatin1String(kTagMonoPrint) && graphColor != 0;
    r.Captions = clip && ini.CopyScaleLabel == -1;
    r.ToClipboard = clip;
    r.EventSymbols = ini.GraphXMarker[r.SettingsIndex] == -1;
    r.MarkerLines = ini.GraphMarker[r.SettingsIndex] == -1;
    r.Background = graphColor == 1 ? kGreyBackground : kWhite;
    return r;
}

QString FormatPlain(double value, const QString& format) {
    // The shared formatter right-aligns with blanks; the captions have none.
    return model::FormatValue(value, format).remove(QLatin1Char(' '));
}

std::int32_t MiddlePosition(std::int32_t dispLeft, std::int32_t dispRight) {
    // Adding as doubles keeps the sum of two large positions from overflowing 32 bits. Ends 3 and
    // 6 give 4.5, which rounds to the even 4.
    return model::RoundToInt32((static_cast<double>(dispLeft) + dispRight) / 2.0);
}

ScaleCaptionTexts ScaleCaptions(const model::Workspace& ws, std::int32_t dispLeft, std::int32_t dispRight) {
    const model::TraceRecord& r = ws.CurWaveRec();
    const model::UnitFormatState& u = ws.Units;
    auto distance = [&](std::int32_t position) {
        return FormatPlain(model::PosToDist(ws, 2, position), u.DistFormat) + u.UnitText;
    };
    ScaleCaptionTexts t;
    t.Vertical = QLatin1Char('[') + FormatPlain(r.VScale / 1000.0, QStringLiteral("#0.00")) + QStringLiteral("dB/div]");
    t.Horizontal = QLatin1Char('[') + FormatPlain(model::PosToDist(ws, 0, r.HScale), u.DistFormat) + u.UnitText +
                   QStringLiteral("/div]");
    t.Left = distance(dispLeft);
    t.Middle = distance(MiddlePosition(dispLeft, dispRight));
    t.Right = distance(dispRight);
    return t;
}

PartOfWindowLayout PartOfWindowRegions(const PartOfWindowControls& c, std::int16_t dispMode0, std::int16_t dispMode1,
                                       std::int16_t measMode) {
    PartOfWindowLayout out;
    const int top = c.HBar.top();
    out.Canvas = QSize(c.Client.width(), c.Client.height() - top);
    // The waveform area: from the client's left edge to the waveform's right
    // edge, from the position bar down to the bottom of the marker strip.
    out.Regions.push_back(
        {QRect(0, top, c.Wave.left() + c.Wave.width(), c.PosMarker.top() + c.PosMarker.height() - top), QPoint(0, 0)});
    // The scale frame, moved up to the picture's top.
    out.Regions.push_back({c.FrmScaleShift, QPoint(c.FrmScaleShift.left(), 0)});

    QRect panel;
    // The fibre-end view is tested first, so it wins over whatever measMode holds. A mode with no
    // branch leaves the rectangle null and adds no region.
    if (dispMode1 == 1) {
        panel = c.FrmFiberEnd;
    } else if (measMode == model::StepMarker) {
        panel = dispMode0 == model::ModeMultiFiber ? c.LossResult100 : c.TabManualResult;
    } else if (measMode == model::StepEventTable) {
        panel = c.EventTbl;
    } else if (measMode == model::StepAutoZoom) {
        // The two grids, as wide as the comment label and the border.
        panel = QRect(c.EventZoom.topLeft(), QSize(c.ZoomCmtLabel0.width() + c.Border,
                                                   c.ZoomResult.top() + c.ZoomResult.height() - c.EventZoom.top()));
    }
    // The panel keeps its left edge and moves up by the bar's top: with top 40, a panel at y 300
    // lands at y 260.
    if (!panel.isNull()) out.Regions.push_back({panel, QPoint(panel.left(), panel.top() - top)});
    return out;
}

}  // namespace print
