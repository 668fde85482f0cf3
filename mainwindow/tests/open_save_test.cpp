// File > Open, Waveform Clear, the trace-tab popup, Save and Save As on
// real trace files, with the open and save dialogs answered by script: the
// trace files' topics over a window's context where they alone are checked,
// the whole window where its tabs, menus and panels are.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "dispersion/core/fiber_end_rules.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/main_form.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "mainwindow/tests/recording_file_roles.h"
#include "mainwindow/tests/recording_menu_roles.h"
#include "mainwindow/tests/scripted_links.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_saving.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "testsupport/sample_files.h"
#include "testsupport/file_bytes.h"
#include "testsupport/qt_app.h"

using mainwindow::MainForm;
using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

namespace {

const char* const kSamples[] = {"otdrparser_example.sor", "otdrparser_otdr7.sor", "pyotdr_demo_ab.sor",
                                "small_trace.dat"};

// The record without the two words that belong to its slot.
bool SameTrace(const model::TraceRecord& a, const model::TraceRecord& b) {
    model::TraceRecord x = a;
    model::TraceRecord y = b;
    std::memset(x.SlotWords, 0, sizeof x.SlotWords);
    std::memset(y.SlotWords, 0, sizeof y.SlotWords);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// The working copy holds the slot's trace; its view fields (the markers,
// which the refresh takes from the current event) follow the screen.
bool IsCopyOf(const model::TraceRecord& cur, const model::TraceRecord& slot) {
    return std::memcmp(cur.FileDir, slot.FileDir, sizeof cur.FileDir) == 0 &&
           std::memcmp(cur.FileName, slot.FileName, sizeof cur.FileName) == 0 && cur.EventCount == slot.EventCount &&
           cur.PointCount == slot.PointCount;
}

using testsupport::FileBytes;

// The sample traces copied into `data`.
void CopySamples(const QString& data) {
    ASSERT_TRUE(QDir().mkpath(data));
    for (const char* name : kSamples)
        ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/") + QLatin1String(name),
                                data + QLatin1String(name)));
}

// File > Open run by `menuOpen` with the dialog answered: `edit` changes the
// dialog, then OK (or Cancel when it returns false).
void OpenWithDialog(const std::function<void()>& menuOpen, const std::function<bool(OpenFileDialog&)>& edit) {
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        return edit(dynamic_cast<OpenFileDialog&>(d)) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    menuOpen();
    tracedialogs::SetDialogRunner({});
}

// The open dialog with these files in these slots; every other slot emptied
// unless keep is set.
bool ChooseFiles(OpenFileDialog& d, const std::map<int, QString>& files, bool readAll, bool keep) {
    for (int i = 0; i < 8; ++i) {
        const auto it = files.find(i);
        if (it == files.end()) {
            if (!keep) d.FileName[i]->clear();
            continue;
        }
        const QFileInfo fi(it->second);
        d.Folder[i]->setText(fi.path() + QLatin1Char('/'));
        d.FileName[i]->setText(fi.fileName());
        emit d.FileName[i]->textEdited(fi.fileName());
    }
    d.ChkReadAgain->setChecked(readAll);
    return true;
}

// Save As run by `menuSaveAs` with the dialog answered by `edit` and then OK.
void SaveAsWithDialog(const std::function<void()>& menuSaveAs, const std::function<void(SaveFileDialog&)>& edit) {
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<SaveFileDialog&>(d);
        edit(s);
        s.CmdOK->click();
        return s.result();
    });
    menuSaveAs();
    tracedialogs::SetDialogRunner({});
}

// The whole window, for what its tabs, menus and panels show.
class OpenSaveTest : public testing_mainwindow::MainFormEnv {
protected:
    QString ConfigHome() const override { return dir.filePath(QStringLiteral("config")); }
    void SetUp() override {
        MainFormEnv::SetUp();
        if (HasFatalFailure()) return;
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        CopySamples(data);
        if (HasFatalFailure()) return;
        Make().Initialize();
    }
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
        MainFormEnv::TearDown();
    }

    void OpenWith(const std::function<bool(OpenFileDialog&)>& edit) {
        OpenWithDialog([this] { form->Opening().Menu_Open(); }, edit);
    }
    void Open(const std::map<int, QString>& files, bool readAll = false, bool keep = false) {
        OpenWith([&](OpenFileDialog& d) { return ChooseFiles(d, files, readAll, keep); });
    }
    // Whether the Save As wrote.
    bool SaveAsWith(const std::function<void(SaveFileDialog&)>& edit) {
        bool wrote = false;
        SaveAsWithDialog([&] { wrote = form->Saving().Menu_Saveas(); }, edit);
        return wrote;
    }
    QString Sample(int i) const { return data + QLatin1String(kSamples[i]); }
    model::MeasStateEntry& State(int i) { return ws.MeasState[static_cast<std::size_t>(i)]; }
    int Loaded(int i) const { return ws.MeasState[static_cast<std::size_t>(i)].Loaded; }

    QString data;
};

mainwindow::MainLinks ScriptedMainLinks(const std::shared_ptr<testing_mainwindow::ScriptedLinks>& links) {
    mainwindow::MainLinks ml;
    links->InstallInto(ml, links);
    return ml;
}

