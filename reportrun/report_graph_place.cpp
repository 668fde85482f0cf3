/*
 * Puts a trace graph with its caption into a picture file or into a cell of the printed page. Both
 * ways turn wavelength number and direction into a display slot, fit that slot's stored view
 * through PrepareView on a local copy of the scales, and hand the fitted scale state to the
 * drawing functions by way of Context. The caption texts come from the same kind of fit, made
 * separately in DrawnRecord, so text and drawing name the same scale. A ViewStateKeeper at the top
 * of each such path guards the workspace's view state, which PrepareView overwrites. Printing also
 * moves the page's cell cursor on for the next graph.
 */
#include "reportrun/report_graph_place.h"

#include <QDir>
#include <utility>

#include "mainwindow/core/result_texts.h"
#include "mainwindow/core/settings.h"
#include "model/file_name_field.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

std::int32_t R(double x) { return model::RoundToInt32(x); }

// For w = 1 direction 2 gives slot 4 and other directions give slot 0. That distance of 4 is the
// one PrepareView and the pair drawing add to reach the second trace.
int SlotOf(std::int16_t w, std::int16_t direction) { return direction == 2 ? w + 3 : w - 1; }

// The view of the slot's trace (and its pair) made current.
void PrepareView(model::Workspace& ws, view::ViewScales& scales, int slot, bool pair) {
    ws.WaveRec(slot).DispOn = 1;
    if (pair) {
        ws.WaveRec(slot + 4).DispOn = 1;
        ws.SelState.WaveNoA = static_cast<std::int16_t>(slot);
        ws.SelState.WaveNoB = static_cast<std::int16_t>(slot + 4);
        // InitScale is given no slot, so the record must be copied into the current one before the
        // call below. For a pair the first trace's record sets the view of both.
        model::CopyWaveInfo(ws.CurWaveRec(), ws.WaveRec(slot));
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
    } else {
        model::CopyWaveInfo(ws.CurWaveRec(), ws.WaveRec(slot));
    }
    view::InitScale(ws, scales);
}

// A formatted number without the aligning blanks, also those between a
// leading "-" and the digits.
QString Plain(const QString& formatted) {
    // Trimming the ends alone would leave "-  1.50" with its gap; the second step drops the sign,
    // trims the rest and gives "-1.50".
    QString text = formatted.trimmed();
    if (text.startsWith(QLatin1Char('-'))) text = QLatin1Char('-') + text.mid(1).trimmed();
    return text;
}

}  // namespace

// An empty folder gets no separator, and either slash counts as one already there. For folder
// "work", w = 2 and n = 7 the result is "work/TmpMetaFile_2_0007.png"; the four digits are a
// minimum width, so larger numbers simply grow longer.
QString ReportWaveFileName(const QString& folder, std::int16_t w, std::int16_t n) {
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\'))) dir += QLatin1Char('/');
    return dir + QStringLiteral("TmpMetaFile_%1_%2.png").arg(w).arg(n, 4, 10, QLatin1Char('0'));
}

ReportGraphs::ReportGraphs(report::ReportState& st, ReportPage& page, mainwindow::MainSettingsState& settings,
                           ViewScalesSource viewScales)
    : St(st), Page(page), Settings(settings), viewScales_(std::move(viewScales)) {}

// Calling an empty std::function throws, so default scales stand in when the constructor got no
// source.
view::ViewScales ReportGraphs::StartScales() const { return viewScales_ ? viewScales_() : view::ViewScales{}; }

// The context keeps a reference to the scale block, not a copy, so the caller's ViewScales must
// live until the drawing is done.
WaveGraphContext ReportGraphs::Context(const view::ScaleStateBlock& scale) const {
    WaveGraphContext ctx(St.Ws, St, scale);
    ctx.GraphColor = Settings.IniData.GraphColor[0];
    ctx.GraphXMarker = Settings.IniData.GraphXMarker[0];
    return ctx;
}

