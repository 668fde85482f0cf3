#include "filesets/core/fiber_set.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "model/file_identity.h"
#include "model/file_name_field.h"
#include "model/rounding.h"
#include "model/point_rows.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/event_order.h"
#include "view/core/markers.h"
#include "view/core/total_loss.h"
#include "libs/analysis/analysis.h"
#include "libs/lossmeter/lossmeter.h"
#include "libs/tracefile/tracefile.h"
#include "filesets/core/many_file_source.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/core/multi_fiber_view.h"
#include "mainwindow/core/trace_display.h"
#include "platform/strings.h"

namespace filesets {

namespace {

using model::kNoValue;
using model::TraceRecord;

// Byte lengths of the record's folder field and of the settings' data
// folder, each with its final 0.
constexpr int kFolderField = 256;
constexpr int kDataFolderField = 260;

analysis::SearchRequest Request(int slot) { return {1, static_cast<std::int16_t>(slot)}; }

bool AcceptedKind(std::int16_t kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 13; }

int Bytes(const QString& text) { return static_cast<int>(text.toUtf8().size()); }

// An entry back to zero after a file it did not accept; it stays registered.
void ZeroEntry(model::TraceSlot& f) {
    model::EmptyRecord(f.Rec);
    model::StoreRow(f.Data16.data(), nullptr, f.Data16.size());
    model::StoreRow(f.Data32.data(), nullptr, f.Data32.size());
}

// The largest and smallest value of one result over the fibres; a missing
// value takes no part, and with no value at all both stay missing.
struct Extremes {
    std::int32_t Max = kNoValue;
    std::int32_t Min = kNoValue;
    bool Any = false;

