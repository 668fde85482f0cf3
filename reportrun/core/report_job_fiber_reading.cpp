// Reading and analysing the fibres of a report: the reference fibre at the
// job start, each fibre as the runs reach it, the index of refraction, the
// re-search and the both-ends trace. Every failing step leaves the error
// code, the slot and the file for the messages and the error list.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "libs/analysis/combine.h"
#include "model/file_name_field.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "report/core/report_values.h"
#include "reportrun/core/report_job.h"

namespace reportrun {

namespace {

// The record's folder field with its final "/" and its terminating zero byte.
constexpr int kDirBytes = static_cast<int>(sizeof(model::TraceRecord::FileDir));

QString PathOf(const model::TraceRecord& rec) { return model::FilePathOf(rec); }

QString NameAt(const report::ReportFileList& list, std::int16_t f) {
    return f >= 1 && f <= list.Count && static_cast<std::size_t>(f) <= list.FileNames.size()
               ? list.FileNames[static_cast<std::size_t>(f - 1)]
               : QString();
}

}  // namespace

void ReportJob::ResetError() {
    St.Job.ReportErrorCode = 0;
    ReportErrSlot = 0;
    ReportErrFileName.clear();
    ReportErrBothFlag = false;
}

std::int16_t ReportJob::ReadTraceFile(const QString& name, model::TraceRecord& rec) {
    const QString dir = model::GetDirName(name);
    const QString file = model::GetFileName(name);
    int r = -1;
    // A path that does not fit the record's fields is refused, never cut.
    if (!file.isEmpty() && dir.toUtf8().size() < kDirBytes && model::FileNameFits(file)) {
        model::StrToByte(dir, rec.FileDir);
        model::SetFileName(rec, file);
        r = Lib->DataFileRead(rec);
    }
    if (r != 0) St.Job.ReportErrorCode = report::kErrUnreadable;
    return static_cast<std::int16_t>(r);
}

std::int16_t ReportJob::RecallSearchSettings(std::int16_t slot) {
    return static_cast<std::int16_t>(Lib->SearchRecallIni(slot));
}

std::int16_t ReportJob::MakeZeroTable(const model::TraceRecord& rec, std::int16_t slot) {
    if (rec.TORLFlag != 0) return 0;
    return static_cast<std::int16_t>(Lib->ZeroCurTable(slot));
}

std::int16_t ReportJob::ExecReSearch(std::int16_t slot) {
    const int r = Lib->ReSearchExec(slot);
    if (r != 0) {
        St.Job.ReportErrorCode = report::kErrNoFiberEnd;
        ReportErrSlot = slot;
    }
    return static_cast<std::int16_t>(r);
}

std::int16_t ReportJob::ReadReferenceSlot(std::int16_t slot, const QString& name) {
    model::TraceRecord& rec = Ws.WaveRec(slot);
    std::int16_t r = ReadTraceFile(name, rec);
    if (r != 0) {
        ReportErrSlot = slot;
        return r;
    }
    RecallSearchSettings(slot);
    MakeZeroTable(rec, slot);
    if (rec.AnalysisMode == 2) {
        rec.AnalysisMode = 1;
        rec.MarkerMode = 0;
        r = ExecReSearch(slot);
        if (r != 0) return r;
    }
    const std::int32_t kind = St.Job.ReportKind;
    const bool needsEvents = kind == report::kKindBothEnds || kind == report::kKindBothEndsSpliceSummary ||
                             kind == report::kKindSpliceSummary || kind == report::kKindBothEndsSpliceLoss;
    if (needsEvents && rec.EventCount == 0) {
        St.Job.ReportErrorCode = report::kErrNoReferenceEvent;
        ReportErrSlot = slot;
        return 1;
    }
    return 0;
}

std::int16_t ReportJob::ReadReferenceFiber() {
    ResetError();
    bool ok = true;
    for (std::int16_t w = 1; w <= ReportWaveNum && ok; ++w) {
        ReportErrFileName = St.FileList(w, 1).RefFile;
        if (ReadReferenceSlot(static_cast<std::int16_t>(w - 1), ReportErrFileName) != 0) {
            ok = false;
            break;
        }
        if (!BothWays()) continue;
        ReportErrFileName = St.FileList(w, 2).RefFile;
        if (ReadReferenceSlot(static_cast<std::int16_t>(w + 3), ReportErrFileName) != 0) {
            ok = false;
            break;
        }
        if (MakeBothEndsTrace(static_cast<std::int16_t>(w - 1), PatchCordEventNo[0], PatchCordEventNo[1],
                              St.Job.RepBothSpliceRec.at(static_cast<std::size_t>(w))) != -1) {
            ReportErrFileName = St.FileList(w, report::GetDirectionNo(ReportErrSlot)).RefFile;
            ok = false;
        }
    }
    for (int i = 0; i < model::kDisplaySlots; ++i)
        model::CopyWaveInfo(St.Job.RepWaveRec.at(static_cast<std::size_t>(i)), Ws.WaveRec(i));
    return ok ? -1 : 0;
}

std::int16_t ReportJob::ReadFilePair(std::int16_t s, const QString& nameA, const QString& nameB) {
    static const model::TraceRecord kEmpty{};
    // A recall or zero-table failure counts as an unreadable file.
    const auto fail = [this](std::int16_t r, std::int16_t slot, const QString& name) {
        if (St.Job.ReportErrorCode == 0) St.Job.ReportErrorCode = report::kErrUnreadable;
        ReportErrFileName = name;
        ReportErrSlot = slot;
        return r;
    };
    model::TraceRecord& a = Ws.WaveRec(s);
    model::CopyWaveInfo(a, kEmpty);
    std::int16_t r = ReadTraceFile(nameA, a);
    if (r != 0) return fail(r, s, nameA);
    if ((r = RecallSearchSettings(s)) != 0 || (r = MakeZeroTable(a, s)) != 0) return fail(r, s, nameA);
    if (nameB.isEmpty()) return 0;
    const auto sb = static_cast<std::int16_t>(s + 4);
    model::TraceRecord& b = Ws.WaveRec(sb);
    r = ReadTraceFile(nameB, b);
    if (r != 0) return fail(r, sb, nameB);
    if ((r = RecallSearchSettings(sb)) != 0 || (r = MakeZeroTable(b, sb)) != 0) return fail(r, sb, nameB);
    return 0;
}

void ReportJob::ApplyIorSetting(std::int16_t w) {
    const report::ReportWaveSettingRec& set = St.ReportWaveSetting(w);
    if (!set.IorOn) return;
    const std::int32_t ior = model::RoundToInt32(set.IorValue * 1000000.0);
    Ws.WaveRec(w - 1).IOR = ior;
    if (BothWays()) Ws.WaveRec(w + 3).IOR = ior;
}

std::int16_t ReportJob::ReSearchTrace(std::int16_t slot, const report::ReportWaveSettingRec& setting) {
    model::TraceRecord& rec = Ws.WaveRec(slot);
    ReportErrFileName = PathOf(rec);
    if (setting.ReSearch) {
        rec.SpliceThreshold = model::RoundToInt32(setting.ReSearchSpliceLoss * 1000.0);
        rec.ReflThreshold = model::RoundToInt32(setting.ReSearchReturnLoss * 1000.0);
        // Formed in 32 bits: thresholds above 32 dB stay exact.
        rec.EndThreshold = static_cast<std::int32_t>(setting.ReSearchFiberEnd) * 1000;
        rec.AnalysisMode = 1;
        rec.MarkerMode = 0;
        rec.FixedEvents = 0;
        return ExecReSearch(slot);
    }
    if (setting.UseReference) {
        const model::TraceRecord& ref = St.Job.RepWaveRec.at(static_cast<std::size_t>(slot));
        // Event count, fibre end, total loss, TORL flag and total return loss.
        constexpr std::size_t kHead = offsetof(model::TraceRecord, Events) - offsetof(model::TraceRecord, EventCount);
        std::memcpy(&rec.EventCount, &ref.EventCount, kHead);
        const int n = std::clamp<int>(rec.EventCount, 0, model::kMaxEvents);
        rec.EventCount = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) rec.Events[i] = ref.Events[i];
        rec.AnalysisMode = 1;
        rec.MarkerMode = 0;
        rec.FixedEvents = 1;
        return ExecReSearch(slot);
    }
    if (rec.AnalysisMode == 2) {
        rec.AnalysisMode = 1;
        rec.MarkerMode = 0;
        return ExecReSearch(slot);
    }
    if (rec.MarkerMode != 0) {
        rec.AnalysisMode = 1;
        rec.MarkerMode = 0;
    }
    return 0;
}

