// File > Open: the eight trace slots filled from the open dialog (or, for
// the automation, one file into one slot). A trace that is chosen again
// keeps its record, points and analysis state: it waits in the parking area
// (fibre entry slot + 10, search work under slot + 10) while the slots are
// emptied and registered again, and then moves into the slot it now
// occupies. Every other chosen file is read through the file library.
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QGuiApplication>
#include <QLabel>
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "ui/file_messages.h"
#include "ui/window_look.h"
#include "libs/analysis/analysis.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_file_rules.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "view/trace_view.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/trace_opening.h"

#include <QApplication>

#include "ui/window_look.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"
#include "platform/widgets/wait_cursor.h"
#include "view/core/view_scale.h"

namespace mainwindow {

namespace {

// Byte length of the record's folder field, with its final 0.
constexpr int kFolderField = 256;
constexpr int kDataFolderField = 260;
constexpr int kSetMembers = 4;

using platform::WaitCursor;

QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int Bytes(const QString& text) { return static_cast<int>(text.toUtf8().size()); }

bool IsDispersionName(const QString& name) {
    const QString tail = name.right(3);
    return tail == QLatin1String("CDM") || tail == QLatin1String("cdm");
}

// What one open asks: the file of every slot (an empty name leaves the slot
// empty), what the slots held before, whether a file chosen again is
// matched by its place in the dialog (the dialog's flag), and whether the
// automation asks (the open then answers in a code instead of messages).
struct OpenRequest {
    SlotFiles Chosen{};
    SlotFiles Loaded{};
    bool MatchBySlot = false;
    bool Automation = false;
};

// The steps of one open over the main window.
class TraceOpen {
public:
    TraceOpen(WindowContext& f, TraceRefreshes& refreshes, TraceTabStates& tabs, TraceOpening& opening)
        : f_(f), refreshes_(refreshes), tabs_(tabs), opening_(opening), ws_(f.Ws), sel_(f.Ws.SelState) {
        TakeTabStates();
    }

    // The open dialog over the loaded files; false when it was cancelled.
    bool RequestFromDialog(OpenRequest& request);
    // The automation's file (folder with its final "/", and name) into its
    // slot; the other slots keep their files.
    void RequestFromAutomation(OpenRequest& request, int slot, const QString& folder, const QString& name);
    // Fills the slots as the request asks and refreshes the window. For the
    // automation, answers 0 (opened), 1 (folder too long), 2 (name too long)
    // or 3 (not read); 0 for the dialog's open.
    int Open(const OpenRequest& request);

    // The state before the slots are filled: the fibre set given up in the
    // multi-fibre mode, the current trace stored back, the dialog's tables
    // filled with the loaded files (none while a dispersion view is shown).
    void Prepare();

private:
    model::MeasStateEntry& State(int i) { return ws_.MeasState[static_cast<std::size_t>(i)]; }
    SlotFiles FromTables() const;
    void RememberBrowsedFolder(const QString& lastFolder);
    void ParkChosenAgain(const OpenRequest& request);
    void EmptyAndRegisterSlots();
    void PlaceParked(int slot, const OpenRequest& request);
    bool PathFits(const SlotFile& c);
    // Reads the chosen file into slot l; false on a read error (kept for
    // ReadErrorMsg), when no further file is read.
    bool ReadFile(int l, const SlotFile& c);
    // The read error's message, naming the chosen files that were not read
    // after it.
    void ReadErrorMsg(const OpenRequest& request) const;
    void TakeReadState(int l, model::TraceRecord& rec);
    void TakeSetMemberState(int j, std::int16_t group);
    void GatherDispersionSet();
    void ChooseCurrentAndRefresh();
    // The tabs' states as they stand, the new states' start.
    void TakeTabStates() {
        for (int i = 0; i < model::kDisplaySlots; ++i)
            newTab_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(tabs_.TabState(i));
    }

