// File > Save and Save As: the current trace, its multi-wavelength group or
// its dispersion set written through the file library. A single trace is
// written from the work slot 203, so the current trace keeps its name; a
// group is written from the slots themselves after the working copy went
// back to its slot. Every write asks again on a write-protected medium.
#include <QFileInfo>
#include <QMainWindow>
#include <QGuiApplication>
#include <QStringList>
#include <cstring>
#include <vector>

#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "ui/file_messages.h"
#include "ui/window_look.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "mainwindow/core/trace_file_rules.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/trace_file_controller.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"
#include "platform/widgets/wait_cursor.h"

namespace mainwindow {

namespace {

using platform::WaitCursor;

// Limits Save As only; File > Save passes kDisplaySlots to GroupMembers and so takes the whole
// group.
constexpr int kMaxGroupMembers = 4;

// The loaded slots 0..7 of a group, in slot order (at most `limit`).
std::vector<int> GroupMembers(const model::Workspace& ws, std::int16_t group, int limit) {
    std::vector<int> members;
    // The scan stops once the limit is reached, so the lowest slots win: with slots 0, 2, 3, 5 and
    // 6 in the group and a limit of 4, the result is 0, 2, 3, 5.
    for (int i = 0; i < model::kDisplaySlots && static_cast<int>(members.size()) < limit; ++i) {
        const model::MeasStateEntry& m = ws.MeasState[static_cast<std::size_t>(i)];
        if (m.Loaded == -1 && m.Group == group) members.push_back(i);
    }
    return members;
}

// The names are read from the records at the time of the call. Save As of a group calls this after
// the new names were put in, so its text carries the new names and not the old ones.
QString JoinedNames(const model::Workspace& ws, const std::vector<int>& list) {
    QStringList names;
    for (int s : list) names << model::ByteToStr(ws.WaveRec(s).FileName);
    return names.join(QLatin1Char(','));
}

// Save As joins folder and name by plain concatenation, so the folder must end in a slash: "/data"
// becomes "/data/", and "/data/" stays as it is.
QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

// The multi-fibre set is saved without the question. A folder removed since
// the trace was opened is told before it: there is nothing to overwrite.
void TraceFileController::Menu_Save() {
    if (parts_.Ws.SelState.DispMode[0] != model::ModeMultiFiber) {
        const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
        const QString folder = model::ByteToStr(cur.FileDir);
        // A trace without a folder skips this test and goes on to the question.
        if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
            Modal(parts_, [&] {
                ui::FileErrorMsg(tracefile::kErrNoDir, model::ByteToStr(cur.FileName), parts_.Ws.LangOffset);
                return 0;
            });
            return;
        }
        const int answer = Modal(parts_, [&] {
            return platform::MsgBox(platform::LoadResString(parts_.Ws.LangOffset + 8008),
                                    platform::MsgButtons::OKCancel, platform::MsgIcon::Question, QString(),
                                    &parts_.Window);
        });
        if (answer != platform::MsgOK) return;
    }
    SaveCurrentData();
}

// Picks one of four ways to write, and the order of the tests matters: the multi-fibre set first,
// then the dispersion set, then a group, then the single trace. A dispersion trace may also carry
// a group number, so testing the group first would send it to the wrong writer.
int TraceFileController::SaveCurrentData() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    const int LangOffset = parts_.Ws.LangOffset;
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        // The set's folder is taken from its first fibre, so the count is tested before that
        // record is read.
        if (parts_.Ws.FiberCount() > 0)
            parts_.Links.FileSets->SaveFiberSet(model::ByteToStr(parts_.Ws.FiberWaveRec(0).FileDir));
        return 0;
    }

    // While a report job runs CurWave(0) holds 1000: no slot to store back
    // into, so only the working copy is written.
    const int cur = sel.CurWave[0];
    const bool inSlot = model::IsDisplaySlot(cur);
    const model::MeasStateEntry& state = parts_.Ws.CurMeasState();
    if (inSlot && parts_.Ws.CurWaveRec().FileKind == kSaveKindDispersion) {
        // The set is written from the slots, so changes made in the working copy must be back in
        // their slot first.
        model::StoreCurrentTrace(parts_.Ws, cur);
        // The marker and the current slot number travel in the record of slot 0, whichever slot is
        // current: with slot 3 current, record 0 gets CDCurSlot 3. DataFileWriteCDM takes no
        // arguments, so both are set before the call.
        parts_.Ws.WaveRec(0).CDMarker = parts_.Links.Dispersion->CDMarkerWave();
        parts_.Ws.WaveRec(0).CDCurSlot = static_cast<std::uint8_t>(cur);
        const QString names = JoinedNames(parts_.Ws, GroupMembers(parts_.Ws, state.Group, model::kDisplaySlots));
        return ui::WriteWithRetry([this] { return parts_.Links.Dispersion->DataFileWriteCDM(); }, names, LangOffset);
    }
    // Group 0 means that the trace belongs to no group. Unlike in Save As, a group with a single
    // loaded trace is also written this way.
    if (inSlot && state.Group != 0) {
        model::StoreCurrentTrace(parts_.Ws, cur);
        // One flag for each display slot, indexed by slot number and not by place in the members
        // list: members 0 and 2 give 1,0,1,0,0,0,0,0.
        std::uint8_t flags[8] = {};
        const std::vector<int> members = GroupMembers(parts_.Ws, state.Group, model::kDisplaySlots);
        for (int s : members) {
            flags[s] = 1;
            model::TraceRecord& rec = parts_.Ws.WaveRec(s);
            rec.SavedAnalysis =
                SavedAnalysisFor(parts_.Ws.MeasState[static_cast<std::size_t>(s)].Mode, rec.SavedAnalysis);
        }
        // The whole group is written with the current trace's file kind.
        const std::int16_t kind = parts_.Ws.CurWaveRec().FileKind;
        return ui::WriteWithRetry([&] { return tracefile::DataFileWriteM(kind, 1, flags); },
                                  JoinedNames(parts_.Ws, members), LangOffset);
    }
    model::CopyWaveInfo(parts_.Ws.WorkWaveRec(), parts_.Ws.CurWaveRec());
    model::CopyWaveData(parts_.Ws.Work(), parts_.Ws.Cur());
    model::CopySearchWork(model::kSlotWork, model::kSlotCur);
    WaitCursor wait;
    model::TraceRecord& work = parts_.Ws.WorkWaveRec();
    // Set on the work copy only, so the current trace's record keeps its own SavedAnalysis.
    work.SavedAnalysis = SavedAnalysisFor(state.Mode, work.SavedAnalysis);
    return ui::WriteWithRetry([&] { return tracefile::DataFileWrite(work, work.FileKind); },
                              model::ByteToStr(work.FileName), LangOffset);
}