// Reads the stored record directly, because the acquisition range does not depend on the fitted
// view.
QString ReportGraphs::FormatWaveRangeText(int slot) const {
    const model::TraceRecord& rec = St.Ws.WaveRec(slot);
    const model::UnitFormatState& u = St.Ws.Units;
    QString text = Plain(model::FormatValue(model::PosToDistTrace(St.Ws, slot, St.GetReportDistMode(), rec.AcqRange),
                                            u.DistFormat)) +
                   u.UnitText;
    if (rec.AcqRangeMode == 0) text += QStringLiteral("(A)");
    return text;
}

// The slot's record as its graph is drawn: its stored scales and view start
// fitted to the scale tables (a trace read from a file may hold a scale
// between two steps, and the caption must name the scale of the drawing).
// The window's view is left as it was, message boxes of the fit included.
model::TraceRecord ReportGraphs::DrawnRecord(int slot) const {
    model::Workspace& ws = St.Ws;
    view::ViewStateKeeper keep(ws);
    const std::int16_t dispOn = ws.WaveRec(slot).DispOn;
    view::ViewScales scales = StartScales();
    // Cleared in this local copy only; the fit made for the drawing takes its own copy from
    // StartScales and keeps the reporter that came with it.
    scales.ScaleErrors = nullptr;
    PrepareView(ws, scales, slot, false);
    // PrepareView has switched the trace on; asking for a caption text must not leave it so.
    ws.WaveRec(slot).DispOn = dispOn;
    // The return value is copied before keep is destroyed, so the caller gets the fitted record
    // and not the restored one.
    return ws.CurWaveRec();
}

// This and the two other view texts below run a whole fit per call; code that needs several should
// fit once, as GetReportWaveCaptionData does.
QString ReportGraphs::FormatWaveHScaleText(int slot) const { return HScaleText(slot, DrawnRecord(slot)); }

QString ReportGraphs::FormatWaveHShiftText(int slot) const { return HShiftText(slot, DrawnRecord(slot)); }

QString ReportGraphs::FormatWaveVScaleText(int slot) const { return VScaleText(DrawnRecord(slot)); }

QString ReportGraphs::HScaleText(int slot, const model::TraceRecord& drawn) const {
    const model::UnitFormatState& u = St.Ws.Units;
    const double d = model::PosToDistTrace(St.Ws, slot, St.GetReportDistMode(), drawn.HScale);
    return Plain(model::FormatValue(d, u.DistFormat)) + u.UnitText + QStringLiteral("/div");
}

QString ReportGraphs::HShiftText(int slot, const model::TraceRecord& drawn) const {
    const model::UnitFormatState& u = St.Ws.Units;
    // The mode is two above the one used for the horizontal scale, so a view start and a width per
    // division are converted differently.
    const double d = model::PosToDistTrace(St.Ws, slot, St.GetReportDistMode() + 2, drawn.ViewStart);
    return Plain(model::FormatValue(d, u.DistFormat)) + u.UnitText;
}

// VScale is held in thousandths of a dB: 250 is shown as 0.25 before formatting. Dividing by
// 1000.0 keeps the fraction.
QString ReportGraphs::VScaleText(const model::TraceRecord& drawn) const {
    return Plain(model::FormatValue(drawn.VScale / 1000.0, St.Ws.Units.LevelFormat)) + QStringLiteral("dB/div");
}

QString ReportGraphs::FormatWaveVShiftText(int slot) const {
    return Plain(model::FormatValue(St.Ws.WaveRec(slot).VOffset / 1000.0, St.Ws.Units.LevelFormat)) +
           QStringLiteral("dB");
}

// For a pair the second trace adds only its file name; scales, range, pulse width and IOR are
// those of the first. FileNameB stays empty for a single trace.
ReportWaveCaptionData ReportGraphs::GetReportWaveCaptionData(int slot, bool pair) const {
    const model::TraceRecord& rec = St.Ws.WaveRec(slot);
    ReportWaveCaptionData d;
    d.FiberName = St.FiberNameOf(slot);
    d.FileNameA = model::FileNameOf(rec);
    if (pair) d.FileNameB = model::FileNameOf(St.Ws.WaveRec(slot + 4));
    // The view is fitted once for the three texts that describe it.
    const model::TraceRecord drawn = DrawnRecord(slot);
    d.HScaleText = HScaleText(slot, drawn);
    d.VScaleText = VScaleText(drawn);
    d.HShiftText = HShiftText(slot, drawn);
    d.VShiftText = FormatWaveVShiftText(slot);
    d.RangeText = FormatWaveRangeText(slot);
    d.PulseWidthText = mainwindow::PulseWidthText(rec);
    d.IorText = mainwindow::IorText(rec.IOR);
    return d;
}