    WindowContext& f_;
    TraceRefreshes& refreshes_;
    TraceTabStates& tabs_;
    TraceOpening& opening_;
    model::Workspace& ws_;
    model::SelStateBlock& sel_;
    std::array<std::int16_t, 8> newTab_{};
    tracedialogs::FolderTable folders_{};
    tracedialogs::NameTable names_{};
    tracedialogs::GroupTable groups_{};
    SlotFiles loaded_{};
    std::array<int, 8> reuse_{};
    std::array<model::MeasStateEntry, 8> kept_{};
    bool dispersionRead_ = false;
    bool setGathered_ = false;
    bool failed_ = false;
    int failCode_ = 0;
    QString failName_;
    std::vector<int> notRead_;  // slots whose files were not read after the error
    bool lastSlot_ = false;
    bool automation_ = false;
    int result_ = 0;
};

void TraceOpen::Prepare() {
    // The multi-fibre mode reaches the slots' open only from the automation:
    // the fibre set is given up before the slots are filled.
    if (sel_.DispMode[0] == model::ModeMultiFiber) refreshes_.AllWaveClear(1);
    if (!model::IsDisplaySlot(sel_.CurWave[0])) sel_.CurWave[0] = 0;

    model::SizeFiberSet(ws_, model::kOpenFiberEntries);
    if (sel_.DispMode[0] == model::ModeNormal) model::StoreCurrentTrace(ws_, sel_.CurWave[0]);
    TakeTabStates();

    const bool dispersionView = sel_.DispMode[0] == model::ModeNormal && sel_.DispMode[1] != 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        if (State(i).Loaded != -1 || dispersionView) continue;
        const model::TraceRecord& rec = ws_.WaveRec(i);
        std::memcpy(folders_[i].data(), rec.FileDir, sizeof rec.FileDir);
        const QString name = model::FileNameOf(rec);
        model::StrToByte2(name, names_[i].data(), tracedialogs::kNameRow);
        groups_[i] = State(i).Group;
        loaded_[i] = {model::ByteToStr(rec.FileDir), name, groups_[i]};
    }
}

SlotFiles TraceOpen::FromTables() const {
    SlotFiles files{};
    for (int i = 0; i < model::kDisplaySlots; ++i)
        files[i] = {model::ByteToStr2(folders_[i].data(), tracedialogs::kFolderRow),
                    model::ByteToStr2(names_[i].data(), tracedialogs::kNameRow), groups_[i]};
    return files;
}

void TraceOpen::RequestFromAutomation(OpenRequest& request, int slot, const QString& folder, const QString& name) {
    request.Loaded = loaded_;
    request.Chosen = FromTables();
    request.Automation = true;
    // The new file does not join the group of the trace it replaces.
    request.Chosen[slot] = {folder, name, 0};
    RememberBrowsedFolder(model::ByteToStr(f_.Settings.IniData.DataFolder));
}

bool TraceOpen::RequestFromDialog(OpenRequest& request) {
    std::int16_t flag = 0;
    // The folder browsed last, kept in the settings across runs, is where the
    // dialog starts while it still exists; with no file loaded, the first
    // slot offers it.
    QString dataFolder = model::ByteToStr(f_.Settings.IniData.DataFolder);
    dataFolder = !dataFolder.isEmpty() && QFileInfo(dataFolder).isDir() ? WithSeparator(dataFolder) : QString();
    const bool noFile = std::all_of(names_.begin(), names_.end(), [](const auto& row) { return row[0] == 0; });
    if (noFile && !dataFolder.isEmpty()) {
        folders_[0].fill(0);
        model::StrToByte2(dataFolder, folders_[0].data(), tracedialogs::kFolderRow);
    }
    QString lastFolder = dataFolder;
    const bool japanese = ws_.LangOffset == platform::kLangJapanese;
    const QFont font = f_.Look.GrownForWindowSize(QApplication::font());
    const int answer = Modal(f_, [&] {
        return tracedialogs::GetOpenFileName5183(folders_, names_, groups_, dataFolder, flag, lastFolder,
                                                 {&f_.Window, japanese, &font});
    });
    request.Loaded = loaded_;
    request.Chosen = FromTables();
    request.MatchBySlot = flag != 0;
    // The folder last browsed is the next dialog's start, whatever the answer.
    // Without a browse the remembered folder stays as it is, also while it is
    // missing (a disc or share not there for the moment).
    if (!lastFolder.isEmpty() && lastFolder != dataFolder) RememberBrowsedFolder(lastFolder);
    return answer == tracedialogs::kDialogOK;
}

void TraceOpen::RememberBrowsedFolder(const QString& lastFolder) {
    model::SettingsBlock& ini = f_.Settings.IniData;
    const QByteArray folderBytes = lastFolder.toUtf8();
    if (folderBytes.size() >= kDataFolderField) return;
    std::memset(ini.DataFolder, 0, sizeof ini.DataFolder);
    std::memcpy(ini.DataFolder, folderBytes.constData(), static_cast<std::size_t>(folderBytes.size()));
    model::ClearDataDrive(ini);
}

// Which chosen slots take over a loaded trace; those traces are parked.
void TraceOpen::ParkChosenAgain(const OpenRequest& request) {
    reuse_ = MatchLoadedTraces(request.Loaded, request.Chosen, request.MatchBySlot);
    std::array<bool, 8> parked{};
    for (int d = 0; d < model::kDisplaySlots; ++d) {
        const int i = reuse_[d];
        if (i < 0) continue;
        kept_[d] = State(i);
        if (!parked[i]) model::ParkTrace(ws_, i);
        parked[i] = true;
    }
}

// Every slot empty, then registered again.
void TraceOpen::EmptyAndRegisterSlots() {
    sel_.WaveCount = 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) State(i).Loaded = 0;
    sel_.DiffWaveNo1 = -1;
    sel_.DiffWaveNo2 = -1;
    f_.FloatWins.Close(ui::kDiffWave);
    model::RegisterDisplaySlots(ws_);
}