// Opening and saving over a window's context alone: a bare Qt window, the
// workspace, the settings and the look, the scripted links, the trace view
// and recording stand-ins for the window's refreshes, tabs and menus.
class TraceFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        CopySamples(data);
        ctx.Trace = &trace;
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(ws);
    }
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
        tracestore::d_ini_commem();
    }

    void OpenWith(const std::function<bool(OpenFileDialog&)>& edit) {
        OpenWithDialog([this] { opening.Menu_Open(); }, edit);
    }
    void Open(const std::map<int, QString>& files, bool readAll = false, bool keep = false) {
        OpenWith([&](OpenFileDialog& d) { return ChooseFiles(d, files, readAll, keep); });
    }
    // Whether the Save As wrote.
    bool SaveAsWith(const std::function<void(SaveFileDialog&)>& edit) {
        bool wrote = false;
        SaveAsWithDialog([&] { wrote = saving.Menu_Saveas(); }, edit);
        return wrote;
    }
    QString Sample(int i) const { return data + QLatin1String(kSamples[i]); }
    model::MeasStateEntry& State(int i) { return ws.MeasState[static_cast<std::size_t>(i)]; }
    int Loaded(int i) const { return ws.MeasState[static_cast<std::size_t>(i)].Loaded; }

    testing_qt::WithApplication application;
    QTemporaryDir dir;
    QString data;
    model::Workspace ws;
    mainwindow::MainSettingsState st;
    ui::WindowLook look;
    std::shared_ptr<testing_mainwindow::ScriptedLinks> links = std::make_shared<testing_mainwindow::ScriptedLinks>();
    QMainWindow window;
    mainwindow::WindowContext ctx{window, ws, st, look, ScriptedMainLinks(links)};
    testing_mainwindow::NoDiffWave noDiffWave;
    std::int16_t eventSort = 0;
    testing_mainwindow::RecordingScaleMenu scaleMenu;
    QWidget area{&window};
    view::TraceView trace{
        {ws, st.IniData, look, st.CursorMode, ctx.State.MouseBusy(), eventSort, noDiffWave, scaleMenu, window}, &area};
    testing_mainwindow::RecordingFileRoles roles;
    mainwindow::TraceOpening opening{ctx, roles, roles, roles};
    mainwindow::TraceSaving saving{ctx};
};

TEST_F(OpenSaveTest, OpeningThreeTracesFillsSlotsTabsAndTheCurrentTrace) {
    platform::MsgBoxScript boxes;
    // The first open is answered through the browse buttons: the chosen
    // folder becomes the data folder.
    tracedialogs::SetFileChooser([&](QWidget*, const QString&) { return Sample(2); });
    OpenWith([&](OpenFileDialog& d) {
        d.Browse[5]->click();
        d.PlaceFile(1, Sample(0));
        d.PlaceFile(3, Sample(1));
        return true;
    });
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.SelState.WaveCount, 3);
    EXPECT_EQ(model::ByteToStr(st.IniData.DataFolder), data);
    EXPECT_STREQ(st.IniData.DataDrive, "");  // a folder here names no drive
    const int expectTab[8] = {3, 0, 3, 1, 3, 1, 3, 3};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(form->Parts().State.TabState(i), expectTab[i]) << i;
        EXPECT_EQ(Loaded(i), expectTab[i] == 3 ? 0 : -1) << i;
        EXPECT_EQ(tracestore::Registered(i)->Rec, &ws.WaveRec(i)) << i;
    }
    for (int s : {200, 201, 202, 203}) EXPECT_EQ(tracestore::Registered(s)->Rec, &ws.SlotByNumber(s)->Rec) << s;
    EXPECT_EQ(form->Parts().SSTabWave[1]->Caption(), QStringLiteral("otdrpars"));
    EXPECT_EQ(form->Parts().SSTabWave[5]->Caption(), QStringLiteral("pyotdr_d"));
    EXPECT_EQ(form->Parts().SSTabWave[2]->Caption(), QStringLiteral("3"));
    // The current trace: slot 0 is empty, so the first shown trace.
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(ws.SelState.MeasStateNo, 1);
    EXPECT_TRUE(IsCopyOf(ws.CurWaveRec(), ws.WaveRec(1)));
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(5).FileDir), data);
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(ws.WaveRec(i).DispOn, 1) << i;
        EXPECT_GT(ws.WaveRec(i).PointCount, 0) << i;
        EXPECT_EQ(State(i).VOffset, 0) << i;
        EXPECT_EQ(State(i).Mode, ws.WaveRec(i).MarkerMode == 0 ? 0 : ws.WaveRec(i).MarkerMode == 3 ? 2 : 1) << i;
    }
    EXPECT_GT(ws.WaveRec(1).EventCount, 0);  // the events stored in the file
    EXPECT_GT(ws.WaveRec(5).EventCount, 0);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, -1);
}

TEST_F(OpenSaveTest, LoadedFilesChosenAgainAreNotReadAndKeepTheirState) {
    Open({{0, Sample(0)}, {1, Sample(2)}});
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    ASSERT_EQ(ws.SelState.CurWave[0], 0);
    // Work on both traces: the current one in the working copy only.
    ws.CurWaveRec().Markers[1] = 4711;
    ws.WaveRec(1).Markers[2] = 815;
    State(1).VOffset = 1500;
    State(1).Mode = 1;
    form->SSTabWave_State(1, 2);
    const std::vector<std::int32_t> zero1 = tracestore::SearchWorkOf(1)->ZeroTable;
    // Gone from the disk: any read would fail.
    ASSERT_TRUE(QDir(data).rename(QLatin1String(kSamples[0]), QStringLiteral("moved.sor")));
    ASSERT_TRUE(QDir(data).rename(QLatin1String(kSamples[2]), QStringLiteral("moved2.sor")));

    platform::MsgBoxScript boxes;
    Open({{3, Sample(0).toUpper().replace(data.toUpper(), data)}, {4, Sample(0)}, {6, Sample(2)}});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.SelState.WaveCount, 3);
    EXPECT_EQ(Loaded(0), 0);
    EXPECT_EQ(Loaded(1), 0);
    for (int i : {3, 4}) {
        EXPECT_EQ(ws.WaveRec(i).Markers[1], 4711) << i;
        EXPECT_EQ(form->Parts().State.TabState(i) == 3, false) << i;
    }
    EXPECT_EQ(ws.WaveRec(6).Markers[2], 815);
    EXPECT_EQ(State(6).VOffset, 1500);
    EXPECT_EQ(State(6).Mode, 1);
    EXPECT_EQ(form->Parts().State.TabState(6), 2);  // a disabled trace stays disabled
    EXPECT_EQ(ws.WaveRec(6).DispOn, 0);
    EXPECT_EQ(tracestore::SearchWorkOf(6)->ZeroTable, zero1);
    // Two copies of one trace, one of them current.
    EXPECT_EQ(ws.SelState.CurWave[0], 3);
    EXPECT_EQ(form->Parts().State.TabState(3), 0);
    EXPECT_EQ(form->Parts().State.TabState(4), 1);
}

