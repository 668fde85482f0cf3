// File > Save and Save As: the current trace, its multi-wavelength group or
// its dispersion set written through the file library. A single trace is
// written from the work slot 203, so the current trace keeps its name; a
// group is written from the slots themselves after the working copy went
// back to its slot. Every write asks again on a write-protected medium. A
// folder or name chosen for writing is refused when the record's fields
// cannot hold it.
#include <QFileInfo>
#include <QMainWindow>
#include <QGuiApplication>
#include <QStringList>
#include <cstring>
#include <vector>

#include "model/file_identity.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "ui/file_messages.h"
#include "ui/window_look.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "mainwindow/core/trace_file_rules.h"
#include "mainwindow/window_context.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/trace_saving.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"
#include "platform/widgets/wait_cursor.h"

namespace mainwindow {

namespace {

using platform::WaitCursor;

// Brings the working copy of the current trace into the record a writer reads, then writes it with
// a retry. Menu_Save only asks its question and hands over to SaveCurrentData; Menu_Saveas first
// gets folder, names and type from a dialog and then does its own writing. Both branch into a
// dispersion set, a group or a single trace. The group and dispersion writers are given no path,
// so for Save As the chosen folder and names stand in the slots' records during the write and are
// taken out again afterwards.
constexpr int kMaxGroupMembers = 4;

// The loaded slots 0..7 of a group, in slot order (at most `limit`).
std::vector<int> GroupMembers(const model::Workspace& ws, std::int16_t group, int limit) {
    // Group 0 is not excluded here: it would gather the loaded traces that belong to no group, so
    // the paths that write a group test for it first. With slots 1, 3 and 4 loaded in group 2, a
    // limit of 2 gives 1 and 3.
    std::vector<int> members;
    for (int i = 0; i < model::kDisplaySlots && static_cast<int>(members.size()) < limit; ++i) {
        const model::MeasStateEntry& m = ws.MeasState[static_cast<std::size_t>(i)];
        if (m.Loaded == -1 && m.Group == group) members.push_back(i);
    }
    return members;
}

// The result is only text for messages; the writers get their slots through flags, not through
// these names.
QString JoinedNames(const model::Workspace& ws, const std::vector<int>& list) {
    QStringList names;
    for (int s : list) names << model::FileNameOf(ws.WaveRec(s));
    return names.join(QLatin1Char(','));
}

// Folder and name are joined by plain concatenation later, so the folder has to end in exactly one
// added slash: "C:/data" becomes "C:/data/", and "C:/data/" stays as it is.
QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

// The multi-fibre set is saved without the question. A folder removed since
// the trace was opened is told before it: there is nothing to overwrite.
void TraceSaving::Menu_Save() {
    if (ctx_.Ws.SelState.DispMode[0] != model::ModeMultiFiber) {
        const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
        const QString folder = model::ByteToStr(cur.FileDir);
        // A record with an empty folder passes this test and goes on to the question; only a
        // folder that is named but no longer there stops the save.
        if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
            Modal(ctx_, [&] {
                ui::FileErrorMsg(tracefile::kErrNoDir, model::FileNameOf(cur), ctx_.Ws.LangOffset);
                return 0;
            });
            return;
        }
        QString question = platform::LoadResString(ctx_.Ws.LangOffset + 8008);
        // The changed files are collected before the question is shown, so their names can stand
        // in front of the usual text in the same box, and one OK answers for both.
        const QString changed = ChangedFileNames();
        if (!changed.isEmpty())
            question = platform::LoadResString(ctx_.Ws.LangOffset + 9551) + QStringLiteral("\r\n\r\n   ") + changed +
                       QStringLiteral("\r\n\r\n") + question;
        const int answer = Modal(ctx_, [&] {
            return platform::MsgBox(question, platform::MsgButtons::OKCancel, platform::MsgIcon::Question, QString(),
                                    &ctx_.Window);
        });
        if (answer != platform::MsgOK) return;
    }
    SaveCurrentData();
}

// The names of the files the save writes over that no longer hold what their
// traces were read from or last saved to, the current trace's and its group
// members', each file once and joined by commas; empty when none.
QString TraceSaving::ChangedFileNames() const {
    const model::Workspace& ws = ctx_.Ws;
    QStringList paths, names;
    const auto note = [&](const model::TraceRecord& rec) {
        const QString path = model::FilePathOf(rec);
        // A path is noted once even when several records share it. The comparison is by full path,
        // so equal file names in two folders are both listed.
        if (paths.contains(path) || !model::FileChangedOnDisk(rec)) return;
        paths << path;
        names << model::FileNameOf(rec);
    };
    // The current trace is judged by its working copy, which is why its own slot is skipped among
    // the group members below.
    note(ws.CurWaveRec());
    const int cur = ws.SelState.CurWave[0];
    // The slot test comes first because CurWave[0] can hold a number that is no slot. For a
    // dispersion set only the current trace's file is looked at, not those of the group members.
    if (model::IsDisplaySlot(cur) && ws.CurWaveRec().FileKind != kSaveKindDispersion) {
        const std::int16_t group = ws.CurMeasState().Group;
        if (group != 0)
            for (int s : GroupMembers(ws, group, model::kDisplaySlots))
                if (s != cur) note(ws.WaveRec(s));
    }
    return names.join(QLatin1Char(','));
}

int TraceSaving::SaveCurrentData() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    const int LangOffset = ctx_.Ws.LangOffset;
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        // The set goes to the folder named by fibre record 0, so without any fibre there is no
        // folder to take and nothing is started.
        if (ctx_.Ws.FiberCount() > 0)
            ctx_.Links.FileSets->SaveFiberSet(model::ByteToStr(ctx_.Ws.FiberWaveRec(0).FileDir));
        return 0;
    }

    // While a report job runs CurWave(0) holds 1000: no slot to store back
    // into, so only the working copy is written.
    const int cur = sel.CurWave[0];
    const bool inSlot = model::IsDisplaySlot(cur);
    const model::MeasStateEntry& state = ctx_.Ws.CurMeasState();
    if (inSlot && ctx_.Ws.CurWaveRec().FileKind == kSaveKindDispersion) {
        // The store has to come before the two fields of slot 0 are set: when the current trace is
        // slot 0 itself, storing the working copy afterwards would overwrite them.
        model::StoreCurrentTrace(ctx_.Ws, cur);
        ctx_.Ws.WaveRec(0).CDMarker = ctx_.Links.Dispersion->CDMarkerWave();
        ctx_.Ws.WaveRec(0).CDCurSlot = static_cast<std::uint8_t>(cur);
        const QString names = JoinedNames(ctx_.Ws, GroupMembers(ctx_.Ws, state.Group, model::kDisplaySlots));
        return ui::WriteWithRetry([this] { return ctx_.Links.Dispersion->DataFileWriteCDM(); }, names, LangOffset);
    }
    if (inSlot && state.Group != 0) {
        model::StoreCurrentTrace(ctx_.Ws, cur);
        // One byte per display slot tells the writer which slots belong to the file set: members 0
        // and 2 give 1, 0, 1, 0, 0, 0, 0, 0. Here all loaded members are written, without the
        // limit of four that Save As has, and a group with a single loaded member takes this way
        // too.
        std::uint8_t flags[8] = {};
        const std::vector<int> members = GroupMembers(ctx_.Ws, state.Group, model::kDisplaySlots);
        for (int s : members) {
            flags[s] = 1;
            model::TraceRecord& rec = ctx_.Ws.WaveRec(s);
            rec.SavedAnalysis =
                SavedAnalysisFor(ctx_.Ws.MeasState[static_cast<std::size_t>(s)].Mode, rec.SavedAnalysis);
        }
        const std::int16_t kind = ctx_.Ws.CurWaveRec().FileKind;
        const int written = ui::WriteWithRetry([&] { return tracefile::DataFileWriteM(kind, 1, flags); },
                                               JoinedNames(ctx_.Ws, members), LangOffset);
        // The write worked on the slot's record, so the working copy takes the written identity
        // from there. Otherwise the next ChangedFileNames, which looks at the working copy, would
        // compare the file with the state before this save.
        model::TakeWrittenIdentity(ctx_.Ws.CurWaveRec(), ctx_.Ws.WaveRec(cur));
        return written;
    }
    // Record, data and search work are copied together, destination first, so that the work slot
    // is a complete trace. The SavedAnalysis set below then changes only this copy and not the
    // trace on screen.
    model::CopyWaveInfo(ctx_.Ws.WorkWaveRec(), ctx_.Ws.CurWaveRec());
    model::CopyWaveData(ctx_.Ws.Work(), ctx_.Ws.Cur());
    model::CopySearchWork(model::kSlotWork, model::kSlotCur);
    WaitCursor wait;
    model::TraceRecord& work = ctx_.Ws.WorkWaveRec();
    work.SavedAnalysis = SavedAnalysisFor(state.Mode, work.SavedAnalysis);
    const int written = ui::WriteWithRetry([&] { return tracefile::DataFileWrite(work, work.FileKind); },
                                           model::FileNameOf(work), LangOffset);
    TakeWorkIdentity(cur);
    return written;
}