// Used for the picture, the printed caption and the font fitting alike, so the width measured is
// that of the text printed.
QString ReportGraphs::ScaleLine(const ReportWaveCaptionData& d) const {
    const QString sep = QStringLiteral(",  ");
    const QString colon = QStringLiteral(":");
    return Page.Res(157) + colon + d.HScaleText + sep + Page.Res(158) + colon + d.VScaleText + sep + Page.Res(159) +
           colon + d.HShiftText + sep + Page.Res(160) + colon + d.VShiftText;
}

QString ReportGraphs::RangeLine(const ReportWaveCaptionData& d) const {
    const QString sep = QStringLiteral(",  ");
    const QString colon = QStringLiteral(":");
    return Page.Res(109) + colon + d.RangeText + sep + Page.Res(110) + colon + d.PulseWidthText + sep + Page.Res(111) +
           colon + d.IorText;
}

// Leaves lines[1] as passed in, and names[1] too unless pair is set. The fibre name is cut to 20
// characters.
void ReportGraphs::GetReportWaveCaption(int slot, WaveCaptionLines& lines, WaveCaptionNames& names, bool pair) const {
    const ReportWaveCaptionData d = GetReportWaveCaptionData(slot, pair);
    lines[0] = St.GetFiberNameHeading() + d.FiberName.left(20) + QLatin1Char(' ');
    names[0] = d.FileNameA;
    if (pair) names[1] = d.FileNameB;
    lines[2] = ScaleLine(d);
    lines[3] = RangeLine(d);
}

std::int16_t ReportGraphs::MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool pair, std::int16_t n,
                                                  std::int16_t direction) {
    model::Workspace& ws = St.Ws;
    view::ViewStateKeeper keep(ws);
    const int slot = SlotOf(w, direction);
    ws.WaveRec(slot).DispOn = 1;
    WaveCaptionLines lines;
    WaveCaptionNames names;
    GetReportWaveCaption(slot, lines, names, pair);
    view::ViewScales scales = StartScales();
    PrepareView(ws, scales, slot, pair);
    // Tested after the caption and the fit, so a request without a folder still goes through both
    // before it returns 0.
    if (folder.isEmpty()) return 0;
    WaveGraphContext ctx = Context(scales.ScaleState);
    const QString name = ReportWaveFileName(folder, w, n);
    const bool ok = pair ? MakeWaveMetaFile2(ctx, name, slot, slot + 4, lines, names)
                         : MakeWaveMetaFile(ctx, name, slot, lines, names);
    return ok ? -1 : 0;
}

// Tries 10.0 points down to 4.0 in steps of 0.1 and stops at the first size where the longer
// caption line fits; if none does, 4.0 stays set. The font remains changed on return, and
// PrintReportWave relies on that when it measures its margins.
void ReportGraphs::FitReportWaveCaptionFont(int slot, bool pair, std::int32_t wavesPerPageIndex) {
    const ReportWaveCaptionData d = GetReportWaveCaptionData(slot, pair);
    // Four extra zeros keep some room at the right end of the line.
    const QString scale = ScaleLine(d) + QStringLiteral("0000");
    const QString range = RangeLine(d) + QStringLiteral("0000");
    const QString& line = Page.TextWidth(range) > Page.TextWidth(scale) ? range : scale;
    double width = Page.ReportRightEdge - Page.ReportLeftMargin;
    // Indices 3 to 5 print two graphs side by side, so each caption has half the width.
    if (wavesPerPageIndex >= 3 && wavesPerPageIndex <= 5) width = R(width / 2);
    for (int n = 100; n >= 40; --n) {
        Page.SetReportFontSize(static_cast<float>(n / 10.0));
        if (Page.TextWidth(line) < width) break;
    }
}