TEST_F(TraceFilesTest, TheFlagReadsEveryChosenFileAgain) {
    Open({{0, Sample(0)}});
    const std::int32_t stored = ws.WaveRec(0).Markers[1];
    const std::int32_t shown = ws.CurWaveRec().Markers[1];
    ws.CurWaveRec().Markers[1] = shown + 4711;
    Open({{0, Sample(0)}, {2, Sample(0)}}, true);
    EXPECT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(ws.WaveRec(0).Markers[1], stored);
    EXPECT_EQ(ws.CurWaveRec().Markers[1], shown);
    EXPECT_EQ(ws.WaveRec(2).Markers[1], stored);
}

TEST_F(OpenSaveTest, AReadErrorKeepsTheTracesAlreadyLoadedAndRefreshes) {
    Open({{0, Sample(0)}, {1, Sample(1)}});
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    QFile bad(data + QStringLiteral("broken.sor"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a trace file");
    bad.close();

    platform::MsgBoxScript boxes;
    // New files in slots 0, 2 and 4 (the second one broken); the loaded
    // traces move to slots 5 and 7, behind the failing one.
    Open({{0, Sample(2)}, {2, data + QStringLiteral("broken.sor")}, {4, Sample(3)}, {5, Sample(0)}, {7, Sample(1)}});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The box names the chosen file the open did not reach (slot 4); the
    // traces chosen again are back all the same.
    EXPECT_EQ(boxes.Shown()[0].Text,
              QStringLiteral("File not readable\r\n\r\n   broken.sor\r\n\r\nThese files were not opened:\r\n"
                             "   Trace 5: ") +
                  QLatin1String(kSamples[3]));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
    EXPECT_EQ(ws.SelState.WaveCount, 3);
    const int loaded[8] = {-1, 0, 0, 0, 0, -1, 0, -1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Loaded(i), loaded[i]) << i;
        EXPECT_EQ(form->Parts().State.TabState(i) == 3, loaded[i] == 0) << i;
    }
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(5).FileName), QLatin1String(kSamples[0]));
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(7).FileName), QLatin1String(kSamples[1]));
    EXPECT_EQ(ws.SelState.CurWave[0], 0);
    EXPECT_EQ(form->Parts().State.TabState(0), 0);
    EXPECT_TRUE(IsCopyOf(ws.CurWaveRec(), ws.WaveRec(0)));
}

TEST_F(TraceFilesTest, CancelChangesNothingButTheDataFolder) {
    Open({{2, Sample(0)}});
    const model::TraceRecord before = ws.CurWaveRec();
    const model::MeasStateTable states = ws.MeasState;
    const auto tabs = ctx.State.TabStates();
    roles.Calls.clear();
    const QString other = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    tracedialogs::SetFileChooser([&](QWidget*, const QString&) { return other + QStringLiteral("/x.sor"); });
    OpenWith([](OpenFileDialog& d) {
        d.Browse[0]->click();
        d.FileName[2]->clear();
        return false;
    });
    EXPECT_EQ(model::ByteToStr(st.IniData.DataFolder), other + QLatin1Char('/'));
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_TRUE(SameTrace(ws.CurWaveRec(), before));
    EXPECT_TRUE(SameTrace(ws.WaveRec(2), before));
    EXPECT_EQ(ws.MeasState, states);
    EXPECT_EQ(ctx.State.TabStates(), tabs);
    EXPECT_TRUE(roles.Calls.isEmpty());
}

TEST_F(TraceFilesTest, AutomationOpensOneFileIntoOneSlot) {
    Open({{0, Sample(0)}});
    platform::MsgBoxScript boxes;
    const QString longDir = QLatin1Char('/') + QString(255, QLatin1Char('d')) + QLatin1Char('/');
    struct Case {
        QString path;
        int slot;
        int result;
        int count;
    } cases[] = {
        {Sample(1), 8, 3, 1},
        {Sample(1), -1, 3, 1},
        {data + QString(48, QLatin1Char('n')), 2, 2, 1},
        {longDir + QStringLiteral("a.sor"), 2, 1, 1},
        {data + QStringLiteral("missing.sor"), 2, 3, 1},
        {Sample(1), 2, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(opening.FileOpen(c.path, c.slot), c.result) << c.slot << " " << c.path.toStdString();
        EXPECT_EQ(ws.SelState.WaveCount, c.count) << c.path.toStdString();
        EXPECT_EQ(Loaded(0), -1);
    }
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).FileName), QLatin1String(kSamples[1]));
    EXPECT_TRUE(boxes.Shown().empty());
    // The menu's open after them answers in messages again.
    Open({{0, Sample(0)}, {2, data + QStringLiteral("missing.sor")}});
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(OpenSaveTest, ClearingAllTracesRegistersTheDisplaySlotsAgainAndKeepsTheMode) {
    Open({{0, Sample(0)}, {3, Sample(1)}});
    model::TraceSlot stray;
    tracestore::d_SetAddr5183(3, &stray.Rec, stray.Data16.data(), stray.Data32.data());
    tracestore::d_SetAddr5183(201, &stray.Rec, stray.Data16.data(), stray.Data32.data());
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    form->AllWaveClear(1);
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeBothEnds);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tracestore::Registered(i)->Rec, &ws.WaveRec(i)) << i;
        EXPECT_EQ(Loaded(i), 0) << i;
        EXPECT_EQ(form->Parts().State.TabState(i), 3) << i;
        EXPECT_EQ(form->Parts().SSTabWave[i]->Caption(), QString::number(i + 1)) << i;
    }
    EXPECT_EQ(tracestore::Registered(200)->Rec, &ws.CurWaveRec());
    EXPECT_EQ(tracestore::Registered(201)->Rec, &ws.BothWaveRec());
    EXPECT_EQ(tracestore::Registered(202)->Rec, &ws.DiffWaveRec());
    EXPECT_EQ(tracestore::Registered(203)->Rec, &ws.WorkWaveRec());
    EXPECT_EQ(ws.FiberCount(), 1);
}

