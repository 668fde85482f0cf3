/*
 * Carries out an automation client's calls on the running program. Menu changes and file opens go
 * to the main window, while a both-ends measurement is a sequence that borrows the report state
 * and the report job. BothEndMeasureStart opens it, the open and execute calls read a pair into
 * two slots four apart and combine it, the result calls copy figures out of the report state, and
 * BothEndMeasureEnd puts the user's traces, unit and window back. The sequence calls depend on
 * started_, and ReportBusy turns away calls that would disturb an open report wizard or its
 * running job.
 */
#include "automation/core/automation_class.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <limits>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/automation_host.h"
#include "model/rounding.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "view/core/view_scale.h"

namespace automation {

namespace {

// True is stored as -1, so flags read back from the report state are tested against 0 and not
// against 1.
constexpr std::int16_t kTrue = -1;
// Both loops over the top menus index topSaved_ with this bound, so it must not exceed the array's
// ten elements.
constexpr int kTopMenus = 10;
constexpr int kSpecialItems = 10;

std::int16_t Flag(bool on) { return on ? kTrue : 0; }

// The padding keeps the width fixed: {5, 3, 2024, x} gives "2024-03-05". Element 3 is not used.
QString DateText(const std::array<std::int16_t, 4>& d) {
    // Day, month, year as the trace stores them.
    return QStringLiteral("%1-%2-%3")
        .arg(d[2], 4, 10, QLatin1Char('0'))
        .arg(d[1], 2, 10, QLatin1Char('0'))
        .arg(d[0], 2, 10, QLatin1Char('0'));
}

// The seconds are a literal, so that {9, 5, x, x} gives "09:05:00" and fits the HH:mm:ss form the
// result promises.
QString TimeText(const std::array<std::int16_t, 4>& t) {
    // Hour and minute; the trace holds no seconds.
    return QStringLiteral("%1:%2:00").arg(t[0], 2, 10, QLatin1Char('0')).arg(t[1], 2, 10, QLatin1Char('0'));
}

// The fibre-end threshold rounded to the 16 bits the settings hold; empty
// outside them.
std::optional<std::int16_t> FiberEndThreshold(double value) {
    // Halves go to the even neighbour, so 4.5 becomes 4 and 5.5 becomes 6.
    const double r = model::RoundHalfEven(value);
    // The range is tested before the cast, because converting a double outside the target type is
    // undefined. The negated form also catches NaN, which fails both comparisons; testing for
    // "below or above" would let it through.
    if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

}  // namespace

// The check looks at the text alone and does not ask whether the file exists. A relative path
// would be resolved against this program's working directory instead of the client's, and a NUL
// could cut the name short in a system call.
bool ClientPathOk(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(0)) && QDir::isAbsolutePath(path);
}

bool ClientTextOk(const QString& text) {
    // Characters are code points: a pair of UTF-16 surrogates is one.
    if (text.size() <= kClientTextMax) return true;
    // A code point takes at most two UTF-16 units, so a text over 512 units cannot fit and is
    // refused before the conversion. Only texts of 257 to 512 units are converted and counted,
    // which keeps the cost of a huge text small.
    return text.size() <= 2 * kClientTextMax && QStringView(text).toUcs4().size() <= kClientTextMax;
}

// The five objects are held by reference and must outlive this one. Events is not set here; the
// owner assigns it before Create hands it to the window.
AutomationClass::AutomationClass(model::Workspace& ws, mainwindow::AutomationHost& window, report::ReportState& st,
                                 reportrun::ReportJob& job, WaveGraph& graph)
    : ws_(ws), window_(window), st_(st), job_(job), graph_(graph) {}

AutomationClass::~AutomationClass() = default;

void AutomationClass::Create() {
    if (created_) return;
    created_ = true;
    window_.SetIFObject(Events);
    window_.BringWindowToFront();
    // This drops a hold from before the creation without writing topSaved_ to the window, so
    // EnabledMenu does nothing until the next DisableMenu.
    menusHeld_ = false;
}

bool AutomationClass::ReportBusy() const { return window_.ReportWizardOpen() || job_.Running(); }

// True means the window unloaded. False covers a "No", a postponed release and a repeated one;
// after a "No" Created() is false, while a postponed release leaves it true.
bool AutomationClass::Release() {
    // The question waits in an event loop of its own: a second release
    // meanwhile is the same one, and a sequence may have begun.
    if (!created_ || releasing_ || releaseWaiting_) return false;
    // The report wizard and its job run in event loops of their own, under
    // which the window must not unload: the release waits for the wizard.
    if (ReportBusy()) {
        // The flag keeps further calls from queueing a second callback. The callback captures
        // this, so the object must still exist when the wizard closes.
        releaseWaiting_ = true;
        window_.AfterReportWizard([this] {
            // Cleared first, since Release would otherwise return at its opening check and the
            // postponed release would be lost.
            releaseWaiting_ = false;
            Release();
        });
        return false;
    }
    releasing_ = true;
    if (started_) BothEndMeasureEnd();
    bool unloaded = false;
    if (window_.QueryUnload()) {
        // BothEndMeasureStart does not look at releasing_, so a call delivered while the question
        // waited can have opened a new sequence. It has to end before Unload, like the one ended
        // above.
        if (started_) BothEndMeasureEnd();
        window_.Unload();
        unloaded = true;
    }
    window_.SetIFObject(nullptr);
    created_ = false;
    releasing_ = false;
    return unloaded;
}

std::int16_t AutomationClass::AddSpecialMainMenu(const QString& title) {
    if (ReportBusy()) return kReportBusy;
    // The items are reset before the menu is shown, so entries of an earlier client menu do not
    // reappear. Item 0 starts visible with an empty caption and items 1 to 9 start hidden.
    window_.SetSpecialItem(0, QString(), true);
    for (int i = 1; i < kSpecialItems; ++i) window_.SetSpecialItem(i, QString(), false);
    window_.SetSpecialMenuTitle(title);
    window_.SetSpecialMenuVisible(true);
    return 0;
}

std::int16_t AutomationClass::AddSpecialSubMenu(const QString& title, std::int16_t n) {
    if (ReportBusy()) return kReportBusy;
    // Only the items 0..9 exist.
    if (n < 0 || n >= kSpecialItems) return 1;
    // This shows the item but not the menu itself. AddSpecialMainMenu has to come first, because
    // it blanks the items.
    window_.SetSpecialItem(n, title, true);
    return 0;
}

std::int16_t AutomationClass::DeleteSpecialMenu() {
    if (ReportBusy()) return kReportBusy;
    // Only the menu is hidden; its items keep their captions until AddSpecialMainMenu resets them.
    window_.SetSpecialMenuVisible(false);
    return 0;
}

std::int16_t AutomationClass::DisableMenu() {
    if (ReportBusy()) return kReportBusy;
    // A second pass would save the menus as already disabled, and EnabledMenu would then restore
    // them all as disabled.
    if (menusHeld_) return 0;
    for (int i = 0; i < kTopMenus; ++i) {
        topSaved_[static_cast<std::size_t>(i)] = window_.TopMenuEnabled(i);
        window_.SetTopMenuEnabled(i, false);
    }
    menusHeld_ = true;
    return 0;
}

std::int16_t AutomationClass::EnabledMenu() {
    if (ReportBusy()) return kReportBusy;
    if (!menusHeld_) return 0;
    // The states written back are those topSaved_ holds now, which KeepTopMenuStates may have
    // replaced since DisableMenu.
    for (int i = 0; i < kTopMenus; ++i) window_.SetTopMenuEnabled(i, topSaved_[static_cast<std::size_t>(i)]);
    menusHeld_ = false;
    return 0;
}

std::int16_t AutomationClass::FileOpen(const QString& path, std::int16_t n) {
    // A path the client gives is read only when it names a file plainly;
    // the window's open checks the lengths and reads it. While the report
    // wizard or its job runs, the slots are the report's.
    if (ReportBusy() || !ClientPathOk(path)) return kReportBusy;
    return static_cast<std::int16_t>(window_.FileOpen(path, n));
}

std::int16_t AutomationClass::BothEndMeasureStart() {
    // Parking the display traces replaces the multi-fibre set, the traces
    // of a sequence already open, or those a report job parked: only the
    // normal mode starts, once, and not while the report wizard is open.
    if (started_ || ReportBusy() || ws_.SelState.DispMode[0] != model::ModeNormal) return 1;
    if (pending_) {
        // Written before the patch cord loop below, which reads the site settings this call fills.
        // Once used, the parameters are dropped, so a later sequence without new ones runs on the
        // report settings as they stand.
        WriteParameters(*pending_);
        pending_.reset();
    }
    // The user's unit is noted before the sequence overwrites it with 1; BothEndMeasureEnd puts it
    // back.
    savedDistUnit_ = ws_.Units.DistUnit;
    job_.ReportOutputStart();
    wave_ = 0;
    ws_.Units.DistUnit = 1;
    model::SetUnitFormat(ws_);
    // The pair is combined with the patch cords the parameters set, as a
    // Both Ends Measurement report would be.
    for (int site = 1; site <= 2; ++site) {
        const report::ReportSiteSettingRec& s = st_.ReportSiteSetting(site);
        // Sites count from 1 and the array from 0. The flag is tested here too, because without
        // pending parameters the settings may hold a number for a cord that is not measured.
        job_.PatchCordEventNo[static_cast<std::size_t>(site - 1)] = s.InMeasuredPatchCode ? s.PatchCodeExistsNo : 0;
    }
    st_.Job.ReportKind = report::kKindBothEnds;
    window_.SetFormEnabled(false);
    started_ = true;
    return 0;
}

// Answers 0 when both references have one wavelength or none is used, 1 when they differ, and 2
// when no sequence is open, a path is refused or the reading fails. An unused reference is not
// even checked for its paths.
std::int16_t AutomationClass::BothEndMeasureReferenceFileOpen(const QString& a, const QString& b) {
    if (!started_) return 2;
    if (!bUseReference) return 0;
    if (!ClientPathOk(a) || !ClientPathOk(b)) return 2;
    st_.FileList(1, 1).RefFile = a;
    st_.FileList(1, 2).RefFile = b;
    // The reader takes no names, so both RefFile entries are set first. It reports success as -1,
    // unlike ReadFiberFile below, where 0 is the failure.
    if (job_.ReadReferenceFiber() != -1) return 2;
    const auto& ref = st_.Job.RepWaveRec;
    return ref.at(0).Wavelength != ref.at(4).Wavelength ? 1 : 0;
}

// Answers -1 when nothing could be read, 1 when the two directions differ in wavelength and 2 when
// the pair differs from the reference.
std::int16_t AutomationClass::BothEndMeasureFileOpen(const QString& a, const QString& b) {
    if (!started_) return -1;
    if (!ClientPathOk(a) || !ClientPathOk(b)) return -1;
    report::ReportFileList* lists[2] = {&st_.FileList(1, 1), &st_.FileList(1, 2)};
    const QString names[2] = {a, b};
    for (int d = 0; d < 2; ++d) {
        report::ReportFileList& list = *lists[d];
        // Count and both vectors are kept at one entry each, so index 0 is valid in the calls that
        // follow and in GetWaveFile.
        list.Count = 1;
        list.FileNames.assign(1, names[d]);
        list.FileInfo.assign(1, report::ReportFileInfo{});
    }
    for (int d = 0; d < 2; ++d)
        if (st_.GetReportFileInfo(names[d], lists[d]->FileInfo[0]) == 0) return -1;
    if (job_.ReadFiberFile(1, 1) == 0) return -1;
    if (ws_.WaveRec(0).Wavelength != ws_.WaveRec(4).Wavelength) return 1;
    // Comparing slot 0 is enough, since the line above has shown that slot 4 has the same
    // wavelength.
    if (bUseReference && st_.Job.RepWaveRec.at(0).Wavelength != ws_.WaveRec(0).Wavelength) return 2;
    return 0;
}

std::optional<std::int16_t> AutomationClass::SetBothEndMeasureParameter(const BothEndParameters& p) {
    // The sizes are tested before elements 0 and 1 are read. A refusal comes before the busy check
    // and stores nothing, so parameters already pending remain.
    if (p.UseSiteInfo.size() < 2 || p.SiteAsName.size() < 2 || p.MeasuredPatchCord.size() < 2 ||
        p.PatchCordExistsNo.size() < 2 || !ClientTextOk(p.SiteAsName[0]) || !ClientTextOk(p.SiteAsName[1]))
        return std::nullopt;
    // The threshold matters only with the new search switched on. WriteParameters relies on this
    // check having passed.
    if (p.ReAutoSearch && !FiberEndThreshold(p.FiberEndThr)) return std::nullopt;
    if (ReportBusy()) return kReportBusy;
    bUseReference = p.UseReference;
    if (started_)
        WriteParameters(p);
    else
        pending_ = p;
    return std::int16_t{0};
}

void AutomationClass::WriteParameters(const BothEndParameters& p) {
    report::ReportOutputParamVars& out = st_.ReportOutputParam;
    out.Direction = p.Direction;
    out.NumOfWave = p.NumberofWave;
    out.ItemUsedId = p.IteUsedID;
    out.FiberNameSelectItem = p.IteUsedID != 0 ? 2 : 1;

    // Wavelength 1's flags follow the parameters both ways, so that a
    // later sequence does not search with settings an earlier one left.
    report::ReportWaveSettingRec& wave = st_.ReportWaveSetting(1);
    wave.UseReference = Flag(p.UseReference);
    for (std::size_t i = 0; i < 2; ++i) {
        report::ReportSiteSettingRec& site = st_.ReportSiteSetting(static_cast<int>(i) + 1);
        site.UseSiteInfo = p.UseSiteInfo[i];
        site.SiteAsName = p.SiteAsName[i];
        site.InMeasuredPatchCode = Flag(p.MeasuredPatchCord[i]);
        // A number given for a cord that is not measured is dropped: flags {true, false} with
        // numbers {2, 3} store 2 and 0.
        site.PatchCodeExistsNo = p.MeasuredPatchCord[i] ? p.PatchCordExistsNo[i] : std::int16_t{0};
    }
    wave.ReSearch = Flag(p.ReAutoSearch);
    if (p.ReAutoSearch) {
        // Dereferenced without a test, because SetBothEndMeasureParameter has refused values that
        // do not fit. Another caller would have to make the same check.
        wave.ReSearchFiberEnd = *FiberEndThreshold(p.FiberEndThr);
        wave.ReSearchReturnLoss = p.RetLossThr;
        wave.ReSearchSpliceLoss = p.SpliceThr;
    }
    wave.IorOn = Flag(p.UseIOR);
    if (p.UseIOR) wave.IorValue = p.IORValue;
    job_.SetReportCounts();
    // The sequence reads wavelength 1 only.
    job_.ReportWaveNum = 1;
}

std::int16_t AutomationClass::BothEndMeasureExecute() {
    if (!started_) return 1;
    const std::int16_t w = wave_;
    const report::ReportSiteSettingRec& a = st_.ReportSiteSetting(1);
    const report::ReportSiteSettingRec& b = st_.ReportSiteSetting(2);
    const std::int16_t r = job_.MakeBothEndsTrace(w, a.PatchCodeExistsNo, b.PatchCodeExistsNo,
                                                  st_.Job.RepBothMeasRec.at(static_cast<std::size_t>(w) + 1));
    // The job reports success as -1, which the client sees as 0. The combined record is filled one
    // place above the wave, so wave 0 uses record 1.
    return r == -1 ? 0 : 1;
}

std::optional<std::int16_t> AutomationClass::GetBothEndMeasureResult(std::int16_t eventNo, BothEndResult& out) {
    if (eventNo < 0) return std::nullopt;
    if (!started_) return std::int16_t{-1};
    report::BothEndsMeasTable table;
    st_.MakeBothEndsMeasTable(0, table);
    // Filled before the row is looked up, so a client learns the number of events even from a call
    // that answers -1.
    out.EventNum = table.Count;
    // A combined trace without events beyond its start has no rows at all.
    const auto k = static_cast<std::size_t>(eventNo);
    // Rows run from 0 to Count: with Count 5, event 5 is accepted and 6 is not. With Count 0 and
    // no rows, event 0 passes the first test and is stopped by the size tests.
    if (eventNo > table.Count || k >= table.RowsAB.size() || k >= table.RowsBA.size()) return std::int16_t{-1};
    const report::BothEndsMeasRow* rows[2] = {&table.RowsAB[k], &table.RowsBA[k]};
    for (std::size_t i = 0; i < 2; ++i) {
        const report::BothEndsMeasRow& r = *rows[i];
        out.DataValid[i] = r.DataValid != 0;
        out.EventType[i] = r.TypeCode;
        out.Position[i] = r.Position;
        out.SpliceLoss[i] = r.SpliceLoss;
        out.FiberLoss[i] = r.FiberLoss;
        out.ReturenLoss[i] = r.ReturnLoss;
        out.Refrectance[i] = r.Reflectance;
        out.RLflag[i] = r.TypeCode == 2;
        report::BothEndsMeasRow totals;
        // The totals belong to the whole trace of a direction, slot 0 or 4, and so repeat for each
        // event asked for.
        st_.GetBothEndsMeasTraceTotals(i == 0 ? 0 : 4, totals);
        out.TotalLoss[i] = totals.TotalLoss;
        out.TRLFlag[i] = totals.TRLFlag != 0;
        out.TotalReturnLoss[i] = totals.TotalReturnLoss;
    }
    out.AvgSpliceLoss = k < table.AveSpliceLoss.size() ? table.AveSpliceLoss[k] : report::kNoValueD;
    return std::int16_t{0};
}

std::int16_t AutomationClass::GetFiberAcceptanceResult(FiberAcceptanceResult& out) {
    if (!started_) return 1;
    const std::int16_t s = wave_;
    out.FiberID = st_.FiberNameOf(s);
    report::ReportHeader header;
    st_.GetFiberAcceptanceReportHeader(s, header);
    out.SiteAname = header.ForwardFrom;
    out.SiteBname = header.BackwardFrom;
    out.Wavelength = header.Wavelength;
    // The row list belongs to the report state, so a row is added, read as number 1 and cleared
    // again. The clearing comes before the test of got, so a failed read leaves no row behind
    // either.
    st_.AddFiberAcceptanceRow(s);
    report::FiberAcceptanceRow row;
    const bool got = st_.GetFiberAcceptanceRow(1, row);
    st_.ClearFiberAcceptanceRows();
    if (!got) return 1;
    out.LossAvg = row.LossAvg;
    out.LossAtoB = row.LossAtoB;
    out.LossBtoA = row.LossBtoA;
    out.LossAvsDiff = row.LossAvsDiff;
    out.AvgLength = row.AvgLength;
    out.AvgLoss = row.AvgLoss;
    out.LossBiAvg = row.LossBiAvg;
    out.LossAvgAtoB = row.LossAvgAtoB;
    out.LossAvgBtoA = row.LossAvgBtoA;
    return 0;
}

std::int16_t AutomationClass::GetEventTableResult(std::array<EventTableResult, 2>& out) {
    if (!started_) return 1;
    const std::int16_t base = wave_;
    for (std::size_t i = 0; i < 2; ++i) {
        // The A to B trace is in the wave's own slot and the B to A trace four above it, giving
        // slots 0 and 4 for wave 0.
        const auto slot = static_cast<std::int16_t>(base + (i == 0 ? 0 : 4));
        EventTableResult& e = out[i];
        e.FiberID = st_.FiberNameOf(slot);
        report::ReportHeader header;
        st_.GetEventTableReportHeader(slot, header);
        e.SiteAname = header.SiteA;
        e.SiteBname = header.SiteB;
        e.Wavelength = header.Wavelength;
        report::EventTableTraceInfo info;
        st_.GetEventTableTraceInfo(slot, info);
        e.MeasDate = DateText(info.MeasDate);
        e.MeasTime = TimeText(info.MeasTime);
        e.Range = info.Range;
        e.Pulse = info.PulseWidth;
        e.SpliceThr = info.SpliceThreshold;
        e.RetLossThr = info.ReturnThreshold;
        e.FiberEndThr = info.FiberEndThreshold;
        e.SamplingStart = info.SamplingStart;
        e.SamplingEnd = info.SamplingEnd;
        e.Resolution = info.Resolution;
        e.IOR = info.IOR;
        e.AverageTime = info.AverageTime;
        e.AverageTimes = info.Averages;
        e.Backscatter = info.Backscatter;
        e.TotalLoss = info.TotalLoss;
        e.TRLFlag = info.TRLFlag != 0;
        e.TotalRLoss = info.TotalReturnLoss;
    }
    return 0;
}

std::int16_t AutomationClass::GetWaveFile(const QString& path) {
    if (!started_ || !ClientPathOk(path)) return 1;
    const QFileInfo target(path);
    if (!target.dir().exists()) return 1;
    const std::int16_t a = wave_;
    const auto b = static_cast<std::int16_t>(a + 4);
    // Must stand before the first change to the selection, since it brings the window's view back
    // when the function returns. The refusals above leave before anything has changed.
    view::ViewStateKeeper keep(ws_, true);
    ws_.SelState.WaveNoA = a;
    ws_.SelState.WaveNoB = b;
    // The picture is drawn at the view the current record gives, so the pair's record is made
    // current first.
    model::CopyWaveInfo(ws_.CurWaveRec(), ws_.WaveRec(a));
    ws_.SelState.CurWave[0] = a;
    st_.ReportFiberCount = 1;
    report::ReportFileList& list = st_.FileList(1, 1);
    if (!list.FileNames.empty() && !list.FileInfo.empty()) {
        std::int16_t slot = 0;
        st_.SetFiberName(list.FileNames[0], slot, list.FileInfo[0]);
    }
    WaveCaption lines;
    WaveNames names;
    graph_.Caption(a, lines, names);
    ws_.WaveRec(a).DispOn = 1;
    ws_.WaveRec(b).DispOn = 1;
    return graph_.Write(path, a, b, lines, names);
}

std::int16_t AutomationClass::BothEndMeasureEnd() {
    if (!started_) return 1;
    // The job gives the slots back before the unit and the window follow. Without an open sequence
    // the method has returned 1 by now, so nothing is restored twice.
    job_.ReportOutputEnd();
    ws_.Units.DistUnit = savedDistUnit_;
    model::SetUnitFormat(ws_);
    // A window the report wizard holds disabled stays so until it closes.
    if (!window_.ReportWizardOpen()) window_.SetFormEnabled(true);
    started_ = false;
    return 0;
}

}  // namespace automation