void TraceOpen::PlaceParked(int l, const OpenRequest& request) {
    const int i = reuse_[l];
    ++sel_.WaveCount;
    State(l) = kept_[l];
    State(l).Group = request.Chosen[l].Group;
    model::UnparkTrace(ws_, i, l);
    newTab_[l] = static_cast<std::int16_t>(tabs_.TabState(i));
}

bool TraceOpen::PathFits(const SlotFile& c) {
    // A text too long for its field: the bus's call gets the code, a user
    // the message with the text.
    const auto fits = [this](const QString& text, bool fit, int code, int message) {
        if (fit) return true;
        if (automation_)
            result_ = code;
        else
            platform::MsgBox(platform::LoadResString(ws_.LangOffset + message) + QLatin1Char('\r') + text,
                             platform::MsgButtons::OK, platform::MsgIcon::None, QString(), &f_.Window);
        return false;
    };
    return fits(c.Folder, Bytes(c.Folder) < kFolderField, 1, 8109) &&
           fits(c.Name, model::FileNameFits(c.Name), 2, 8110);
}

bool TraceOpen::ReadFile(int l, const SlotFile& c) {
    model::TraceRecord& rec = ws_.WaveRec(l);
    model::StrToByte(c.Folder, rec.FileDir);
    model::SetFileName(rec, c.Name);
    State(l).Group = c.Group;
    auto readDispersionSet = [this, l] { return f_.Links.Dispersion->DataFileReadCDM(l); };
    int result = 0;
    bool dispersionSet = false;
    if (IsDispersionName(c.Name)) {
        result = readDispersionSet();
        dispersionSet = result >= 0;
        // A whole set fills the slots 0 to 3: the names after it are not read.
        if (dispersionSet) lastSlot_ = true;
    } else {
        result = tracefile::DataFileRead(rec);
        rec.DispOn = 1;
        if (result >= 0 && rec.FileKind == 12) {
            model::StrToByte(c.Folder, ws_.WaveRec(0).FileDir);
            model::SetFileName(ws_.WaveRec(0), c.Name);
            result = readDispersionSet();
            if (result >= 0) {
                f_.FloatWins.Close(ui::kFullWave);
                dispersionSet = true;
                lastSlot_ = true;
            }
        }
    }
    f_.Links.Dispersion->ResetCDUnit();

    if (result < 0) {
        // The slot stays empty and nothing more is read; the traces chosen
        // again still come back into their slots and the screen is
        // refreshed for what is loaded.
        State(l).Loaded = 0;
        if (automation_) result_ = 3;
        failCode_ = result;
        failName_ = model::FileNameOf(rec);
        return false;
    }

    analysis::a_SearchRecallIni({1, static_cast<std::int16_t>(l)});
    f_.Trace->ShowNoWaveLabel(false);
    if (dispersionSet) {
        dispersionRead_ = true;
        sel_.WaveCount = 4;
        for (int j = 0; j < kSetMembers; ++j) TakeSetMemberState(j, State(0).Group);
        sel_.MeasParaFlag = 0;
    } else {
        TakeReadState(l, rec);
    }
    newTab_[l] = 1;
    return true;
}