TEST_F(OpenSaveTest, ClosingTracesChoosesTheNextCurrentAndKeepsTheWorkingCopy) {
    Open({{0, Sample(0)}, {1, Sample(1)}, {2, Sample(2)}, {3, Sample(0)}});
    platform::MsgBoxScript boxes;
    // Disable tab 0 through the popup, then make slot 1 current.
    form->Tabs().SSTabWave_MouseDown(0, Qt::RightButton);
    form->Menus().MenuItem_Click(mainwindow::MenuArray::FilePopup, 2);
    EXPECT_EQ(form->Parts().State.TabState(0), 2);
    EXPECT_EQ(ws.WaveRec(0).DispOn, 0);
    model::StoreCurrentTrace(ws, 0);
    model::LoadCurrentTrace(ws, 1);
    ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 1;
    form->SSTabWave_State(1, 0);
    ws.CurWaveRec().Markers[1] = 4711;  // not yet stored back

    // Cancel keeps everything.
    boxes.Answer(platform::MsgCancel);
    form->Closing().CloseWave(2);
    EXPECT_EQ(ws.SelState.WaveCount, 4);

    // Closing another slot: the difference pair it belongs to goes, the
    // current trace keeps its work; a mix table left alone in its group
    // returns to the event table.
    ws.SelState.DiffWaveNo1 = 2;
    ws.SelState.DiffWaveNo2 = 3;
    State(1).Group = State(2).Group = 5;
    State(1).Mode = model::StepMixTable;
    State(1).VOffset = 300;
    boxes.Answer(platform::MsgOK);
    form->Closing().CloseWave(2);
    EXPECT_EQ(ws.SelState.WaveCount, 3);
    EXPECT_EQ(Loaded(2), 0);
    EXPECT_EQ(form->Parts().State.TabState(2), 3);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, -1);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, -1);
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(ws.CurWaveRec().Markers[1], 4711);
    EXPECT_EQ(State(1).Mode, model::StepEventTable);
    EXPECT_EQ(State(1).VOffset, 0);

    // Closing the current trace: the first remaining shown trace (slot 0 is
    // disabled) becomes current.
    boxes.Answer(platform::MsgOK);
    form->Tabs().SSTabWave_MouseDown(1, Qt::RightButton);
    form->Menus().MenuItem_Click(mainwindow::MenuArray::FilePopup, 1);
    EXPECT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(ws.SelState.CurWave[0], 3);
    EXPECT_EQ(ws.SelState.MeasStateNo, 3);
    EXPECT_TRUE(IsCopyOf(ws.CurWaveRec(), ws.WaveRec(3)));
    EXPECT_EQ(form->Parts().State.TabState(3), 0);
    EXPECT_EQ(form->Parts().State.TabState(0), 2);

    // Enable comes back without a read.
    form->Tabs().SSTabWave_MouseDown(0, Qt::RightButton);
    form->Menus().MenuItem_Click(mainwindow::MenuArray::FilePopup, 2);
    EXPECT_EQ(form->Parts().State.TabState(0), 1);
    EXPECT_EQ(ws.WaveRec(0).DispOn, 1);

    // Closing the last traces empties the window.
    boxes.Answer(platform::MsgOK).Answer(platform::MsgOK);
    form->Closing().CloseWave(0);
    form->Closing().CloseWave(3);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(form->Parts().State.TabState(i), 3) << i;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("QL518300C"));
    for (const platform::ShownMsgBox& b : boxes.Shown()) EXPECT_EQ(b.Text, QStringLiteral("Waveform Clear?"));
}

TEST_F(TraceFilesTest, CheckPathLengthFollowsTheRecordFields) {
    platform::MsgBoxScript boxes;
    const QString dir255 = QString(255, QLatin1Char('d'));
    const QString name47 = QString(47, QLatin1Char('n'));
    EXPECT_EQ(saving.CheckPathLength(dir255, name47, 4), 0);
    EXPECT_EQ(saving.CheckPathLength(dir255 + QChar(0) + QStringLiteral("tail"), name47, 4), 0);
    EXPECT_EQ(saving.CheckPathLength(dir255 + QLatin1Char('d'), name47, 4), 1);
    EXPECT_EQ(saving.CheckPathLength(dir255, name47 + QLatin1Char('n'), 13), 1);
    EXPECT_EQ(saving.CheckPathLength(dir255 + dir255, name47 + name47, 8), 0);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Path name is too long\r") + dir255 + QLatin1Char('d'));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::None);
    EXPECT_EQ(boxes.Shown()[1].Text, QStringLiteral("File name is too long\r") + name47 + QLatin1Char('n'));
}

