// File > Open: the eight trace slots filled from the open dialog (or, for
// the automation, one file into one slot). A trace that is chosen again
// keeps its record, points and analysis state: it waits in the parking area
// (fibre entry slot + 10, search work under slot + 10) while the slots are
// emptied and registered again, and then moves into the slot it now
// occupies. Every other chosen file is read through the file library.
#include <QGuiApplication>
#include <QLabel>
#include <algorithm>
#include <cstring>

#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "core/slots/slot_ops.h"
#include "ui/file_messages.h"
#include "libs/analysis/analysis.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_file_rules.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"
#include "platform/widgets/wait_cursor.h"

namespace mainwindow {

namespace {

// Byte lengths of the record's folder and name fields, with their final 0.
constexpr int kFolderField = 256;
constexpr int kNameField = 48;
constexpr int kDataFolderField = 260;

using platform::WaitCursor;

QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int Bytes(const QString& text) { return static_cast<int>(text.toUtf8().size()); }

bool IsDispersionName(const QString& name) {
    const QString tail = name.right(3);
    return tail == QLatin1String("CDM") || tail == QLatin1String("cdm");
}

bool ValidSlot(int slot) { return slot >= 0 && slot < model::kDisplaySlots; }

}  // namespace

int MainForm::FileOpen(const QString& path, int slot) {
    if (!ValidSlot(slot)) return 3;
    bIFFileOpen = true;
    IFFileName = model::GetFileName(path);
    IFFileDir = model::GetDirName(path);
    IFWaveNo = static_cast<std::int16_t>(slot);
    IFOpenResult = 0;
    Menu_Open();
    bIFFileOpen = false;
    return IFOpenResult;
}

void MainForm::OpenMultiFiber() {
    ui::ChildWinNoTopMost(FloatWins);
    if (ShowManyFileOpen) ShowManyFileOpen();
    ui::ChildWinTopMost(FloatWins);
    repaint();
    if (Ws.FiberNum > 0) {
        if (ReSearchAllFiber) ReSearchAllFiber();
        WaveDisplay();
    }
}

void MainForm::Menu_Open() {
    model::SelStateBlock& sel = Ws.SelState;
    model::SettingsBlock& ini = Settings.IniData;
    const int LangOffset = Ws.LangOffset;
    auto state = [this](int i) -> model::MeasStateEntry& { return Ws.MeasState[static_cast<std::size_t>(i)]; };

    if (bIFFileOpen && !ValidSlot(IFWaveNo)) {
        IFOpenResult = 3;
        return;
    }
    // The multi-fibre mode reaches this command only from the automation:
    // the fibre set is given up before the slots are filled.
    if (sel.DispMode[0] == model::ModeMultiFiber) AllWaveClear(1);
    if (!ValidSlot(sel.CurWave[0])) sel.CurWave[0] = 0;

    Ws.ResizeFiberSet(model::kOpenFiberEntries);
    if (sel.DispMode[0] == model::ModeNormal) model::StoreCurrentTrace(Ws, sel.CurWave[0]);
    std::array<std::int16_t, 8> newTab = TabState;

    // The dialog's tables, pre-filled with the loaded files (none while the
    // normal mode shows a dispersion view).
    tracedialogs::FolderTable folders{};
    tracedialogs::NameTable names{};
    tracedialogs::GroupTable groups{};
    SlotFiles loaded{};
    const bool dispersionView = sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] != 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        if (state(i).Loaded != -1 || dispersionView) continue;
        const model::TraceRecord& rec = Ws.WaveRec(i);
        std::memcpy(folders[i].data(), rec.FileDir, sizeof rec.FileDir);
        std::memcpy(names[i].data(), rec.FileName, sizeof rec.FileName);
        groups[i] = state(i).Group;
        loaded[i] = {model::ByteToStr(rec.FileDir), model::ByteToStr(rec.FileName), groups[i]};
    }

    std::int16_t flag = 0;
    const QString dataFolder = model::ByteToStr(ini.DataFolder);
    QString lastFolder = dataFolder;
    int answer = tracedialogs::kDialogOK;
    SlotFiles chosen{};
    if (bIFFileOpen) {
        for (int i = 0; i < model::kDisplaySlots; ++i)
            chosen[i] = {model::ByteToStr2(folders[i].data(), tracedialogs::kFolderRow),
                         model::ByteToStr2(names[i].data(), tracedialogs::kNameRow), groups[i]};
        // The new file does not join the group of the trace it replaces.
        chosen[IFWaveNo] = {IFFileDir, IFFileName, 0};
    } else {
        ui::ChildWinNoTopMost(FloatWins);
        answer = tracedialogs::GetOpenFileName5183(folders, names, groups, dataFolder, flag, lastFolder,
                                                   {this, LangOffset == platform::kLangJapanese});
        ui::ChildWinTopMost(FloatWins);
        for (int i = 0; i < model::kDisplaySlots; ++i)
            chosen[i] = {model::ByteToStr2(folders[i].data(), tracedialogs::kFolderRow),
                         model::ByteToStr2(names[i].data(), tracedialogs::kNameRow), groups[i]};
    }

    // The folder last browsed is the next dialog's start, whatever the answer.
    const QByteArray folderBytes = lastFolder.toUtf8();
    if (folderBytes.size() < kDataFolderField) {
        std::memset(ini.DataFolder, 0, sizeof ini.DataFolder);
        std::memcpy(ini.DataFolder, folderBytes.constData(), static_cast<std::size_t>(folderBytes.size()));
        std::memset(ini.DataDrive, 0, sizeof ini.DataDrive);
        const qsizetype drive = std::min<qsizetype>(2, folderBytes.size());
        std::memcpy(ini.DataDrive, folderBytes.constData(), static_cast<std::size_t>(drive));
    }
    if (answer != tracedialogs::kDialogOK) return;

    WaitCursor wait;
    if (sel.DispMode[0] == model::ModeBothEnds)
        for (int i = 0; i < model::kDisplaySlots; ++i)
            if (state(i).Loaded == -1) SSTabWave_State(i, 1);
    sel.DispMode[0] = model::ModeNormal;
    model::LoadCurrentTrace(Ws, sel.CurWave[0]);
    sel.MeasStateNo = sel.CurWave[0];

    // Which chosen slots take over a loaded trace; those traces are parked.
    for (SlotFile& c : chosen)
        if (!c.Name.isEmpty()) c.Folder = WithSeparator(c.Folder);
    const std::array<int, 8> reuse = MatchLoadedTraces(loaded, chosen, flag != 0);
    std::array<model::MeasStateEntry, 8> kept{};
    std::array<bool, 8> parked{};
    for (int d = 0; d < model::kDisplaySlots; ++d) {
        const int i = reuse[d];
        if (i < 0) continue;
        kept[d] = state(i);
        if (!parked[i]) model::ParkTrace(Ws, i);
        parked[i] = true;
    }

    // Every slot empty, then registered again.
    sel.WaveCount = 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) state(i).Loaded = 0;
    sel.DiffWaveNo1 = -1;
    sel.DiffWaveNo2 = -1;
    FloatWins.Close(ui::kDiffWave);
    model::RegisterDisplaySlots(Ws);

    auto placeParked = [&](int l) {
        const int i = reuse[l];
        ++sel.WaveCount;
        state(l) = kept[l];
        state(l).Group = chosen[l].Group;
        model::UnparkTrace(Ws, i, l);
        newTab[l] = TabState[i];
    };
    auto readDispersionSet = [this] { return DataFileReadCDM ? DataFileReadCDM() : tracefile::kErrNotReadable; };

    bool dispersionRead = false;
    bool failed = false;
    for (int l = 0; l < model::kDisplaySlots; ++l) {
        const SlotFile& c = chosen[l];
        if (c.Name.isEmpty()) continue;
        if (reuse[l] >= 0) {
            // Also after a read error: a parked trace is never lost.
            placeParked(l);
            continue;
        }
        if (failed) continue;

        if (Bytes(c.Folder) >= kFolderField) {
            if (bIFFileOpen)
                IFOpenResult = 1;
            else
                platform::MsgBox(platform::LoadResString(LangOffset + 8109) + QLatin1Char('\r') + c.Folder,
                                 platform::MsgButtons::OK, platform::MsgIcon::None, QString(), this);
            continue;
        }
        if (Bytes(c.Name) >= kNameField) {
            if (bIFFileOpen)
                IFOpenResult = 2;
            else
                platform::MsgBox(platform::LoadResString(LangOffset + 8110) + QLatin1Char('\r') + c.Name,
                                 platform::MsgButtons::OK, platform::MsgIcon::None, QString(), this);
            continue;
        }

        model::TraceRecord& rec = Ws.WaveRec(l);
        model::StrToByte(c.Folder, rec.FileDir);
        model::StrToByte(c.Name, rec.FileName);
        state(l).Group = c.Group;
        int result = 0;
        bool dispersionSet = false;
        bool lastSlot = false;
        if (IsDispersionName(c.Name)) {
            result = readDispersionSet();
            dispersionSet = result >= 0;
        } else {
            result = tracefile::DataFileRead(rec);
            rec.DispOn = 1;
            if (result >= 0 && rec.FileKind == 12) {
                model::StrToByte(c.Folder, Ws.WaveRec(0).FileDir);
                model::StrToByte(c.Name, Ws.WaveRec(0).FileName);
                result = readDispersionSet();
                if (result >= 0) {
                    FloatWins.Close(ui::kFullWave);
                    dispersionSet = true;
                    lastSlot = true;
                }
            }
        }
        Links.Dispersion->ResetCDUnit();
        CDScaleStep = 40.0;
        CDScaleStart = 1300.0;
        CDMarkerWave = 1550.0;

        if (result < 0) {
            // The slot stays empty and nothing more is read; the traces
            // chosen again still come back into their slots and the screen
            // is refreshed for what is loaded.
            state(l).Loaded = 0;
            if (bIFFileOpen)
                IFOpenResult = 3;
            else
                ui::FileErrorMsg(result, model::ByteToStr(rec.FileName), LangOffset);
            failed = true;
            continue;
        }

        analysis::a_SearchRecallIni({1, static_cast<std::int16_t>(l)});
        NoWaveLabel->hide();
        if (dispersionSet) {
            dispersionRead = true;
            sel.WaveCount = 4;
            for (int j = 0; j < 4; ++j) {
                state(j).Loaded = -1;
                state(j).VOffset = 0;
                state(j).Mode = model::StepMarker;
                state(j).Update = model::UpdateSearch;
                state(j).Group = state(0).Group;
            }
            sel.MeasParaFlag = 0;
        } else {
            model::MeasStateEntry& m = state(l);
            m.Loaded = -1;
            m.VOffset = 0;
            ++sel.WaveCount;
            if (rec.TORLFlag == 0 && rec.FileKind != 1) analysis::a_ZeroCurTable({1, static_cast<std::int16_t>(l)});
            switch (rec.MarkerMode) {
            case 0:
                m.Mode = model::StepEventTable;
                m.Update = model::UpdateNone;
                break;
            case 3:
                m.Mode = model::StepAutoZoom;
                m.Update = model::UpdateNone;
                break;
            default:
                m.Mode = model::StepMarker;
                m.Update = rec.FileKind == 1 ? model::UpdateNone : model::UpdateSearch;
                break;
            }
            sel.MeasParaFlag = 0;
            // An auto zoom whose event lies outside the measured range (or
            // that has no current event to zoom to) becomes the event table.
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
        newTab[l] = 1;
        if (lastSlot) break;
    }

    model::SetCDGraphKind(Ws, 0);

    // A four-wavelength dispersion set takes the slots 0 to 3.
    bool fourWavelengths = false;
    if (sel.WaveCount == 4) {
        int count = 0;
        std::int16_t ref = 0;
        for (int j = 0; j < model::kDisplaySlots; ++j) {
            if (state(j).Loaded != -1 || Ws.WaveRec(j).FileKind != 10) continue;
            const std::int16_t g = state(j).Group;
            if (count > 0 && ref != 0 && g != ref) break;
            if (ref == 0) ref = g;
            ++count;
        }
        fourWavelengths = count == 4;
    }
    if (fourWavelengths || dispersionRead) {
        int k = 0;
        for (int j = 0; j < model::kDisplaySlots; ++j) {
            if (state(j).Loaded != -1) continue;
            if (j > k) {
                model::CopyWaveInfo(Ws.WaveRec(k), Ws.WaveRec(j));
                model::CopyWaveData(Ws.Wave(k), Ws.Wave(j));
                model::CopySearchWork(k, j);
                state(k) = state(j);
                newTab[k] = newTab[j];
                state(j).Loaded = 0;
            }
            ++k;
        }
        FloatWins.Close(ui::kFullWave);
        const model::TraceRecord& first = Ws.WaveRec(0);
        sel.CurWave[0] = ValidSlot(first.CDCurSlot) ? first.CDCurSlot : 0;
        model::SetCDGraphKind(Ws, 1);
        CDMarkerWave = first.CDMarker;
    }

    for (int i = 0; i < model::kDisplaySlots; ++i) SSTabWave_State(i, state(i).Loaded == -1 ? newTab[i] : 3);

    // The current slot: the one in force when it holds a trace, else the
    // first shown trace, else the first trace.
    int current = -1;
    if (state(sel.CurWave[0]).Loaded == -1) current = sel.CurWave[0];
    for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
        if (state(i).Loaded == -1 && Ws.WaveRec(i).DispOn == 1) current = i;
    for (int i = 0; current < 0 && i < model::kDisplaySlots; ++i)
        if (state(i).Loaded == -1) current = i;
    if (current < 0) current = 0;
    sel.CurWave[0] = static_cast<std::int16_t>(current);
    sel.MeasStateNo = static_cast<std::int16_t>(current);
    model::LoadCurrentTrace(Ws, current);
    if (state(current).Loaded == -1) SSTabWave_State(current, 0);

    if (sel.WaveCount == 0) ChildWinUnloadAll();
    SetMenuState();
    BusyFlag[1] = -1;
    WaveDisplay();
    BusyFlag[1] = 0;
    if (!failed) sel.DlgReturnVal = model::DlgChanged;
}

}  // namespace mainwindow