// The current trace, and its slot, name the file the working copy was just
// written to: they hold what is now on disk.
void TraceSaving::TakeWorkIdentity(int cur) {
    model::TakeWrittenIdentity(ctx_.Ws.CurWaveRec(), ctx_.Ws.WorkWaveRec());
    // While a report job runs, cur is 1000 and there is no slot record to update.
    if (model::IsDisplaySlot(cur)) model::TakeWrittenIdentity(ctx_.Ws.WaveRec(cur), ctx_.Ws.WorkWaveRec());
}

// Anything but a cancelled dialog counts as done, so the caller learns that the user went on, not
// how the writing ended.
bool TraceSaving::Menu_SaveasMulti() {
    return RunDialog(ctx_, [this] { return ctx_.Links.FileSets->ShowSaveAs100(); }) != model::DlgCancelled;
}

// Returns true only when the dialog was accepted, the lengths fitted and the write returned 0; for
// the text type it is enough that the text dialog was not cancelled. The slots' folders and names
// are changed at most for the time of the write.
bool TraceSaving::Menu_Saveas() {
    if (ctx_.Ws.SelState.DispMode[0] == model::ModeMultiFiber) return Menu_SaveasMulti();
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    const int LangOffset = ctx_.Ws.LangOffset;
    const int cur = sel.CurWave[0];
    const model::TraceRecord& curRec = ctx_.Ws.CurWaveRec();
    const bool dispersionSet = curRec.FileKind == 10 || curRec.FileKind == 12;

    // A group: the loaded traces of the current one's group, at most four.
    std::vector<int> members;
    // The slot test guards the array access: with cur at 1000 the index would lie far outside
    // MeasState, so the group is taken as 0 and the trace is saved alone.
    const std::int16_t group = model::IsDisplaySlot(cur) ? ctx_.Ws.MeasState[static_cast<std::size_t>(cur)].Group : 0;
    if (sel.DispMode[0] == model::ModeNormal && group != 0 && !dispersionSet)
        members = GroupMembers(ctx_.Ws, group, kMaxGroupMembers);
    // A group is offered as a set only from two loaded members on. A group with one loaded trace
    // gives count 1 and is saved like a trace without a group, from the working copy.
    const int count = members.size() >= 2 ? static_cast<int>(members.size()) : 1;

    const SaveTypeOffer offer = SaveTypesFor(sel.DispMode[0], sel.CurWave[1], curRec.FileKind);
    tracedialogs::WavelengthList wavelengths{};
    tracedialogs::FolderTable folders{};
    tracedialogs::NameTable names{};
    // Only the first row of the folder table is filled and read back, since all files of one Save
    // As go to the same folder.
    std::memcpy(folders[0].data(), curRec.FileDir, sizeof curRec.FileDir);
    if (count > 1) {
        for (int k = 0; k < count; ++k) {
            const model::TraceRecord& rec = ctx_.Ws.WaveRec(members[static_cast<std::size_t>(k)]);
            wavelengths[static_cast<std::size_t>(k)] = rec.Wavelength;
            model::StrToByte2(model::FileNameOf(rec), names[static_cast<std::size_t>(k)].data(),
                              tracedialogs::kNameRow);
        }
    } else if (dispersionSet) {
        const QString name = model::FileNameOf(curRec);
        // The last three characters are taken as the extension and replaced: "LINE07.SOR" is
        // proposed as "LINE07.CDM".
        model::StrToByte2(name.left(name.size() - 3) + QStringLiteral("CDM"), names[0].data(), tracedialogs::kNameRow);
    } else {
        model::StrToByte2(model::FileNameOf(curRec), names[0].data(), tracedialogs::kNameRow);
    }
    std::int32_t saveType = offer.Preselected;
    QString lastFolder;
    const int answer = Modal(ctx_, [&] {
        return tracedialogs::GetSaveFileName5183(
            count, wavelengths, folders, names, saveType, offer.Offered, model::ByteToStr(curRec.FileDir), lastFolder,
            {&ctx_.Window, LangOffset == platform::kLangJapanese, &ctx_.Look.DlgFont});
    });
    if (answer != tracedialogs::kDialogOK) return false;

    WaitCursor wait;
    const std::int16_t saveKind = SaveKindOf(saveType);
    // The row is a fixed-size buffer, so it is cut at its first null before the slash is added; a
    // slash put behind the null would be lost.
    const QString folder =
        WithSeparator(model::CutNull(model::ByteToStr2(folders[0].data(), tracedialogs::kFolderRow)));
    auto nameAt = [&](int k) {
        return model::ByteToStr2(names[static_cast<std::size_t>(k)].data(), tracedialogs::kNameRow);
    };
    int result = 0;

    if (count == 1) {
        const QString name = nameAt(0);
        if (saveKind == kSaveKindText) {
            // CheckPathLength returns at once for kSaveKindText, so 0 is passed to make it test at
            // all. Its result is dropped: the user sees the message and the text export goes on.
            CheckPathLength(folder, name, 0);  // only the warning
        } else if (CheckPathLength(folder, name, saveKind) != 0) {
            return false;
        }
        if (saveKind == kSaveKindDispersion) {
            model::StoreCurrentTrace(ctx_.Ws, cur);
            model::TraceRecord& first = ctx_.Ws.WaveRec(0);
            first.CDMarker = ctx_.Links.Dispersion->CDMarkerWave();
            first.CDCurSlot = static_cast<std::uint8_t>(cur);
            // Slot 0 lends its record to the write: its own folder and name are kept here,
            // replaced by the chosen ones, and put back after the write whatever its result, so
            // the trace in slot 0 still names its own file.
            char dir[sizeof first.FileDir];
            std::memcpy(dir, first.FileDir, sizeof dir);
            const QString file = model::FileNameOf(first);
            model::StrToByte(folder, first.FileDir);
            model::SetFileName(first, name);
            result = ui::WriteWithRetry([this] { return ctx_.Links.Dispersion->DataFileWriteCDM(); }, name, LangOffset);
            std::memcpy(first.FileDir, dir, sizeof dir);
            model::SetFileName(first, file);
        } else {
            model::CopyWaveInfo(ctx_.Ws.WorkWaveRec(), ctx_.Ws.CurWaveRec());
            model::CopyWaveData(ctx_.Ws.Work(), ctx_.Ws.Cur());
            model::CopySearchWork(model::kSlotWork, model::kSlotCur);
            model::TraceRecord& work = ctx_.Ws.WorkWaveRec();
            model::StrToByte(folder, work.FileDir);
            model::SetFileName(work, name);
            // The text export leaves before the written identity is taken over, so the current
            // trace stays tied to the file it had.
            if (saveKind == kSaveKindText)
                return ctx_.Links.Output->ShowSaveTextDlg({folder + name}, {model::kSlotCur}, 1) != model::DlgCancelled;
            work.SavedAnalysis = SavedAnalysisFor(ctx_.Ws.CurMeasState().Mode, work.SavedAnalysis);
            result = ui::WriteWithRetry([&] { return tracefile::DataFileWrite(work, saveKind); }, name, LangOffset);
            TakeWorkIdentity(cur);
        }
    } else {
        model::StoreCurrentTrace(ctx_.Ws, cur);
        // Every name is tested before the first record is touched, so a refusal at the third of
        // four names leaves no member with a changed folder or name.
        for (int k = 0; k < count; ++k)
            if (CheckPathLength(folder, nameAt(k), saveKind) != 0) return false;
        if (saveKind == kSaveKindText) {
            QStringList paths;
            for (int k = 0; k < count; ++k) paths << folder + nameAt(k);
            // paths and members run in parallel: the path at position k belongs to the slot at
            // position k.
            return ctx_.Links.Output->ShowSaveTextDlg(paths, members, count) != model::DlgCancelled;
        }
        // Holds a member's own folder and name while its record carries the chosen ones. The name
        // is kept as a string because it can be longer than the record's field.
        struct Kept {
            char Dir[256];
            QString Name;
        };
        std::vector<Kept> kept(static_cast<std::size_t>(count));
        std::uint8_t flags[8] = {};
        for (int k = 0; k < count; ++k) {
            const int s = members[static_cast<std::size_t>(k)];
            model::TraceRecord& rec = ctx_.Ws.WaveRec(s);
            std::memcpy(kept[static_cast<std::size_t>(k)].Dir, rec.FileDir, sizeof rec.FileDir);
            kept[static_cast<std::size_t>(k)].Name = model::FileNameOf(rec);
            model::StrToByte(folder, rec.FileDir);
            model::SetFileName(rec, nameAt(k));
            flags[s] = 1;
            rec.SavedAnalysis =
                SavedAnalysisFor(ctx_.Ws.MeasState[static_cast<std::size_t>(s)].Mode, rec.SavedAnalysis);
        }
        // The names for the retry message are joined while the records hold the chosen names, so
        // the message speaks of the files being written.
        result = ui::WriteWithRetry([&] { return tracefile::DataFileWriteM(saveKind, 1, flags); },
                                    JoinedNames(ctx_.Ws, members), LangOffset);
        // The members are put back after a failed write as well, and before the working copy takes
        // over the identity from its slot.
        for (int k = 0; k < count; ++k) {
            model::TraceRecord& rec = ctx_.Ws.WaveRec(members[static_cast<std::size_t>(k)]);
            std::memcpy(rec.FileDir, kept[static_cast<std::size_t>(k)].Dir, sizeof rec.FileDir);
            model::SetFileName(rec, kept[static_cast<std::size_t>(k)].Name);
        }
        if (model::IsDisplaySlot(cur)) model::TakeWrittenIdentity(ctx_.Ws.CurWaveRec(), ctx_.Ws.WaveRec(cur));
    }
    // Only a write that succeeded counts as saved for the callers.
    return result == 0;
}