TEST_F(TraceFilesTest, SaveWritesTheTraceBackInItsOwnKind) {
    Open({{0, Sample(3)}, {1, Sample(0)}});
    const QString dat = Sample(3);
    const std::int16_t kind = ws.CurWaveRec().FileKind;
    ASSERT_EQ(kind, tracefile::kKindDat);
    const QByteArray original = FileBytes(dat);
    platform::MsgBoxScript boxes;

    // Cancel at the question writes nothing.
    ws.CurWaveRec().Markers[1] = 4711;
    State(0).Mode = model::StepMarker;
    boxes.Answer(platform::MsgCancel);
    saving.Menu_Save();
    EXPECT_EQ(FileBytes(dat), original);

    // A write that fails half-way (the file size limit) leaves the old file.
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        boxes.Answer(platform::MsgOK).Answer(platform::MsgOK);
        saving.Menu_Save();
        setrlimit(RLIMIT_FSIZE, &old);
        ASSERT_EQ(boxes.Shown().size(), 3u);
        EXPECT_EQ(boxes.Shown()[2].Text, QStringLiteral("Media free area is not enough\r\n\r\n   small_trace.dat"));
        EXPECT_EQ(FileBytes(dat), original);
        EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), 4);
    }

    boxes.Answer(platform::MsgOK);
    saving.Menu_Save();
    EXPECT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[3].Text, QStringLiteral("Overwrite?"));
    EXPECT_NE(FileBytes(dat), original);
    EXPECT_EQ(ws.WorkWaveRec().SavedAnalysis, 7);
    // Read back in another slot: same kind, the marker written.
    Open({{0, Sample(3)}, {1, Sample(0)}, {4, Sample(3)}}, true);
    EXPECT_EQ(ws.WaveRec(4).FileKind, kind);
    EXPECT_EQ(ws.WaveRec(4).Markers[1], 4711);
    EXPECT_EQ(ws.WaveRec(4).SavedAnalysis, 7);
}

TEST_F(TraceFilesTest, SaveIntoAFolderRemovedMeanwhileSaysSoWithoutAskingToOverwrite) {
    Open({{0, Sample(3)}});
    const QString folder = QDir(data).absolutePath();
    const QString gone = folder + QStringLiteral("_gone");
    ASSERT_TRUE(QDir().rename(folder, gone));
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgOK).Answer(platform::MsgOK);
    saving.Menu_Save();
    ASSERT_TRUE(QDir().rename(gone, folder));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Directory does not exist\r\n\r\n   small_trace.dat"));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(TraceFilesTest, SavingWithoutTheQuestionWritesTheShownPoints) {
    Open({{0, Sample(3)}});
    const std::size_t i = static_cast<std::size_t>(ws.CurWaveRec().Sampling.Segments[0].FirstPoint) + 3;
    const std::uint16_t changed = static_cast<std::uint16_t>(ws.Cur().Data16[i] + 1234);
    ws.Cur().Data16[i] = changed;
    State(0).Mode = model::StepAutoZoom;
    platform::MsgBoxScript boxes;
    EXPECT_EQ(saving.SaveCurrentData(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    Open({{0, Sample(3)}, {4, Sample(3)}}, true);
    EXPECT_EQ(ws.Wave(4).Data16[i], changed);
    EXPECT_EQ(ws.WaveRec(4).SavedAnalysis, 5);
}

// At Large the Save As dialog and its controls show in the dialog font of
// that size, as the program's other dialogs do.
TEST_F(TraceFilesTest, SaveAsDialogTakesTheDialogFontOfTheWindowSize) {
    Open({{0, Sample(0)}});
    look.DlgFont.setPointSizeF(13.0);  // the dialog font at Large
    const QFont dlg = look.DlgFont;
    bool shown = false;
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<SaveFileDialog&>(d);
        shown = true;
        EXPECT_EQ(s.font(), dlg);
        for (const QWidget* w : std::initializer_list<const QWidget*>{s.FileName[0], s.Folder, s.CboType, s.CmdOK})
            EXPECT_EQ(w->font().pointSizeF(), dlg.pointSizeF()) << w->objectName().toStdString();
        return static_cast<int>(QDialog::Rejected);
    });
    saving.Menu_Saveas();
    tracedialogs::SetDialogRunner({});
    EXPECT_TRUE(shown);
}

TEST_F(TraceFilesTest, SaveAsOfAGroupWritesOneMultiTraceFile) {
    Open({{0, Sample(0)}, {1, Sample(2)}, {2, Sample(1)}});
    State(0).Group = State(1).Group = 3;
    const std::int32_t wl0 = ws.WaveRec(0).Wavelength;
    const std::int32_t points1 = ws.WaveRec(1).PointCount;
    platform::MsgBoxScript boxes;
    const bool wrote = SaveAsWith([&](SaveFileDialog& d) {
        EXPECT_EQ(d.Count(), 2);
        EXPECT_EQ(d.SaveType(), tracedialogs::SaveTypeSor);  // kind 5 preselects ".sor"
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeDat);
        d.FileName[0]->setText(QStringLiteral("pair.dat"));
    });
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(wrote);
    const QString pair = data + QStringLiteral("pair.dat");
    EXPECT_EQ(tracefile::DataFileTraceCount(pair.toUtf8().constData()), 2);
    EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), 5);
    // The records keep their names.
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(0).FileName), QLatin1String(kSamples[0]));
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(1).FileName), QLatin1String(kSamples[2]));

    // Opened through the dialog, the file fills two slots as one group; chosen
    // again, each member stays itself.
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(4, pair);
    });
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_NE(State(4).Group, 0);
    EXPECT_EQ(State(5).Group, State(4).Group);
    EXPECT_EQ(ws.WaveRec(4).Wavelength, wl0);
    EXPECT_EQ(ws.WaveRec(5).PointCount, points1);
    ASSERT_TRUE(QFile::remove(pair));
    OpenWith([](OpenFileDialog&) { return true; });
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(ws.WaveRec(4).Wavelength, wl0);
    EXPECT_EQ(ws.WaveRec(5).PointCount, points1);
}