// The measurement state of a trace read from a file: the step its saved
// marker mode names.
void TraceOpen::TakeReadState(int l, model::TraceRecord& rec) {
    model::MeasStateEntry& m = State(l);
    m.Loaded = -1;
    m.VOffset = 0;
    ++sel_.WaveCount;
    if (rec.TORLFlag == 0 && rec.FileKind != 1) analysis::a_ZeroCurTable({1, static_cast<std::int16_t>(l)});
    m.Mode = model::StepOfMarkerMode(rec.MarkerMode);
    m.Update = m.Mode == model::StepMarker && rec.FileKind != 1 ? model::UpdateSearch : model::UpdateNone;
    sel_.MeasParaFlag = 0;
    // An auto zoom whose event lies outside the measured range (or that has
    // no current event to zoom to) becomes the event table.
    if (rec.MarkerMode == 3 && rec.EventCount > 0) {
        const int n = std::min<int>(rec.EventCount, model::kMaxEvents);
        bool drop = rec.CurEvent < 1 || rec.CurEvent > n;
        if (!drop) {
            const std::int32_t pos = rec.Events[rec.CurEvent - 1].Position[0];
            drop = pos < rec.StartPos || pos > rec.EndPos;
        }
        if (drop) {
            rec.AnalysisMode = 1;
            rec.MarkerMode = 0;
            m.Mode = model::StepEventTable;
        }
    }
}

// A member of a dispersion set, read from a set file or from one ".dat"
// group alike: its fibre end is its marker 0 as the file stores it. It
// stays in marker measurement, where no event search moves that marker
// onto an event.
void TraceOpen::TakeSetMemberState(int j, std::int16_t group) {
    model::MeasStateEntry& m = State(j);
    m.Loaded = -1;
    m.VOffset = 0;
    m.Mode = model::StepMarker;
    m.Update = model::UpdateSearch;
    m.Group = group;
}

// A four-wavelength dispersion set takes the slots 0 to 3.
void TraceOpen::GatherDispersionSet() {
    model::SetCDGraphKind(ws_, 0);
    bool fourWavelengths = false;
    if (sel_.WaveCount == 4) {
        int count = 0;
        std::int16_t ref = 0;
        for (int j = 0; j < model::kDisplaySlots; ++j) {
            if (State(j).Loaded != -1 || ws_.WaveRec(j).FileKind != 10) continue;
            const std::int16_t g = State(j).Group;
            if (count > 0 && ref != 0 && g != ref) break;
            if (ref == 0) ref = g;
            ++count;
        }
        fourWavelengths = count == 4;
    }
    if (!fourWavelengths && !dispersionRead_) return;
    int k = 0;
    for (int j = 0; j < model::kDisplaySlots; ++j) {
        if (State(j).Loaded != -1) continue;
        if (j > k) {
            model::CopyTraceSlot(ws_, k, j);
            State(k) = State(j);
            newTab_[k] = newTab_[j];
            State(j).Loaded = 0;
        }
        ++k;
    }
    for (int j = 0; j < kSetMembers; ++j) TakeSetMemberState(j, State(j).Group);
    setGathered_ = true;
    f_.FloatWins.Close(ui::kFullWave);
    const model::TraceRecord& first = ws_.WaveRec(0);
    sel_.CurWave[0] = model::IsDisplaySlot(first.CDCurSlot) ? first.CDCurSlot : 0;
    model::SetCDGraphKind(ws_, 1);
    f_.Links.Dispersion->TakeSetSettings();
}

// The current slot: the one in force when it holds a trace, else the first
// shown trace, else the first trace.
void TraceOpen::ChooseCurrentAndRefresh() {
    for (int i = 0; i < model::kDisplaySlots; ++i) tabs_.SSTabWave_State(i, State(i).Loaded == -1 ? newTab_[i] : 3);
    int current = -1;
    if (State(sel_.CurWave[0]).Loaded == -1) current = sel_.CurWave[0];
    for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
        if (State(i).Loaded == -1 && ws_.WaveRec(i).DispOn == 1) current = i;
    for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
        if (State(i).Loaded == -1) current = i;
    if (current < 0) current = 0;
    sel_.CurWave[0] = static_cast<std::int16_t>(current);
    sel_.MeasStateNo = static_cast<std::int16_t>(current);
    model::LoadCurrentTrace(ws_, current);
    if (State(current).Loaded == -1) tabs_.SSTabWave_State(current, 0);

    if (sel_.WaveCount == 0) emit opening_.NoTraceLeft();
    emit opening_.TracesChanged();
    const BusyGuard busy(f_.State);
    refreshes_.WaveDisplay();
    // A trace just read whose stored view shows none of it (a view its file
    // kept from elsewhere) opens whole, as Full View shows it.
    if (sel_.DispMode[1] == 0 && State(current).Loaded == -1 && reuse_[current] < 0 &&
        ws_.CurWaveRec().HasWaveData != 0 && !f_.Trace->ShowsTrace(current))
        emit opening_.FullViewWanted();
}