    void Add(std::int32_t v) {
        if (v == kNoValue) return;
        if (!Any || v > Max) Max = v;
        if (!Any || v < Min) Min = v;
        Any = true;
    }
};

// An event comment copied as text: up to its first zero byte, trailing
// blanks removed, zero-filled behind.
void CopyComment(char (&dest)[62], const char (&src)[62]) {
    std::size_t n = 0;
    while (n < sizeof src && src[n] != '\0') ++n;
    while (n > 0 && src[n - 1] == ' ') --n;
    std::memset(dest, 0, sizeof dest);
    std::memcpy(dest, src, n);
}

}  // namespace

int FiberSet::Fibers() const { return std::min<int>(ws_.FiberNum, ws_.FiberCount()); }

// Fibre `index` into the working record (with its search work) and into
// slot 0, which the display code reads.
void FiberSet::LoadFiber(int index) {
    model::TraceSlot& f = ws_.Fiber(index);
    model::CopyWaveInfo(ws_.CurWaveRec(), f.Rec);
    model::CopyWaveData(ws_.Cur(), f);
    model::CopySearchWork(model::kSlotCur, index);
    model::CopyWaveInfo(ws_.WaveRec(0), f.Rec);
    model::CopyWaveData(ws_.Wave(0), f);
}

void FiberSet::OpenFiles100(ManyFileSource& source) {
    const int LangOffset = ws_.LangOffset;
    QString folder = source.FolderText();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    view_.Files100Clear();
    const QString total = QStringLiteral("/") + QString::number(source.GaugeValue());

    // The set never holds more fibres than there are slot numbers for them.
    const int readMax = std::clamp(source.ReadMax(), 1, model::kMaxFibers);
    const QStringList names = source.SelectedNames();
    const int entries = std::clamp(static_cast<int>(names.size()), 1, readMax);
    model::RenewFiberSet(ws_, entries);
    ws_.WaveRec(1).FileKind = 4;

    // A folder longer than its field, or a name of more characters than a
    // trace's name may have, is refused: cut, it would name another file.
    const bool folderFits = Bytes(folder) < kFolderField;
    bool reflectionHeight = false;
    int count = 0;
    for (const QString& name : names) {
        if (!folderFits) {
            source.SetReadLabel(platform::LoadResString(LangOffset + 8109) + name);
            continue;
        }
        if (!model::FileNameFits(name)) {
            source.SetReadLabel(platform::LoadResString(LangOffset + 8110) + name);
            continue;
        }
        model::TraceSlot& f = ws_.Fiber(count);
        TraceRecord& rec = f.Rec;
        model::StrToByte(folder, rec.FileDir);
        model::SetFileName(rec, name);
        FiberFileName[static_cast<std::size_t>(count)] = name;
        const int read = tracefile::DataFileRead(rec);
        if (read != 0 || !AcceptedKind(rec.FileKind) || rec.HasWaveData != 1) {
            source.SetReadLabel(platform::LoadResString(LangOffset + 3014) + name);
            ZeroEntry(f);
            FiberFileName[static_cast<std::size_t>(count)].clear();
            continue;
        }
        analysis::a_SearchRecallIni(Request(count));
        if (rec.MeasMethod == 1) reflectionHeight = true;
        if (count > 0) rec.VOffset = 0;
        view_.Files100AddItem(name);
        source.SetReadLabel(platform::LoadResString(LangOffset + 3013) + QLatin1Char(' ') + QString::number(count + 1) +
                            total);
        if (++count >= readMax) break;
    }

    ws_.FiberNum = static_cast<std::int16_t>(count);
    if (count == 0) {
        display_.AllWaveClear(1);
        return;
    }

    CurFiber = 0;
    ws_.FiberWaveRec(0).MeasMethod = reflectionHeight ? 1 : 0;
    LoadFiber(0);
    // The working record keeps the offset fibre 0 was stored with as the
    // view's vertical start.
    ws_.FiberWaveRec(0).VOffset = 0;

    view_.Files100Select(0, QStringLiteral("INIT"));
    view_.HideNoWaveLabel();
    view_.ClearEventDispRange();

    std::int32_t acqRange = ws_.FiberWaveRec(0).AcqRange;
    for (int i = 1; i < count; ++i) acqRange = std::max(acqRange, ws_.FiberWaveRec(i).AcqRange);
    ws_.WaveRec(1).AcqRange = acqRange;

    TraceRecord& cur = ws_.CurWaveRec();
    model::MeasStateEntry& state = ws_.CurMeasState();
    state.Mode = model::StepOfMarkerMode(cur.MarkerMode);
    state.Update = state.Mode == model::StepMarker ? model::UpdateSearch : model::UpdateMultiFiber;

    ws_.SelState.MeasParaFlag = 0;
    ws_.SelState.WaveCount = static_cast<std::int16_t>(count);
    if (cur.TORLFlag == 0) analysis::a_ZeroCurTable(Request(model::kSlotCur));

    // An auto zoom stored without a usable current event opens as the event table.
    if (cur.MarkerMode == 3) {
        const int e = cur.CurEvent;
        const bool usable = e >= 1 && e <= model::kMaxEvents && cur.Events[e - 1].Position[0] >= cur.StartPos &&
                            cur.Events[e - 1].Position[0] <= cur.EndPos;
        if (!usable) {
            cur.AnalysisMode = 1;
            cur.MarkerMode = 0;
            state.Mode = model::StepEventTable;
        }
    }

    // The folder is remembered as Menu_Open remembers it; one that does not
    // fit the settings' field is not written at all.
    const QByteArray dir = source.DirPath().toUtf8();
    if (dir.size() < kDataFolderField) {
        std::memset(ini_.DataFolder, 0, sizeof ini_.DataFolder);
        std::memcpy(ini_.DataFolder, dir.constData(), static_cast<std::size_t>(dir.size()));
        model::ClearDataDrive(ini_);
    }
}

void FiberSet::SetCurrentFiber(int index, bool redraw) {
    const int n = Fibers();
    if (index < 0 || index >= n) return;
    view_.Files100Select(index, QStringLiteral("SetCurrent"));

    TraceRecord& cur = ws_.CurWaveRec();
    const int old = std::clamp<int>(CurFiber, 0, n - 1);
    model::CopyWaveInfo(ws_.FiberWaveRec(old), cur);
    ws_.FiberWaveRec(old).VOffset = 0;

    CurFiber = static_cast<std::int16_t>(index);
    TraceRecord& next = ws_.FiberWaveRec(index);
    // The new fibre's offset against the old one; the view's vertical start
    // moves with it, so the fibre stays where it was drawn.
    const std::int32_t r = next.VOffset;
    next.VOffset = r + cur.VOffset;
    StoreFiberData(index);
    LoadFiber(index);
    next.VOffset = r;
    for (int j = 0; j < n; ++j) ws_.FiberWaveRec(j).VOffset -= r;

    model::SetUnitFormat(ws_);
    if (redraw) view_.ShowSwitchedFiber(old);
}

void FiberSet::StoreFiberData(int index) {
    if (index < 0 || index >= ws_.FiberCount()) return;
    const TraceRecord& c = ws_.CurWaveRec();
    TraceRecord& f = ws_.FiberWaveRec(index);
    f.AcqRangeMode = c.AcqRangeMode;
    f.HScale = c.HScale;
    f.VScale = c.VScale;
    f.ViewStart = c.ViewStart;
    f.ZeroOffset = c.ZeroOffset;
    f.AnalysisMode = c.AnalysisMode;
    f.MarkerMode = c.MarkerMode;
    f.LossMethod = c.LossMethod;
    f.SingleReflColumn = c.SingleReflColumn;
    f.MeasMethod = c.MeasMethod;
    f.FixedEvents = c.FixedEvents;
    f.SpliceThreshold = c.SpliceThreshold;
    f.ReflThreshold = c.ReflThreshold;
    f.EndThreshold = c.EndThreshold;
    f.IOR = c.IOR;
    f.SavedAnalysis = c.SavedAnalysis;
    f.CurEvent = c.CurEvent;
    f.CurMarker = c.CurMarker;
    std::copy(std::begin(c.Markers), std::end(c.Markers), std::begin(f.Markers));

    // Only the event-table and auto-zoom states share one event table over
    // every fibre; in the others each fibre keeps its own events, and the
    // count stays with them.
    const std::int16_t mode = ws_.CurMeasState().Mode;
    if (mode != model::StepEventTable && mode != model::StepAutoZoom) return;
    f.EventCount = c.EventCount;
    const int events = std::clamp<int>(c.EventCount, 0, model::kMaxEvents);
    for (int i = 0; i < events; ++i) {
        const model::EventEntry& ce = c.Events[i];
        model::EventEntry& fe = f.Events[i];
        fe.LandmarkPos = ce.LandmarkPos;
        fe.LandmarkCode[0] = ce.LandmarkCode[0];
        fe.LandmarkCode[1] = ce.LandmarkCode[1];
        fe.LandmarkNo = ce.LandmarkNo;
        CopyComment(fe.Comment, ce.Comment);
    }
    f.LandmarkCount = c.LandmarkCount;
    const int landmarks = std::clamp<int>(c.LandmarkCount, 0, model::kMaxLandmarks);
    std::copy(c.Landmarks, c.Landmarks + landmarks, f.Landmarks);
}

// Fibre entry i takes the working record's analysis settings and events,
// fixed, and the library measures them on the fibre's own points.
void FiberSet::PrepareFiber(int i) {
    const TraceRecord& c = ws_.CurWaveRec();
    TraceRecord& f = ws_.FiberWaveRec(i);
    f.AnalysisMode = 1;
    f.MarkerMode = 0;
    f.FixedEvents = 1;
    f.SpliceThreshold = c.SpliceThreshold;
    f.ReflThreshold = c.ReflThreshold;
    f.EndThreshold = c.EndThreshold;
    f.SavedAnalysis = c.SavedAnalysis;
    f.CurEvent = c.CurEvent;
    f.EventCount = c.EventCount;
    f.FiberEndPos = c.FiberEndPos;
    f.TotalLoss = c.TotalLoss;
    f.TORLFlag = c.TORLFlag;
    f.TotalReturnLoss = c.TotalReturnLoss;
    const int events = std::clamp<int>(c.EventCount, 0, model::kMaxEvents);
    std::copy(c.Events, c.Events + events, f.Events);
    f.IOR = c.IOR;
}

// Results: the event table gives the result of the last event search made
// (0 when none was), the auto zoom that of the last auto zoom or 1 when it
// was not recomputed; 1 in the horizontal-offset state; 0 in the marker and
// editing states and the mix table.
int FiberSet::ReSearchAllFiber() {
    switch (ws_.CurMeasState().Mode) {
    case model::StepEventTable: return ReSearchEventTable();
    case model::StepAutoZoom: return ReSearchAutoZoom();
    case model::StepMarker:
    case model::StepEditEvents: return ReMeasureMarkers();
    case model::StepHorizontalOffset: return 1;
    default: return 0;
    }
}

int FiberSet::ReSearchEventTable() {
    model::MeasStateEntry& state = ws_.CurMeasState();
    int result = 0;
    switch (state.Update) {
    case model::UpdateSearch: result = analysis::a_ReSearchExec(model::kSlotCur, Request(model::kSlotCur)); break;
    case model::UpdateMultiFiber: state.Update = model::UpdateNone; break;
    case 3: state.Update = model::UpdateNone; return 0;
    default: return 0;
    }
    const int n = Fibers();
    for (int i = 0; i < n; ++i) {
        PrepareFiber(i);
        result = analysis::a_ReSearchExec(i, Request(i));
    }
    if (CurFiber >= 0 && CurFiber < n) {
        ws_.FiberWaveRec(CurFiber).FixedEvents = ws_.CurWaveRec().FixedEvents;
        TakeFiberResults(CurFiber);
    }
    CollectEventExtremes();
    return result;
}

// The working record, which is shown, printed and stored back into its
// fibre, takes the values its fibre's re-search measured on the same points:
// after an edit the current fibre reads as every other fibre does.
void FiberSet::TakeFiberResults(int index) {
    const TraceRecord& f = ws_.FiberWaveRec(index);
    TraceRecord& c = ws_.CurWaveRec();
    c.EventCount = f.EventCount;
    const int events = std::clamp<int>(f.EventCount, 0, model::kMaxEvents);
    std::copy(f.Events, f.Events + events, c.Events);
    c.FiberEndPos = f.FiberEndPos;
    c.TotalLoss = f.TotalLoss;
    c.TORLFlag = f.TORLFlag;
    c.TotalReturnLoss = f.TotalReturnLoss;
    model::CopySearchWork(model::kSlotCur, index);
}

// Per shown event, each event value's extremes over the fibres; the T.Loss
// value of a fibre is the T.Loss column's rule over its own events.
void FiberSet::CollectEventExtremes() {
    const TraceRecord& cur = ws_.CurWaveRec();
    const view::EventOrderState& ev = view_.EventOrder();
    TraceRecord& maxRec = ws_.WaveRec(1);
    TraceRecord& minRec = ws_.WaveRec(2);
    const int n = Fibers();
    const int last = std::min<int>(cur.EventCount, model::kMaxEvents);
    for (int v = std::max<int>(ev.EventDispRange[0], 0); v < last; ++v) {
        Extremes splice, ret, tloss, aux1, aux2, height;
        for (int i = 0; i < n; ++i) {
            const TraceRecord& f = ws_.FiberWaveRec(i);
            const model::EventEntry& e = f.Events[v];
            splice.Add(e.SpliceLoss);
            ret.Add(e.ReturnLoss);
            tloss.Add(view::CalcTLoss(ws_, ev, ini_, f.Events, v));
            aux1.Add(e.AuxValue1);
            aux2.Add(e.AuxValue2);
            height.Add(e.Height);
        }
        model::EventEntry& hi = maxRec.Events[v];
        model::EventEntry& lo = minRec.Events[v];
        hi.SpliceLoss = splice.Max;
        lo.SpliceLoss = splice.Min;
        hi.ReturnLoss = ret.Max;
        lo.ReturnLoss = ret.Min;
        hi.SectionLoss = tloss.Max;
        lo.SectionLoss = tloss.Min;
        hi.AuxValue1 = aux1.Max;
        lo.AuxValue1 = aux1.Min;
        hi.AuxValue2 = aux2.Max;
        lo.AuxValue2 = aux2.Min;
        hi.Height = height.Max;
        lo.Height = height.Min;
    }
}

int FiberSet::ReSearchAutoZoom() {
    model::MeasStateEntry& state = ws_.CurMeasState();
    if (state.Update >= 3) {
        state.Update = model::UpdateNone;
        return 1;
    }
    const TraceRecord& cur = ws_.CurWaveRec();
    int result = analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
    const int n = Fibers();
    for (int i = 0; i < n; ++i) {
        TraceRecord& f = ws_.FiberWaveRec(i);
        const std::int32_t kept = f.VOffset;
        PrepareFiber(i);
        analysis::a_ReSearchExec(i, Request(i));
        result = analysis::a_AutoZoom(f.CurEvent, i);
        f.ViewStart = cur.ViewStart;
        f.HScale = cur.HScale;
        f.VScale = cur.VScale;
        f.VOffset = kept;
    }
    return result;
}

int FiberSet::ReMeasureMarkers() {
    if (!view_.CheckMarkerRange()) return 0;
    const TraceRecord& cur = ws_.CurWaveRec();
    if (cur.MarkerMode == 1 || ws_.CurMeasState().Mode == model::StepEditEvents)
        MeasureSplice();
    else if (cur.MarkerMode == 2)
        MeasureLoss();
    else
        return 0;
    errorFiles_.SetErrorFile();
    return 0;
}

void FiberSet::MeasureSplice() {
    TraceRecord& cur = ws_.CurWaveRec();
    const std::int32_t* m = cur.Markers;
    // Left to right: X1, X2, "*", V, X3, X4.
    const std::int64_t order[6] = {m[1], m[2], m[0], m[5], m[3], m[4]};
    std::int64_t d = std::numeric_limits<std::int64_t>::max();
    for (int k = 1; k < 6; ++k) d = std::min(d, order[k] - order[k - 1]);

    // Every fibre is measured at the current fibre's markers, and with them
    // the sides its pattern found no room on.
    const std::int16_t sides = view::SidesWithoutRoom(view_.MarkerPlacement(), ws_);
    auto measure = [d, sides](TraceRecord& r) {
        if (d >= r.PointStep) {
            view::MeasureSpliceAtMarkers(sides, r);
        } else {
            r.SpliceResult.SpliceLoss = kNoValue;
            r.SpliceResult.ReturnLoss = kNoValue;
            r.SpliceResult.Height = kNoValue;
        }
    };
    measure(cur);
    Extremes splice, refl;
    const int n = Fibers();
    for (int i = 0; i < n; ++i) {
        TraceRecord& f = ws_.FiberWaveRec(i);
        f.MarkerMode = 1;
        f.LossMethod = cur.LossMethod;
        std::copy(std::begin(cur.Markers), std::end(cur.Markers), std::begin(f.Markers));
        measure(f);
        splice.Add(f.SpliceResult.SpliceLoss);
        refl.Add(cur.MeasMethod == 0 ? f.SpliceResult.ReturnLoss : f.SpliceResult.Height);
    }
    TraceRecord& maxRec = ws_.WaveRec(1);
    TraceRecord& minRec = ws_.WaveRec(2);
    maxRec.SpliceResult.SpliceLoss = splice.Max;
    minRec.SpliceResult.SpliceLoss = splice.Min;
    maxRec.SpliceResult.ReturnLoss = refl.Max;
    minRec.SpliceResult.ReturnLoss = refl.Min;
}

void FiberSet::MeasureLoss() {
    TraceRecord& cur = ws_.CurWaveRec();
    const std::int64_t span = static_cast<std::int64_t>(cur.Markers[0]) - cur.Markers[1];
    const auto d = static_cast<std::int32_t>(std::clamp<std::int64_t>(span, -kNoValue, kNoValue - 1));
    // The loss per distance over the markers snapped to the record's points,
    // the distance in the base unit with the working record's index of
    // refraction; the rule the loss panel applies after a unit change.
    auto snappedDist = [this](const TraceRecord& r) {
        const std::int64_t s = mainwindow::SnappedLossSpan(r);
        return model::PosToDist(ws_, 1,
                                static_cast<std::int32_t>(std::clamp<std::int64_t>(s, -kNoValue, kNoValue - 1)));
    };
    const double gridStep = view_.ViewSnapDist();
    auto measure = [d, gridStep](TraceRecord& r) {
        r.LossResult.Distance = d;
        lossmeter::MeasLossTORL(r.LossMethod, r.Markers, r, r.LossResult, gridStep);
    };

    measure(cur);
    const double curDist = snappedDist(cur);
    cur.LossResult.LossPerDist = mainwindow::PerDistWord(cur.LossResult.Loss, curDist);
    Extremes loss, torl;
    const int n = Fibers();
    for (int i = 0; i < n; ++i) {
        TraceRecord& f = ws_.FiberWaveRec(i);
        f.LossMethod = cur.LossMethod;
        std::copy(std::begin(cur.Markers), std::end(cur.Markers), std::begin(f.Markers));
        measure(f);
        f.LossResult.LossPerDist = mainwindow::PerDistWord(f.LossResult.Loss, snappedDist(f));
        loss.Add(f.LossResult.Loss);
        torl.Add(f.LossResult.TORL);
    }
    TraceRecord& maxRec = ws_.WaveRec(1);
    TraceRecord& minRec = ws_.WaveRec(2);
    maxRec.LossResult.Loss = loss.Max;
    minRec.LossResult.Loss = loss.Min;
    maxRec.LossResult.LossPerDist = mainwindow::PerDistWord(loss.Max, curDist);
    minRec.LossResult.LossPerDist = mainwindow::PerDistWord(loss.Min, curDist);
    maxRec.LossResult.TORL = torl.Max;
    minRec.LossResult.TORL = torl.Min;
}

void FiberSet::VerticalAdjust() {
    const int n = Fibers();
    if (CurFiber < 0 || CurFiber >= n) return;
    const TraceRecord& cur = ws_.CurWaveRec();
    std::int64_t p = 0;
    switch (ws_.CurMeasState().Mode) {
    case model::StepEventTable:
    case model::StepAutoZoom:
        if (view_.EventOrder().EventDispRange[1] == 0) {
            p = static_cast<std::int64_t>(model::RoundHalfEven(view_.ViewDistWidth() / 2.0 + cur.ViewStart));
        } else {
            if (cur.CurEvent < 1 || cur.CurEvent > model::kMaxEvents) return;
            p = cur.Events[cur.CurEvent - 1].Position[0];
        }
        break;
    case model::StepMarker:
    case model::StepEditEvents:
        if (cur.CurMarker >= 0 && cur.CurMarker <= 5) p = cur.Markers[cur.CurMarker];
        break;
    case model::StepHorizontalOffset: p = cur.ZeroOffset; break;
    default: break;
    }

    // The point index of p on a fibre; -1 where the fibre has no points there.
    auto pointIndex = [p](const model::TraceSlot& f) -> std::int64_t {
        const TraceRecord& r = f.Rec;
        if (r.PointStep <= 0) return -1;
        const auto b = static_cast<std::int64_t>(
            model::RoundHalfEven(static_cast<double>(p - r.StartPos) / static_cast<double>(r.PointStep)));
        const int points = std::min<int>(r.PointCount, model::kPointRowLength);
        return b >= 0 && b < points ? b : -1;
    };
    auto sum = [](const model::TraceSlot& f, std::int64_t last, int width) {
        std::int64_t s = 0;
        for (std::int64_t k = last; k > last - width; --k) s += f.Data16[static_cast<std::size_t>(k)];
        return s;
    };

    const model::TraceSlot& current = ws_.Fiber(CurFiber);
    const std::int64_t b = pointIndex(current);
    if (b < 0) return;
    int width = std::clamp<int>(ini_.AdjustWidth, 1, 99);
    if (b < width - 1) width = static_cast<int>(b + 1);
    const std::int64_t reference = sum(current, b, width);

    for (int j = 0; j < n; ++j) {
        model::TraceSlot& f = ws_.Fiber(j);
        const std::int64_t d = pointIndex(f);
        // A window that would need points the fibre does not have leaves it unshifted.
        if (d < width - 1) {
            f.Rec.VOffset = 0;
            continue;
        }
        f.Rec.VOffset = model::RoundToInt32(static_cast<double>(sum(f, d, width) - reference) / width);
    }
}

}  // namespace filesets