TEST_F(TraceFilesTest, SaveAsOffersTheTypesOfTheTraceAndHandsTextOver) {
    Open({{0, Sample(0)}});
    ws.CurWaveRec().FileKind = 1;
    platform::MsgBoxScript boxes;
    SaveAsWith([](SaveFileDialog& d) {
        auto* model = qobject_cast<QStandardItemModel*>(d.CboType->model());
        for (int t = 0; t < 6; ++t) EXPECT_EQ(model->item(t)->isEnabled(), t == 3) << t;
        EXPECT_EQ(d.SaveType(), 3);
        d.FileName[0]->setText(QStringLiteral("print.dat"));
    });
    EXPECT_EQ(tracefile::DataFileTraceCount((data + QStringLiteral("print.dat")).toUtf8().constData()), 1);

    ws.CurWaveRec().FileKind = 5;
    QStringList paths;
    std::vector<int> traceSlots;
    links->OnShowSaveTextDlg = [&](const QStringList& p, const std::vector<int>& s, int count) {
        paths = p;
        traceSlots = s;
        EXPECT_EQ(count, 1);
        return model::DlgChanged;
    };
    // The text dialog's answer is the Save As's.
    EXPECT_TRUE(SaveAsWith([](SaveFileDialog& d) {
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeText);
        d.FileName[0]->setText(QStringLiteral("out.txt"));
    }));
    EXPECT_EQ(paths, QStringList{data + QStringLiteral("out.txt")});
    EXPECT_EQ(traceSlots, std::vector<int>{200});

    // A failed write does not count as saved.
    EXPECT_FALSE(SaveAsWith([](SaveFileDialog& d) { d.Folder->setText(QStringLiteral("/proc/no/such/dir/")); }));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Shown()[0].Text.endsWith(QStringLiteral("   otdrparser_example.sor")));
}

// As a user would: two public traces opened, one saved as ".dat" and as a
// ".sor" with its analysis, both copies reopened with the same events and
// markers.
TEST_F(TraceFilesTest, PublicTracesSurviveSavingAndReopening) {
    const QString a = testing_mainwindow::SamplePath("mooslerTxx__JDSU_MTS6000_1310_G.sor");
    const QString b = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    platform::MsgBoxScript boxes;
    Open({{0, a}, {1, b}});
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    ws.CurWaveRec().Markers[1] = ws.CurWaveRec().Markers[1] + 1000;
    const model::TraceRecord original = ws.CurWaveRec();
    ASSERT_GT(original.EventCount, 0);

    SaveAsWith([&](SaveFileDialog& d) {
        d.Folder->setText(data);
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeDat);
    });
    SaveAsWith([&](SaveFileDialog& d) {
        d.Folder->setText(data);
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeSorState);
    });
    EXPECT_TRUE(boxes.Shown().empty());
    const QString base = QFileInfo(a).completeBaseName();
    Open({{0, a}, {1, b}, {2, data + base + QStringLiteral(".dat")}, {3, data + base + QStringLiteral(".sor")}});
    ASSERT_EQ(ws.SelState.WaveCount, 4);
    EXPECT_EQ(ws.WaveRec(2).FileKind, tracefile::kKindDat);
    EXPECT_EQ(ws.WaveRec(3).FileKind, tracefile::kKindSorState);
    for (int s : {2, 3}) {
        const model::TraceRecord& r = ws.WaveRec(s);
        EXPECT_EQ(r.EventCount, original.EventCount) << s;
        for (int e = 0; e < original.EventCount; ++e) {
            EXPECT_EQ(r.Events[e].Position[0], original.Events[e].Position[0]) << s << " " << e;
            EXPECT_EQ(r.Events[e].SpliceLoss, original.Events[e].SpliceLoss) << s << " " << e;
        }
        for (int m = 0; m < 6; ++m) EXPECT_EQ(r.Markers[m], original.Markers[m]) << s << " " << m;
        EXPECT_EQ(r.PointCount, original.PointCount) << s;
    }
}

}  // namespace

namespace {

// Every trace of the sample folders opens as a user opens it: File > Open,
// the file chosen with slot 1's browse button. A ".dat" fills one slot per
// trace. A name longer than the record's 47 bytes is refused with a message
// (only traces of QL_EXTRA_SAMPLES have such names).
TEST_F(TraceFilesTest, EverySampleOpens) {
    const auto files = testsupport::SampleTraces({".sor", ".dat"});
    ASSERT_GE(files.size(), 21u);
    int opened = 0;
    for (const auto& file : files) {
        const QString path = QString::fromStdString(file.string());
        SCOPED_TRACE(path.toStdString());
        platform::MsgBoxScript boxes;
        OpenWith([&](OpenFileDialog& d) {
            for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
            return d.PlaceFile(0, path);
        });
        if (file.filename().string().size() > 47) {
            EXPECT_NE(file.parent_path(), testsupport::SamplesDir()) << "every trace in samples/ must open";
            EXPECT_EQ(ws.SelState.WaveCount, 0);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_TRUE(boxes.Shown()[0].Text.endsWith(QString::fromStdString(file.filename().string())));
            continue;
        }
        for (const auto& b : boxes.Shown()) ADD_FAILURE() << b.Text.toStdString();
        const int traces = tracefile::DataFileTraceCount(path.toUtf8().constData());
        ASSERT_EQ(ws.SelState.WaveCount, traces);
        for (int s = 0; s < traces; ++s) {
            EXPECT_EQ(Loaded(s), -1) << s;
            EXPECT_EQ(ws.WaveRec(s).HasWaveData, 1) << s;
            EXPECT_GT(ws.WaveRec(s).PointCount, 1000) << s;
            EXPECT_EQ(model::ByteToStr(ws.WaveRec(s).FileName), QString::fromStdString(file.filename().string()));
        }
        if (traces == 2) {
            EXPECT_EQ(ws.WaveRec(0).Wavelength, 1310);
            EXPECT_EQ(ws.WaveRec(1).Wavelength, 1550);
        }
        ++opened;
    }
    EXPECT_GE(opened, 21);
}

}  // namespace