void TraceOpen::ReadErrorMsg(const OpenRequest& request) const {
    const int LangOffset = ws_.LangOffset;
    const QString nl = QStringLiteral("\r\n");
    QString text = ui::FileErrorText(failCode_, LangOffset) + nl + nl + QStringLiteral("   ") + failName_;
    if (!notRead_.empty()) {
        text += nl + nl + platform::LoadResString(LangOffset + 9548);
        for (const int l : notRead_)
            text += nl + QStringLiteral("   ") +
                    platform::LoadResString(LangOffset + 9549).arg(l + 1).arg(request.Chosen[l].Name);
    }
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), &f_.Window);
}

int TraceOpen::Open(const OpenRequest& asked) {
    OpenRequest request = asked;
    automation_ = request.Automation;
    result_ = 0;
    for (SlotFile& c : request.Chosen)
        if (!c.Name.isEmpty()) c.Folder = WithSeparator(c.Folder);
    WaitCursor wait;
    if (sel_.DispMode[0] == model::ModeBothEnds)
        for (int i = 0; i < model::kDisplaySlots; ++i)
            if (State(i).Loaded == -1) tabs_.SSTabWave_State(i, 1);
    sel_.DispMode[0] = model::ModeNormal;
    model::LoadCurrentTrace(ws_, sel_.CurWave[0]);
    sel_.MeasStateNo = sel_.CurWave[0];

    ParkChosenAgain(request);
    EmptyAndRegisterSlots();
    for (int l = 0; l < model::kDisplaySlots; ++l) {
        const SlotFile& c = request.Chosen[l];
        if (c.Name.isEmpty()) continue;
        if (reuse_[l] >= 0) {
            // Also after a read error: a parked trace is never lost.
            PlaceParked(l, request);
            continue;
        }
        if (failed_) {
            notRead_.push_back(l);
            continue;
        }
        if (!PathFits(c)) {
            // The dialog starts next in the folder of the file it could not
            // open, so that the user can choose again there.
            if (!automation_ && Bytes(c.Folder) < kFolderField) RememberBrowsedFolder(c.Folder);
            continue;
        }
        if (!ReadFile(l, c)) {
            failed_ = true;
            continue;
        }
        if (lastSlot_) break;
    }
    if (failed_ && !automation_) ReadErrorMsg(request);
    GatherDispersionSet();
    ChooseCurrentAndRefresh();
    // A set whose members' fibre ends do not agree gives a meaningless fit:
    // the user hears of it (the automation reads the panel instead).
    if (setGathered_ && !automation_) f_.Links.Dispersion->WarnFiberEndsApart();
    return result_;
}

}  // namespace

// The automation's open always fills a slot, also in the multi-fibre mode.
int TraceOpening::FileOpen(const QString& path, int slot) {
    if (!model::IsDisplaySlot(slot)) return 3;
    TraceOpen open(ctx_, refreshes_, tabs_, *this);
    open.Prepare();
    OpenRequest request;
    open.RequestFromAutomation(request, slot, model::GetDirName(path), model::GetFileName(path));
    return open.Open(request);
}

void TraceOpening::OpenMultiFiber() {
    Modal(ctx_, [this] { ctx_.Links.FileSets->ShowManyFileOpen(); });
    ctx_.Window.repaint();
    if (ctx_.Ws.FiberNum > 0) {
        ctx_.Links.FileSets->ReSearchAllFiber();
        refreshes_.WaveDisplay();
    }
}

void TraceOpening::Menu_Open() {
    // The multi-fibre mode opens a file set instead.
    if (ctx_.Ws.SelState.DispMode[0] == model::ModeMultiFiber) {
        OpenMultiFiber();
        return;
    }
    TraceOpen open(ctx_, refreshes_, tabs_, *this);
    open.Prepare();
    OpenRequest request;
    if (!open.RequestFromDialog(request)) return;
    open.Open(request);
}

void TraceOpening::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("Menu_Open"), [this] { Menu_Open(); });
}

}  // namespace mainwindow