// With a text height a of 200 and top at 2000, a pair's two file names go to 1500 and 1700, a
// single trace's line to 1700. Below the box the lines start at bottom + 100 and bottom + 300.
std::int32_t ReportGraphs::PrintReportWaveCaption(int slot, bool pair, std::int32_t left, std::int32_t top,
                                                  std::int32_t right, std::int32_t bottom) {
    (void)right;
    const ReportWaveCaptionData d = GetReportWaveCaptionData(slot, pair);
    const std::int32_t a = R(Page.TextHeight(QStringLiteral("M")));
    const double b = a / 2.0;
    const QString t = St.GetFiberNameHeading() + QLatin1Char(' ') + d.FiberName.left(20) + QLatin1Char(' ');
    if (pair) {
        const std::int32_t y = R(top - 2 * a - b);
        Page.PrintTextXY(t, left, y, false);
        // Both file names of a pair start where the heading ends, so the second lines up under the
        // first.
        const std::int32_t x = R(Page.TextWidth(t) + left);
        Page.PrintTextXY(d.FileNameA, x, y, false);
        Page.PrintTextXY(d.FileNameB, x, R(top - a - b), false);
    } else {
        Page.PrintTextXY(t + d.FileNameA, left, R(top - a - b), false);
    }
    const ReportWaveCaptionData& data = d;
    Page.PrintTextXY(ScaleLine(data), left, R(b + bottom), false);
    Page.PrintTextXY(RangeLine(data), left, R(b + a + bottom), false);
    return bottom + 4 * a;
}

void ReportGraphs::PrintReportWave(std::int16_t w, bool pair, std::int32_t wavesPerPageIndex, std::int16_t direction) {
    model::Workspace& ws = St.Ws;
    view::ViewStateKeeper keep(ws);
    const int slot = SlotOf(w, direction);
    view::ViewScales scales = StartScales();
    PrepareView(ws, scales, slot, pair);
    // Must come before the two measurements below, which depend on the font size it sets.
    FitReportWaveCaptionFont(slot, pair, wavesPerPageIndex);
    const std::int32_t w0 = R(Page.TextWidth(QStringLiteral("0")) * 4);
    const std::int32_t h6 = R(Page.TextHeight(QStringLiteral("0")) * 6);
    const double width = Page.ReportRightEdge - Page.ReportLeftMargin;
    const double height = Page.ReportBottomLimit - Page.ReportTopMargin;
    // Rows per page by index; from index 3 on there are two columns, so a page holds 2, 2, 3, 4, 6
    // or 8 graphs.
    static constexpr int kRows[] = {2, 2, 3, 2, 3, 4};
    const int index = std::clamp<std::int32_t>(wavesPerPageIndex, 0, 5);
    const int rows = kRows[index];
    const bool twoColumns = index >= 3;
    const std::int32_t left = Page.GraphCellX;
    const std::int32_t right = twoColumns ? R((width - 2 * w0) / 2 + left) : R(left + width);
    const std::int32_t top = R(h6 / 2.0 + Page.GraphCellY);
    // The rows share the height exactly: with height 14400, 3 rows and h6 = 1200 the box is 3600
    // high, and 600 above and below it make a step of 4800. Those margins hold the caption lines.
    const std::int32_t bottom = R((height - rows * h6) / rows + top);
    // The cell is in the left column only when its X equals the left margin exactly, so GraphCellX
    // has to start out as that value. The cursor moves on here, which is why the box was worked
    // out first.
    if (twoColumns && Page.GraphCellX == Page.ReportLeftMargin) {
        Page.GraphCellX = right + w0;
    } else {
        Page.GraphCellX = Page.ReportLeftMargin;
        Page.GraphCellY = R(h6 / 2.0 + bottom);
    }
    Page.ReportCurY = PrintReportWaveCaption(slot, pair, left, top, right, bottom);
    // The print functions rewrite the box they are given, so they get copies.
    std::int32_t l = left, t = top, r = right, b = bottom;
    const WaveGraphContext ctx = Context(scales.ScaleState);
    if (pair)
        PrintWaveGraph2(ctx, Page.Prn(), l, t, r, b, slot, slot + 4);
    else
        PrintWaveGraph(ctx, Page.Prn(), l, t, r, b, slot);
}

}  // namespace reportrun