namespace {

// While a report job runs, CurWave(0) holds 1000: Save of a grouped trace
// writes the working copy and indexes no slot.
TEST_F(TraceFilesTest, SaveWithNoCurrentSlotWritesTheWorkingCopy) {
    Open({{0, Sample(0)}, {1, Sample(1)}});
    State(0).Group = 7;
    State(1).Group = 7;
    const QString file = Sample(0);
    const QByteArray original = FileBytes(file);
    ws.CurWaveRec().Markers[1] += 98;
    ws.SelState.CurWave[0] = 1000;
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgOK);
    EXPECT_NO_THROW(saving.Menu_Save());
    EXPECT_TRUE(boxes.Unanswered() == 0);
    EXPECT_NE(FileBytes(file), original);
    ws.SelState.CurWave[0] = 0;
}

// Save As with no current slot offers the working copy alone, not the group
// of whatever slot 1000 would index, and writes it.
TEST_F(TraceFilesTest, SaveAsWithNoCurrentSlotOffersTheWorkingCopyAlone) {
    Open({{0, Sample(0)}, {1, Sample(1)}});
    State(0).Group = 7;
    State(1).Group = 7;
    ws.SelState.CurWave[0] = 1000;
    platform::MsgBoxScript boxes;
    int offered = 0;
    EXPECT_NO_THROW(SaveAsWith([&](SaveFileDialog& d) {
        offered = d.Count();
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeSor);
        d.FileName[0]->setText(QStringLiteral("copy.sor"));
    }));
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_GT(FileBytes(data + QStringLiteral("copy.sor")).size(), 0);
    ws.SelState.CurWave[0] = 0;
}

}  // namespace

namespace {

// Four traces turned into a dispersion set: written as "set.cdm" and as the
// four-member group "four.dat" in the data folder.
void WriteDispersionSet(model::Workspace& ws, const QString& folder) {
    const int wavelengths[4] = {1310, 1383, 1490, 1550};
    QString names[4];
    for (int i = 0; i < 4; ++i) names[i] = model::ByteToStr(ws.WaveRec(i).FileName);
    for (int i = 0; i < 4; ++i) {
        model::TraceRecord& r = ws.WaveRec(i);
        r.Wavelength = wavelengths[i];
        r.ActualWavelength = 0;
        model::StrToByte(folder, r.FileDir);
        std::memset(r.FileName, 0, sizeof r.FileName);
        model::StrToByte(QStringLiteral("set.cdm"), r.FileName);
    }
    ws.WaveRec(0).CDMarker = 1383.5;
    ws.WaveRec(0).CDCurSlot = 2;
    ws.WaveRec(3).DispOn = 0;
    model::CDData settings;
    settings.AproxFormula = 2;
    settings.RefWave = 1;
    ASSERT_EQ(tracefile::DataFileWriteCDM(4, settings), 0);
    std::memset(ws.WaveRec(0).FileName, 0, sizeof ws.WaveRec(0).FileName);
    model::StrToByte(QStringLiteral("four.dat"), ws.WaveRec(0).FileName);
    const std::uint8_t flags[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindDispersionMember, 1, flags), 0);
    // The slots hold their own files again.
    for (int i = 0; i < 4; ++i) {
        std::memset(ws.WaveRec(i).FileName, 0, sizeof ws.WaveRec(i).FileName);
        model::StrToByte(names[i], ws.WaveRec(i).FileName);
    }
}

}  // namespace