std::int16_t ReportJob::ReSearchWave(std::int16_t w) {
    const report::ReportWaveSettingRec& set = St.ReportWaveSetting(w);
    std::int16_t r = ReSearchTrace(static_cast<std::int16_t>(w - 1), set);
    if (BothWays() && r == 0) r = ReSearchTrace(static_cast<std::int16_t>(w + 3), set);
    return r;
}

bool ReportJob::ReadWave(std::int16_t w, std::int16_t f) {
    report::ReportFileList& listA = St.FileList(w, 1);
    const QString nameA = NameAt(listA, f);
    std::int16_t slotA = static_cast<std::int16_t>(w - 1);
    if (f >= 1 && f <= listA.Count) {
        report::ReportFileInfo& info = listA.FileInfo.at(static_cast<std::size_t>(f - 1));
        info.ErrorFlag = 0;
        St.SetFiberName(nameA, slotA, info);
    }
    QString nameB;
    if (BothWays()) {
        report::ReportFileList& listB = St.FileList(w, 2);
        nameB = NameAt(listB, f);
        std::int16_t slotB = static_cast<std::int16_t>(w + 3);
        if (f >= 1 && f <= listB.Count) {
            report::ReportFileInfo& info = listB.FileInfo.at(static_cast<std::size_t>(f - 1));
            info.ErrorFlag = 0;
            St.SetFiberName(nameB, slotB, info);
        }
    }
    if (ReadFilePair(static_cast<std::int16_t>(w - 1), nameA, nameB) != 0) return false;
    ApplyIorSetting(w);
    return ReSearchWave(w) == 0;
}