void TraceFileController::Menu_SaveasMulti() {
    Modal(parts_, [this] { parts_.Links.FileSets->ShowSaveAs100(); });
}

// Collects the traces to save, fills the folder and name tables for the dialog, and reads the
// user's choice back from the same tables. The records have to carry the new folder and names
// during the write, so a single trace is renamed in the work slot, while slot records are renamed
// for the write and then put back.
void TraceFileController::Menu_Saveas() {
    if (parts_.Ws.SelState.DispMode[0] == model::ModeMultiFiber) {
        Menu_SaveasMulti();
        return;
    }
    model::SelStateBlock& sel = parts_.Ws.SelState;
    const int LangOffset = parts_.Ws.LangOffset;
    const int cur = sel.CurWave[0];
    const model::TraceRecord& curRec = parts_.Ws.CurWaveRec();
    const bool dispersionSet = curRec.FileKind == 10 || curRec.FileKind == 12;

    // A group: the loaded traces of the current one's group, at most four.
    std::vector<int> members;
    // During a report job CurWave(0) is no display slot, so it must not index MeasState; the group
    // then counts as 0 and the save is a single one.
    const std::int16_t group = model::IsDisplaySlot(cur) ? parts_.Ws.MeasState[static_cast<std::size_t>(cur)].Group : 0;
    if (sel.DispMode[0] == model::ModeNormal && group != 0 && !dispersionSet)
        members = GroupMembers(parts_.Ws, group, kMaxGroupMembers);
    // A group needs two loaded traces to be saved as one: members 0 and 3 give 2, while member 3
    // alone or an empty list gives 1.
    const int count = members.size() >= 2 ? static_cast<int>(members.size()) : 1;

    const SaveTypeOffer offer = SaveTypesFor(sel.DispMode[0], sel.CurWave[1], curRec.FileKind);
    tracedialogs::WavelengthList wavelengths{};
    tracedialogs::FolderTable folders{};
    tracedialogs::NameTable names{};
    std::memcpy(folders[0].data(), curRec.FileDir, sizeof curRec.FileDir);
    if (count > 1) {
        for (int k = 0; k < count; ++k) {
            const model::TraceRecord& rec = parts_.Ws.WaveRec(members[static_cast<std::size_t>(k)]);
            wavelengths[static_cast<std::size_t>(k)] = rec.Wavelength;
            std::memcpy(names[static_cast<std::size_t>(k)].data(), rec.FileName, sizeof rec.FileName);
        }
    } else if (dispersionSet) {
        const QString name = model::ByteToStr(curRec.FileName);
        // The last three characters are replaced, so "trace01.abc" is offered as "trace01.CDM".
        model::StrToByte2(name.left(name.size() - 3) + QStringLiteral("CDM"), names[0].data(), tracedialogs::kNameRow);
    } else {
        std::memcpy(names[0].data(), curRec.FileName, sizeof curRec.FileName);
    }
    std::int32_t saveType = offer.Preselected;
    QString lastFolder;
    const int answer = Modal(parts_, [&] {
        return tracedialogs::GetSaveFileName5183(
            count, wavelengths, folders, names, saveType, offer.Offered, model::ByteToStr(curRec.FileDir), lastFolder,
            {&parts_.Window, LangOffset == platform::kLangJapanese, &parts_.Look.DlgFont});
    });
    // Up to here only local tables were filled, so a cancel leaves the records and DlgReturnVal as
    // they were.
    if (answer != tracedialogs::kDialogOK) return;

    WaitCursor wait;
    const std::int16_t saveKind = SaveKindOf(saveType);
    const QString folder =
        WithSeparator(model::CutNull(model::ByteToStr2(folders[0].data(), tracedialogs::kFolderRow)));
    auto nameAt = [&](int k) {
        return model::ByteToStr2(names[static_cast<std::size_t>(k)].data(), tracedialogs::kNameRow);
    };
    int result = 0;

    if (count == 1) {
        const QString name = nameAt(0);
        if (saveKind == kSaveKindText) {
            CheckPathLength(folder, name, 0);  // only the warning
        } else if (CheckPathLength(folder, name, saveKind) != 0) {
            // No record has been changed yet, so a refusal leaves nothing to undo. The lengths are
            // counted in UTF-8 bytes: a name of 20 characters of three bytes each takes 60 and is
            // refused against the limit of 47.
            return;
        }
        if (saveKind == kSaveKindDispersion) {
            model::StoreCurrentTrace(parts_.Ws, cur);
            model::TraceRecord& first = parts_.Ws.WaveRec(0);
            first.CDMarker = parts_.Links.Dispersion->CDMarkerWave();
            first.CDCurSlot = static_cast<std::uint8_t>(cur);
            // Slot 0 lends its folder and name fields to the write, so its own values are kept
            // here and put back below.
            char dir[sizeof first.FileDir];
            char file[sizeof first.FileName];
            std::memcpy(dir, first.FileDir, sizeof dir);
            std::memcpy(file, first.FileName, sizeof file);
            model::StrToByte(folder, first.FileDir);
            model::StrToByte(name, first.FileName);
            result = ui::WriteWithRetry([this] { return parts_.Links.Dispersion->DataFileWriteCDM(); },
                                        model::ByteToStr(first.FileName), LangOffset);
            // Put back whether or not the write succeeded. CDMarker and CDCurSlot keep their new
            // values.
            std::memcpy(first.FileDir, dir, sizeof dir);
            std::memcpy(first.FileName, file, sizeof file);
        } else {
            model::CopyWaveInfo(parts_.Ws.WorkWaveRec(), parts_.Ws.CurWaveRec());
            model::CopyWaveData(parts_.Ws.Work(), parts_.Ws.Cur());
            model::CopySearchWork(model::kSlotWork, model::kSlotCur);
            model::TraceRecord& work = parts_.Ws.WorkWaveRec();
            model::StrToByte(folder, work.FileDir);
            model::StrToByte(name, work.FileName);
            if (saveKind == kSaveKindText) {
                parts_.Links.Output->ShowSaveTextDlg({folder + name}, {model::kSlotCur}, 1);
                // Leaves before the end of the routine, so a text save does not set DlgReturnVal
                // here.
                return;
            }
            work.SavedAnalysis = SavedAnalysisFor(parts_.Ws.CurMeasState().Mode, work.SavedAnalysis);
            result = ui::WriteWithRetry([&] { return tracefile::DataFileWrite(work, saveKind); },
                                        model::ByteToStr(work.FileName), LangOffset);
        }
    } else {
        // The group is read from its slots from here on, so the working copy goes back first.
        model::StoreCurrentTrace(parts_.Ws, cur);
        // All names are tested before the first record is renamed, so one name that is too long
        // stops the whole group with no record half changed. For a text save CheckPathLength
        // returns 0 at once.
        for (int k = 0; k < count; ++k)
            if (CheckPathLength(folder, nameAt(k), saveKind) != 0) return;
        if (saveKind == kSaveKindText) {
            QStringList paths;
            // Paths and members run in the same order: path k belongs to the slot in members[k].
            for (int k = 0; k < count; ++k) paths << folder + nameAt(k);
            parts_.Links.Output->ShowSaveTextDlg(paths, members, count);
            return;
        }
        // The copies below use the sizes of the record's fields, so these arrays must be at least
        // as large: 255 and 47 bytes, each with its final 0.
        struct Kept {
            char Dir[256];
            char Name[48];
        };
        std::vector<Kept> kept(static_cast<std::size_t>(count));
        std::uint8_t flags[8] = {};
        for (int k = 0; k < count; ++k) {
            const int s = members[static_cast<std::size_t>(k)];
            model::TraceRecord& rec = parts_.Ws.WaveRec(s);
            std::memcpy(kept[static_cast<std::size_t>(k)].Dir, rec.FileDir, sizeof rec.FileDir);
            std::memcpy(kept[static_cast<std::size_t>(k)].Name, rec.FileName, sizeof rec.FileName);
            model::StrToByte(folder, rec.FileDir);
            model::StrToByte(nameAt(k), rec.FileName);
            flags[s] = 1;
            // Unlike the folder and name, this value is not put back after the write.
            rec.SavedAnalysis =
                SavedAnalysisFor(parts_.Ws.MeasState[static_cast<std::size_t>(s)].Mode, rec.SavedAnalysis);
        }
        result = ui::WriteWithRetry([&] { return tracefile::DataFileWriteM(saveKind, 1, flags); },
                                    JoinedNames(parts_.Ws, members), LangOffset);
        // Runs after a failed write too; without it the open traces would go on under the folder
        // and names of the saved copies.
        for (int k = 0; k < count; ++k) {
            model::TraceRecord& rec = parts_.Ws.WaveRec(members[static_cast<std::size_t>(k)]);
            std::memcpy(rec.FileDir, kept[static_cast<std::size_t>(k)].Dir, sizeof rec.FileDir);
            std::memcpy(rec.FileName, kept[static_cast<std::size_t>(k)].Name, sizeof rec.FileName);
        }
    }
    // Only a write that succeeded counts as saved for the callers.
    if (result == 0) sel.DlgReturnVal = model::DlgChanged;
}

}  // namespace mainwindow