TEST_F(OpenSaveTest, ADispersionSetOpensWithItsStoredMemberCursorAndSettings) {
    Open({{0, Sample(0)}, {1, Sample(1)}, {2, Sample(2)}, {3, Sample(3)}});
    ASSERT_EQ(ws.SelState.WaveCount, 4);
    WriteDispersionSet(ws, data);
    if (HasFatalFailure()) return;
    platform::MsgBoxScript boxes;

    auto expectSet = [&](std::int16_t kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(ws.SelState.WaveCount, 4);
        EXPECT_EQ(ws.SelState.DispMode[1], 1);
        EXPECT_EQ(ws.SelState.CurWave[0], 2);
        EXPECT_EQ(links->CDMarkerWave(), 1383.5);
        EXPECT_EQ(tracestore::dg_cdSelectAprox(0, 0), 2);
        EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(0, 0), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Loaded(i), -1) << i;
            EXPECT_EQ(ws.WaveRec(i).FileKind, kind) << i;
        }
        for (int i = 4; i < 8; ++i) EXPECT_NE(Loaded(i), -1) << i;
        EXPECT_EQ(ws.WaveRec(1).Wavelength, 1383);
    };
    tracestore::dg_cdSelectAprox(0, 1);
    tracestore::dg_cdSelectWavelenNo(0, 1);
    Open({{0, data + QStringLiteral("set.cdm")}});
    expectSet(tracefile::kKindDispersionSet);
    EXPECT_EQ(ws.WaveRec(3).DispOn, 0);  // a set keeps its members' validity

    // Chosen with two other files, the set ends the reading: four slots.
    tracestore::dg_cdSelectAprox(0, 1);
    Open({{0, Sample(0)}, {1, data + QStringLiteral("set.cdm")}, {2, Sample(1)}});
    expectSet(tracefile::kKindDispersionSet);

    // The four members of one ".dat" group form the set too.
    tracestore::dg_cdSelectAprox(0, 1);
    tracestore::dg_cdSelectWavelenNo(0, 1);
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(0, data + QStringLiteral("four.dat"));
    });
    expectSet(tracefile::kKindDispersionMember);

    // Two members from each of two groups are no set.
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("four.dat"), data + QStringLiteral("other.dat")));
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        const bool placed =
            d.PlaceFile(0, data + QStringLiteral("four.dat")) && d.PlaceFile(4, data + QStringLiteral("other.dat"));
        for (int i : {2, 3, 6, 7}) d.FileName[i]->clear();
        return placed;
    });
    EXPECT_EQ(ws.SelState.WaveCount, 4);
    EXPECT_EQ(ws.SelState.DispMode[1], 0);

    // Back to the set of one group.
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(0, data + QStringLiteral("four.dat"));
    });
    ASSERT_EQ(ws.SelState.DispMode[1], 1);

    // The fibre-end layout: the graph commands, the marker position and the
    // fibre-end copy remain; a group member cannot be saved as it is.
    auto shown = [&](auto& items) {
        std::set<int> on;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] && items[i]->isVisible()) on.insert(static_cast<int>(i));
        return on;
    };
    EXPECT_EQ(shown(form->Parts().MenuItems.MenuMeasItem), (std::set<int>{0, 2, 17, 18, 19, 21, 22}));
    EXPECT_EQ(shown(form->Parts().MenuItems.MenuCopyItem), (std::set<int>{0, 2, 7}));
    EXPECT_FALSE(form->Parts().MenuItems.MenuFileItem[1]->isEnabled());
}

// The sample set as a user meets it: opened into the fibre-end view, fitted,
// saved under a new name with another member and cursor, and opened again.
TEST_F(OpenSaveTest, TheSampleSetSavedAsANewSetFileOpensAsSaved) {
    const QString sample = data + QStringLiteral("ql__dispersion.cdm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SOURCE_DIR "/samples/ql__dispersion.cdm"), sample));
    platform::MsgBoxScript boxes;
    Open({{0, sample}});
    ASSERT_EQ(ws.SelState.DispMode[1], 1);
    EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(0, 0), 3);
    ASSERT_EQ(cdcalc::a_CDCalcCoef(), 0);
    double zero = 0.0;
    ASSERT_EQ(cdcalc::a_CDGetZeroDispWavelen(&zero), 0);
    EXPECT_NEAR(zero, 1310.0, 1.0);

    // The 1383 nm member becomes the current one.
    model::StoreCurrentTrace(ws, 0);
    model::LoadCurrentTrace(ws, 1);
    ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 1;
    static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels).State.CDMarkerWave = 1490.0;
    EXPECT_TRUE(SaveAsWith([&](SaveFileDialog& d) { d.FileName[0]->setText(QStringLiteral("copy.cdm")); }));
    EXPECT_TRUE(boxes.Shown().empty());
    Open({{0, data + QStringLiteral("copy.cdm")}});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.SelState.DispMode[1], 1);
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(links->CDMarkerWave(), 1490.0);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).FileName), QStringLiteral("copy.cdm"));
}

// A fibre-end move of the marker spins ends in the fibre-end view: the
// current member's distance in its row, its line at the new place.
TEST_F(OpenSaveTest, FiberEndSpinMovesTheCurrentMembersLineAndDistance) {
    const QString sample = data + QStringLiteral("ql__dispersion.cdm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SOURCE_DIR "/samples/ql__dispersion.cdm"), sample));
    auto* panels = static_cast<dispersion::DispersionPanels*>(links->DispersionPanels.get());
    links->OnDispFiberEnd = [panels](int full) { panels->DispFiberEnd(full); };
    QObject::connect(form.get(), &mainwindow::MainForm::DrawFiberEndMarkers, form.get(),
                     [panels] { panels->DrawFiberEndMarkers(); });
    platform::MsgBoxScript boxes;
    Open({{0, sample}});
    ASSERT_EQ(ws.SelState.DispMode[1], 1);
    // The set opens at its stored zoom; the whole trace shows every fibre end.
    form->ViewButtons().CmdFullView_Click();
    const int cur = ws.SelState.CurWave[0];
    const std::int32_t before = ws.CurWaveRec().Markers[0];
    QWidget* line = form->Parts().Trace->MarkerLine[static_cast<std::size_t>(cur)];
    ASSERT_FALSE(line->isHidden());
    const int x = line->x();

    form->Bars().FiberEndMarkerUp(0);
    const model::TraceRecord& r = ws.CurWaveRec();
    EXPECT_GT(r.Markers[0], before);
    EXPECT_EQ(ws.WaveRec(cur).Markers[0], r.Markers[0]);
    EXPECT_GT(line->x(), x);
    auto* distance = form->findChild<QLabel*>(QStringLiteral("LblFiberEnd(%1)").arg(cur));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->text(), dispersion::FiberEndText(ws.Units, r.Markers[0], r.ZeroOffset, r.IOR));
    EXPECT_EQ(form->Parts().Trace->Overlay.Markers.CursorPos, r.Markers[0]);
    EXPECT_TRUE(boxes.Shown().empty());
}