std::int16_t ReportJob::ReadFiberFiles(std::int16_t f) {
    ResetError();
    for (std::int16_t w = 1; w <= ReportWaveNum; ++w)
        if (!ReadWave(w, f)) return 0;
    return -1;
}

std::int16_t ReportJob::ReadFiberFile(std::int16_t w, std::int16_t f) {
    ResetError();
    return ReadWave(w, f) ? -1 : 0;
}

std::int16_t ReportJob::MakeBothEndsTrace(std::int16_t a, std::int16_t patchA, std::int16_t patchB,
                                          model::TraceRecord& out) {
    Ws.SelState.WaveNoA = a;
    Ws.SelState.WaveNoB = static_cast<std::int16_t>(a + 4);
    ReportErrBothFlag = false;
    const auto b = static_cast<std::int16_t>(a + 4);

    std::int16_t n = patchA;
    bool ok = St.SetPatchCordEnd(Ws.WaveRec(a), n) == -1;
    if (ok && patchA > 0) Lib->ZeroCurTable(a);
    ReportErrSlot = a;
    if (ok) {
        n = patchB;
        ok = St.SetPatchCordEnd(Ws.WaveRec(b), n) == -1;
        if (ok && patchB > 0) Lib->ZeroCurTable(b);
        ReportErrSlot = b;
    }
    if (!ok) {
        ReportErrFileName = PathOf(Ws.WaveRec(ReportErrSlot));
        return 0;
    }

    model::TraceRecord& both = Ws.BothWaveRec();
    model::CopyWaveInfo(both, Ws.WaveRec(a));
    both.FileKind = 1;
    // Failures of the combination name the A->B file.
    const auto failBoth = [&](std::int16_t code) {
        St.Job.ReportErrorCode = code;
        ReportErrBothFlag = true;
        ReportErrSlot = a;
        ReportErrFileName = PathOf(Ws.WaveRec(a));
        return std::int16_t{0};
    };
    both.EndPos = model::GetFiberEndA(Ws);
    if (both.EndPos == -2) return failBoth(report::kErrNoFiberEnd);
    both.FiberEndPos = both.EndPos;
    switch (Lib->AutoBothExe(a, b, model::kSlotBoth)) {
    case analysis::kBothOk: model::CopyWaveInfo(out, both); return -1;
    case analysis::kBothNoMemory:
        St.Job.ReportErrorCode = report::kErrMemory;
        ReportErrSlot = a;
        ReportErrFileName = PathOf(Ws.WaveRec(a));
        return 0;
    case analysis::kBothWrongPair: return failBoth(report::kErrBothEndsTable);
    case analysis::kBothNoFiberEnd: return failBoth(report::kErrNoFiberEnd);
    default:
        ReportErrSlot = a;
        ReportErrFileName = PathOf(Ws.WaveRec(a));
        return 0;
    }
}

}  // namespace reportrun
