/*
 * Works out what the wizard's first two pages do to the file lists and options kept in
 * ReportState. The set-up half compares stored with chosen options, empties or merges lists, then
 * stores the options; its question has to be put before that, while the old options still stand.
 * FileSelection edits the same lists, addressed by wavelength 1 to 3 and direction 1 or 2. A
 * list's wavelength comes from the header of its reference file, which decides where added files
 * go and what the tab is called.
 */
#include "report/core/wizard_rules.h"

#include <algorithm>

#include "mainwindow/core/result_texts.h"
#include "model/units.h"
#include "platform/strings.h"
#include "report/core/report_state.h"

namespace report {

// ---- Operation set-up page ----

int NumWaveAfterDirectionClick(int direction, int numWave) { return direction == 1 && numWave == 0 ? 1 : numWave; }

int DirectionAfterNumWaveClick(int numWave, int direction) { return numWave == 0 && direction != 0 ? 0 : direction; }

bool SetupAsksLeaveAny(const ReportState& st, const SetupChoice& choice) {
    if (st.ReportOutputParam.NumOfWave != 0 || choice.NumOfWave == 0) return false;
    return st.FileLists(1, 1).Count != 0 || st.FileLists(1, 2).Count != 0;
}

namespace {

void ClearBoth(ReportState& st, int w) {
    ClearReportFileList(st.FileLists(w, 1));
    ClearReportFileList(st.FileLists(w, 2));
    st.MarkSetupListChange();
}

}  // namespace

// An empty text can mean two things, which known tells apart: id 0 is valid and stands for no
// item, while an id outside 0 to 7 is not valid. known may be null.
QString ItemTextFor(const ReportFileInfo& info, int id, bool* known) {
    if (known) *known = id >= 0 && id <= 7;
    switch (id) {
    case 1: return info.FileNameNo;
    case 2: return info.FiberIDNo;
    case 3: return info.CableIDNo;
    case 4: return info.TitleNo;
    case 5: return info.FiberID;
    case 6: return info.CableID;
    case 7: return info.Title;
    default: return QString();
    }
}

// The branches need the stored count, so the options are written after them. Raising the count
// from 1 or 2 matches no branch and leaves the lists alone; going from 2 to 1 empties wavelength 2
// and keeps whatever is in 3.
void ApplySetupChoice(ReportState& st, const SetupChoice& choice) {
    ReportOutputParamVars& p = st.ReportOutputParam;
    const int stored = p.NumOfWave;
    if (stored == 0 && choice.NumOfWave != 0) {
        if (st.FileLists(1, 1).Count != 0 || st.FileLists(1, 2).Count != 0) ClearBoth(st, 1);
    } else if (stored >= 1 && stored <= 3 && choice.NumOfWave == 0) {
        st.MergeWaveFileLists(1, static_cast<std::int16_t>(stored));
        if (choice.Direction == 1) st.MergeWaveFileLists(2, static_cast<std::int16_t>(stored));
        st.MarkSetupListChange();
    } else if (stored == 3 && choice.NumOfWave == 1) {
        ClearBoth(st, 2);
        ClearBoth(st, 3);
    } else if (stored == 3 && choice.NumOfWave == 2) {
        ClearBoth(st, 3);
    } else if (stored == 2 && choice.NumOfWave == 1) {
        ClearBoth(st, 2);
    }
    // p.Direction still holds the stored value here. B->A is emptied for all three wavelengths,
    // including those beyond the count.
    if (p.Direction == 1 && choice.Direction == 0) {
        for (int w = 1; w <= 3; ++w) ClearReportFileList(st.FileLists(w, 2));
        st.MarkSetupListChange();
    }
    if (choice.Direction >= 0) p.Direction = choice.Direction;
    if (choice.NumOfWave >= 0) p.NumOfWave = choice.NumOfWave;
    if (choice.ItemUsedId >= 0) p.ItemUsedId = choice.ItemUsedId;

    // ItemName is a copy of the chosen text, so it is redone once ItemUsedId is set, also in lists
    // the current count does not use. An unknown id leaves the old names.
    for (int w = 1; w <= 3; ++w) {
        for (int d = 1; d <= 2; ++d) {
            ReportFileList& list = st.FileLists(w, d);
            for (int i = 0; i < list.Count; ++i) {
                ReportFileInfo& info = list.FileInfo[static_cast<std::size_t>(i)];
                bool known = false;
                const QString text = ItemTextFor(info, p.ItemUsedId, &known);
                if (known) info.ItemName = text;
            }
        }
    }
}

// ---- File selection page: list view texts ----

ListColumns ListColumnsFor(int itemUsedId) {
    ListColumns c;
    if (itemUsedId < 0 || itemUsedId > 7) return c;
    c.Valid = true;
    if (itemUsedId == 0) {
        c.Text = {6440, 6441, 0, 6449};
        c.Width = {180, 135, 0, 50};
    } else {
        c.Text = {6440, 6441, 6420 + itemUsedId, 6449};
        c.Width = {100, 115, 100, 50};
    }
    return c;
}

QString ListDateText(const QDateTime& when, int dateFormat, int langOffset) {
    const QDate d = when.date();
    // Offsets 0 and 20000 get a month name and others two digits, so 8 April 2002 in format 2 is
    // 2002-Apr-08 or 2002-04-08.
    const bool english = langOffset == 20000 || langOffset == 0;
    const QString month =
        english ? mainwindow::MonthName(d.month()) : QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    const QString time = when.time().toString(QStringLiteral("HH:mm"));
    QString date;
    switch (dateFormat) {
    case 1: date = month + QLatin1Char('-') + day + QLatin1Char('-') + year; break;
    case 2: date = year + QLatin1Char('-') + month + QLatin1Char('-') + day; break;
    default: date = day + QLatin1Char('-') + month + QLatin1Char('-') + year; break;
    }
    return date + QLatin1Char(' ') + time;
}

QString FileStatusText(int langOffset, const model::UnitFormatState& units, const ReportFileInfo& info) {
    const double range = model::PosToDistParam(units, 0, info.IOR, 0, info.AcqRange);
    return platform::LoadResString(langOffset + 6450) + QString::number(info.Wavelength) + QStringLiteral("nm ") +
           platform::LoadResString(langOffset + 6451) + model::FormatValue(range, units.DistFormat) + units.UnitText +
           QLatin1Char(' ') + platform::LoadResString(langOffset + 6452) + QString::number(info.PulseWidth) +
           QStringLiteral("ns");
}

// ---- File selection page: the lists ----

bool FileSelection::BothEnds() const { return st_.ReportOutputParam.Direction == 1; }

int FileSelection::WaveCount() const {
    const int n = st_.ReportOutputParam.NumOfWave;
    // Any (0) and one wavelength both work on wavelength 1 alone. Other values fall back to 1 as
    // well, which keeps the loops within the lists.
    return n == 2 || n == 3 ? n : 1;
}

ReportFileList& FileSelection::List(int w, int d) { return st_.FileLists(w, d); }
int FileSelection::Count(int w, int d) { return std::max<int>(List(w, d).Count, 0); }

bool FileSelection::ReadInfo(const QString& path, ReportFileInfo& info) {
    return !path.isEmpty() && st_.GetReportFileInfo(path, info) != 0;
}

// The B->A reference steps in when the A->B name is empty, not when that file cannot be read; an
// unreadable A->B reference makes the call fail.
bool FileSelection::GetRefFiberInfo(int w, ReportFileInfo& info) {
    QString ref = List(w, 1).RefFile;
    if (ref.isEmpty() && BothEnds()) ref = List(w, 2).RefFile;
    return ReadInfo(ref, info);
}

// A reference counts if its header can be read. A list whose reference file is gone is therefore
// free to FindFreeWave, whatever files it holds.
bool FileSelection::HasRef(int w) {
    ReportFileInfo info;
    return GetRefFiberInfo(w, info);
}

int FileSelection::CompareRefWavelength(int w, int wavelength) {
    ReportFileInfo info;
    if (!GetRefFiberInfo(w, info)) return 3;
    return info.Wavelength == wavelength ? 1 : 2;
}

int FileSelection::FindRefWavelength(int wavelength) {
    for (int w = 1; w <= WaveCount(); ++w)
        if (CompareRefWavelength(w, wavelength) == 1) return w;
    return -1;
}

int FileSelection::FindFreeWave() {
    for (int w = 1; w <= WaveCount(); ++w)
        if (!HasRef(w)) return w;
    return -1;
}

// Paths are compared as exact text, so two spellings of one file count as two files.
bool FileSelection::IsFileNotInList(int w, int d, const QString& path) {
    const ReportFileList& list = List(w, d);
    for (int i = 0; i < list.Count; ++i)
        if (list.FileNames[static_cast<std::size_t>(i)] == path) return false;
    return true;
}

bool FileSelection::CanAddFile(int w, const QString& path) {
    ReportFileInfo info;
    if (!ReadInfo(path, info)) return false;
    return IsFileNotInList(w, 1, path) && (!BothEnds() || IsFileNotInList(w, 2, path));
}

bool FileSelection::IsOtherRefFiber(int w, int d, const QString& path) {
    for (int k = 1; k <= WaveCount(); ++k)
        for (int e = 1; e <= DirectionCount(); ++e)
            if ((k != w || e != d) && List(k, e).RefFile == path) return true;
    return false;
}

bool FileSelection::IsInShownLists(const QString& path) {
    return !IsFileNotInList(TargetWave, 1, path) || (BothEnds() && !IsFileNotInList(TargetWave, 2, path));
}

QString FileSelection::TabCaption(int w, int langOffset) {
    ReportFileInfo info;
    if (GetRefFiberInfo(w, info)) return QString::number(info.Wavelength) + QStringLiteral("nm");
    return platform::LoadResString(langOffset + 6431) + QLatin1Char(' ') + QString::number(w);
}

// Looks at reference names alone. A list emptied file by file keeps its reference and passes here;
// CheckSelectFileCount is what compares the counts.
bool FileSelection::NextEnabled() {
    for (int w = 1; w <= WaveCount(); ++w) {
        if (List(w, 1).RefFile.isEmpty()) return false;
        if (BothEnds() && List(w, 2).RefFile.isEmpty()) return false;
    }
    return true;
}

// Slots 0 to 4 are A->B rows and 5 upwards B->A rows; SlotTop holds the 1-based position of the
// top row. With SlotTop[1] = 3, slot 7 is row 2 and position 5, or 0 if the list has fewer than 5
// files.
void FileSelection::GetSlotPosition(int slot, int& d, int& pos) {
    d = slot >= 5 ? 2 : 1;
    const int row = slot >= 5 ? slot - 5 : slot;
    pos = SlotTop[static_cast<std::size_t>(d - 1)] + row;
    if (pos > Count(TargetWave, d)) pos = 0;
}

int FileSelection::GetSelectedDirection() const {
    if (SelectedSlot < 0) return -1;
    return SelectedSlot >= 5 ? 2 : 1;
}

void FileSelection::SelectSlot(int slot) {
    SelectedSlot = slot;
    if (slot < 0) {
        SelectedPos = 0;
        return;
    }
    int d = 1;
    GetSlotPosition(slot, d, SelectedPos);
}

int FileSelection::AskOr(int message, int fallback) { return Questions ? Questions->Ask(message) : fallback; }

// Works in two passes: the first compares wavelengths and asks 8143 at most once for the whole
// batch, before a list is touched; the second inserts. p moves past each file put in the shown
// list.
void FileSelection::AddSelectFiles(int d, int& p, const QStringList& paths, bool replace) {
    const int numWave = st_.ReportOutputParam.NumOfWave;
    bool moveOther = false;
    if (numWave != 0) {
        bool mismatch = false;
        ReportFileInfo ref;
        const bool hasRef = GetRefFiberInfo(TargetWave, ref);
        bool otherMatch = false;
        int first = -1;
        for (const QString& path : paths) {
            ReportFileInfo info;
            if (!CanAddFile(TargetWave, path) || !ReadInfo(path, info)) continue;
            if (hasRef) {
                if (info.Wavelength != ref.Wavelength) mismatch = true;
            } else {
                // Without a reference the first usable file sets the measure: 1310 followed by
                // 1550 is a mismatch. So is a wavelength that already belongs to another list.
                const int k = FindRefWavelength(info.Wavelength);
                if (k != -1 && k != TargetWave) otherMatch = true;
                if (first < 0) first = info.Wavelength;
                if (info.Wavelength != first) mismatch = true;
            }
        }
        if (!hasRef && otherMatch) mismatch = true;
        // One wavelength leaves nothing to choose, so 8143 is skipped; moveOther is still set so
        // that the second pass reaches 8154 for files that do not fit.
        if (mismatch) moveOther = numWave == 1 || AskOr(8143, platform::MsgYes) == platform::MsgYes;
    }

    int inserted = 0;
    for (const QString& path : paths) {
        ReportFileInfo info;
        if (!ReadInfo(path, info)) continue;
        int target = TargetWave;
        int position = p;
        if (numWave != 0) {
            // Looked up anew for each file because an insertion can give the shown list its
            // reference: once a 1310 file has become it, a 1550 file after it no longer belongs.
            const int k = FindRefWavelength(info.Wavelength);
            if (k == TargetWave || (k == -1 && !HasRef(TargetWave))) {
                // the shown wavelength
            } else if (moveOther) {
                target = k != -1 ? k : FindFreeWave();
                if (target == -1) {
                    // Cancel ends the loop but undoes nothing, and the replacing below still runs
                    // for the files already in.
                    if (AskOr(numWave == 1 ? 8154 : 8144, platform::MsgOK) == platform::MsgCancel) break;
                    continue;
                }
                position = Count(target, d) + 1;
            } else {
                continue;
            }
        }
        // Checked while the list has no reference, since its first file would become one and a
        // reference may serve a single list.
        if (List(target, d).RefFile.isEmpty() && IsOtherRefFiber(target, d, path)) {
            if (AskOr(8153, platform::MsgOK) == platform::MsgCancel) break;
            continue;
        }
        if (!CanAddFile(target, path)) continue;
        ReportFileList& list = List(target, d);
        std::int16_t at = static_cast<std::int16_t>(position);
        at = InsertReportFile(list, at);
        list.FileInfo[static_cast<std::size_t>(at - 1)] = info;
        list.FileNames[static_cast<std::size_t>(at - 1)] = path;
        if (list.Count == 1 && list.RefFile.isEmpty()) SetRefFiber(target, d, path);
        if (target == TargetWave) {
            ++inserted;
            p = at + 1;
        }
    }

    if (replace) {
        ReportFileList& list = List(TargetWave, d);
        // p stays put while later files close up, so this removes as many files after the new ones
        // as went in, or fewer at the list's end. Files sent to another wavelength do not count.
        for (int i = 0; i < inserted && p <= list.Count; ++i) {
            std::int16_t at = static_cast<std::int16_t>(p);
            DeleteReportFile(list, at);
        }
    }
}

bool FileSelection::SetRefFiber(int w, int d, const QString& path) {
    if (st_.ReportOutputParam.NumOfWave == 0) {
        List(w, d).RefFile = path;
        return true;
    }
    // A file whose header cannot be read has no wavelength to check: it is
    // not taken as a reference.
    ReportFileInfo info;
    if (!ReadInfo(path, info)) return false;
    const int k = FindRefWavelength(info.Wavelength);
    // Accepted when the wavelength is already this list's, or belongs to no list and this one has
    // no readable reference. A wavelength set at 1310 thus refuses 1550, for either direction.
    if (!(k == w || (k == -1 && !HasRef(w)))) {
        AskOr(8155, platform::MsgOK);
        return false;
    }
    if (IsOtherRefFiber(w, d, path)) {
        AskOr(8153, platform::MsgOK);
        return false;
    }
    List(w, d).RefFile = path;
    return true;
}

// Position 0 means the slot shows no file. RefFile stays, even when the deleted entry is the
// reference file.
bool FileSelection::DeleteSelected() {
    if (SelectedSlot < 0 || SelectedPos == 0) return false;
    std::int16_t at = static_cast<std::int16_t>(SelectedPos);
    DeleteReportFile(List(TargetWave, GetSelectedDirection()), at);
    return true;
}

void FileSelection::DeleteAll() {
    ClearReportFileList(List(TargetWave, 1));
    ClearReportFileList(List(TargetWave, 2));
}

// The lists in use are measured against (1,1). Equal and not empty passes, all empty gives 8152,
// and otherwise 8145 names the longest list.
FileSelection::CountCheck FileSelection::CheckSelectFileCount() {
    CountCheck r;
    const int c = Count(1, 1);
    bool equal = true;
    int longW = 1, longD = 1, longN = c;
    for (int w = 1; w <= WaveCount(); ++w) {
        for (int d = 1; d <= DirectionCount(); ++d) {
            if (w == 1 && d == 1) continue;
            const int n = Count(w, d);
            if (n != c) equal = false;
            if (n > longN) {
                longW = w;
                longD = d;
                longN = n;
            }
        }
    }
    if (equal && c > 0) {
        r.Ok = true;
        return r;
    }
    if (equal) {
        r.Message = 8152;
        r.Wave = 1;
        return r;
    }
    r.Message = 8145;
    r.Wave = longW;
    r.Direction = longD;
    r.Length = longN;
    return r;
}

int FileSelection::ScrollMax() {
    // The longer list sets the range so that both can reach their end: 10 and 7 files give 6, and
    // a top position of 6 fills five rows with 6 to 10.
    const int n = std::max(Count(TargetWave, 1), Count(TargetWave, 2));
    return n > 4 ? n - 4 : 0;
}

}  // namespace report