int TraceSaving::CheckPathLength(const QString& folder, const QString& name, int kind) {
    if (kind == kSaveKindText) return 0;
    const int LangOffset = ctx_.Ws.LangOffset;
    // The length is counted in UTF-8 bytes, not characters, and Menu_Saveas has already added the
    // slash: 254 plain letters and the slash make 255 and fit, one letter more is refused, and an
    // umlaut counts twice.
    const QString dir = model::CutNull(folder);
    // The record's folder field holds 255 bytes with a final 0; a name may
    // have 47 characters (a longer name is held beside the record).
    if (dir.toUtf8().size() > 255) {
        platform::MsgBox(platform::LoadResString(LangOffset + 8109) + QLatin1Char('\r') + dir, platform::MsgButtons::OK,
                         platform::MsgIcon::None, QString(), &ctx_.Window);
        return 1;
    }
    if (!model::FileNameFits(name)) {
        platform::MsgBox(platform::LoadResString(LangOffset + 8110) + QLatin1Char('\r') + name,
                         platform::MsgButtons::OK, platform::MsgIcon::None, QString(), &ctx_.Window);
        return 1;
    }
    return 0;
}

void TraceSaving::RegisterMenuRoutines(MenuRoutineTable& menus) {
    // The table keeps routines that capture this object, so it has to outlive their use.
    menus.RegisterMenuRoutine(QStringLiteral("Menu_Save"), [this] { Menu_Save(); });
    menus.RegisterMenuRoutine(QStringLiteral("Menu_Saveas"), [this] { Menu_Saveas(); });
}

}  // namespace mainwindow
