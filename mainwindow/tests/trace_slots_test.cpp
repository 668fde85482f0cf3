// The traces of the eight slots over a window's context: File > Open into
// the slots, the trace tabs (their looks, their popup's Disable and Close),
// closing one trace and clearing them all, with the traces shown refreshed
// as the window refreshes them and recording stand-ins for the panels,
// menus and floating windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/tests/trace_file_scripts.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/trace_closing.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_refresh.h"
#include "mainwindow/trace_saving.h"
#include "mainwindow/trace_tabs.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "slots/slot_ops.h"
#include "testsupport/file_bytes.h"
#include "ui/screen_colors.h"

namespace {

using testing_mainwindow::ChooseFiles;
using testing_mainwindow::CopySamples;
using testing_mainwindow::IsCopyOf;
using testing_mainwindow::kSamples;
using testing_mainwindow::OpenWithDialog;
using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

// The slots' topics wired as the window wires them: the traces shown drive
// the tabs, the tabs close through the closing, the opening refreshes both;
// the settings and the colours read and the slots registered as at the
// window's start.
class TraceSlotsTest : public testing_mainwindow::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        CopySamples(data);
        ASSERT_TRUE(mainwindow::ReadSettings(settings, ws));
        ui::InitColorTable(ws.Colors, window);
        tabs.Attach(MakeTabs());
        tabs.RegisterMenuRoutines(table);
        // As the window wires them: a tab click shows the trace, the popup's
        // Close closes it.
        QObject::connect(&tabs, &mainwindow::TraceTabs::TraceChosen, [this] { traces.WaveDisplay(); });
        QObject::connect(&tabs, &mainwindow::TraceTabs::CloseAsked, [this](int tab) { closing.CloseWave(tab); });
        window.setWindowTitle(QStringLiteral("QL518300C"));
        traces.AllWaveClear(1);
        traces.SetCaption();
        log.Calls.clear();
    }
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
        WindowContextTest::TearDown();
    }

    mainwindow::TraceTabWidgets MakeTabs() {
        mainwindow::TraceTabWidgets w{new QFrame(area), {}};
        for (platform::Panel3D*& tab : w.Tabs) tab = new platform::Panel3D(w.Frame);
        return w;
    }
    platform::Panel3D* Tab(int i) const { return tabs.TabPanels()[static_cast<std::size_t>(i)]; }
    // The tab popup's items: 1 Close, 2 Disable or Enable.
    void PopupItem(int tab, const char* routine) {
        tabs.SSTabWave_MouseDown(tab, Qt::RightButton);
        table.Routines.at(QString::fromLatin1(routine))();
    }

    void OpenWith(const std::function<bool(OpenFileDialog&)>& edit) {
        OpenWithDialog([this] { opening.Menu_Open(); }, edit);
    }
    void Open(const std::map<int, QString>& files, bool readAll = false, bool keep = false) {
        OpenWith([&](OpenFileDialog& d) { return ChooseFiles(d, files, readAll, keep); });
    }
    QString Sample(int i) const { return data + QLatin1String(kSamples[i]); }
    model::MeasStateEntry& State(int i) { return ws.MeasState[static_cast<std::size_t>(i)]; }
    int Loaded(int i) const { return ws.MeasState[static_cast<std::size_t>(i)].Loaded; }

    QTemporaryDir dir;
    QString data;
    mainwindow::MainSettingsState& st = settings;
    testing_mainwindow::RoutineTable table;
    mainwindow::TraceTabs tabs{ctx};
    mainwindow::TraceRefresh traces{ctx, roles, tabs};
    mainwindow::TraceClosing closing{ctx, traces, roles};
    testing_mainwindow::RecordedOpening opening{ctx, traces, tabs, roles};
};

TEST_F(TraceSlotsTest, OpeningThreeTracesFillsSlotsTabsAndTheCurrentTrace) {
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
        EXPECT_EQ(tabs.TabState(i), expectTab[i]) << i;
        EXPECT_EQ(Loaded(i), expectTab[i] == 3 ? 0 : -1) << i;
        EXPECT_EQ(tracestore::Registered(i)->Rec, &ws.WaveRec(i)) << i;
    }
    for (int s : {200, 201, 202, 203}) EXPECT_EQ(tracestore::Registered(s)->Rec, &ws.SlotByNumber(s)->Rec) << s;
    EXPECT_EQ(Tab(1)->Caption(), QStringLiteral("otdrpars"));
    EXPECT_EQ(Tab(5)->Caption(), QStringLiteral("pyotdr_d"));
    EXPECT_EQ(Tab(2)->Caption(), QStringLiteral("3"));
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

TEST_F(TraceSlotsTest, LoadedFilesChosenAgainAreNotReadAndKeepTheirState) {
    Open({{0, Sample(0)}, {1, Sample(2)}});
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    ASSERT_EQ(ws.SelState.CurWave[0], 0);
    // Work on both traces: the current one in the working copy only.
    ws.CurWaveRec().Markers[1] = 4711;
    ws.WaveRec(1).Markers[2] = 815;
    State(1).VOffset = 1500;
    State(1).Mode = 1;
    tabs.SSTabWave_State(1, 2);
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
        EXPECT_EQ(tabs.TabState(i) == 3, false) << i;
    }
    EXPECT_EQ(ws.WaveRec(6).Markers[2], 815);
    EXPECT_EQ(State(6).VOffset, 1500);
    EXPECT_EQ(State(6).Mode, 1);
    EXPECT_EQ(tabs.TabState(6), 2);  // a disabled trace stays disabled
    EXPECT_EQ(ws.WaveRec(6).DispOn, 0);
    EXPECT_EQ(tracestore::SearchWorkOf(6)->ZeroTable, zero1);
    // Two copies of one trace, one of them current.
    EXPECT_EQ(ws.SelState.CurWave[0], 3);
    EXPECT_EQ(tabs.TabState(3), 0);
    EXPECT_EQ(tabs.TabState(4), 1);
}

TEST_F(TraceSlotsTest, AReadErrorKeepsTheTracesAlreadyLoadedAndRefreshes) {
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
        EXPECT_EQ(tabs.TabState(i) == 3, loaded[i] == 0) << i;
    }
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(5).FileName), QLatin1String(kSamples[0]));
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(7).FileName), QLatin1String(kSamples[1]));
    EXPECT_EQ(ws.SelState.CurWave[0], 0);
    EXPECT_EQ(tabs.TabState(0), 0);
    EXPECT_TRUE(IsCopyOf(ws.CurWaveRec(), ws.WaveRec(0)));
}

// A name may have 47 characters however many bytes each takes: Japanese
// names of 33 (85 bytes) and 47 characters (123 bytes) outgrow the record's
// 47-byte name field, yet open, show, save and save as under the whole name;
// a name of 48 characters is refused, and the next dialog still offers its
// folder.
TEST_F(TraceSlotsTest, LongJapaneseNamesOpenShowAndSaveUnderTheirWholeName) {
    const QString n33 = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.sor");
    const QString n47 =
        QStringLiteral("東京都千代田区神田錦町三丁目北側歩道下地中幹線ケーブル第十二区間予備心線番号00004.sor");
    const QString n48 =
        QStringLiteral("東京都千代田区神田錦町三丁目北側歩道下地中幹線ケーブル第十二区間予備心線番号000004.sor");
    ASSERT_EQ(n33.size(), 33);
    ASSERT_EQ(n47.size(), 47);
    ASSERT_EQ(n48.size(), 48);
    for (const QString& n : {n33, n47, n48}) ASSERT_TRUE(QFile::copy(Sample(0), data + n));
    const QStringList files = QDir(data).entryList(QDir::Files);

    platform::MsgBoxScript boxes;
    Open({{0, data + n33}, {1, data + n47}});
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(model::FileNameOf(ws.WaveRec(0)), n33);
    EXPECT_EQ(model::FileNameOf(ws.WaveRec(1)), n47);
    EXPECT_EQ(model::FileNameOf(ws.CurWaveRec()), n33);
    // The field holds what fits, cut between two characters.
    const QString field = model::ByteToStr(ws.WaveRec(1).FileName);
    EXPECT_TRUE(n47.startsWith(field)) << field.toStdString();
    EXPECT_EQ(field.toUtf8().size(), 45);
    EXPECT_EQ(Tab(0)->Caption(), QStringLiteral("千代田区"));
    EXPECT_EQ(Tab(0)->toolTip(), n33);
    EXPECT_EQ(Tab(1)->toolTip(), n47);
    // The dialog shows the loaded traces whole.
    OpenWith([&](OpenFileDialog& d) {
        EXPECT_EQ(d.FileName[0]->text(), n33);
        EXPECT_EQ(d.FileName[1]->text(), n47);
        return false;
    });

    // Save writes the file it was read from, under no other name.
    mainwindow::TraceSaving saving{ctx};
    const QByteArray before = testsupport::FileBytes(data + n33);
    ws.CurWaveRec().Markers[1] += 4711;
    State(0).Mode = model::StepMarker;
    boxes.Answer(platform::MsgOK);
    saving.Menu_Save();
    EXPECT_NE(testsupport::FileBytes(data + n33), before);
    EXPECT_EQ(QDir(data).entryList(QDir::Files), files);
    // Save As offers the whole name and writes under it.
    ws.SelState.CurWave[0] = 1;
    ws.SelState.MeasStateNo = 1;
    model::LoadCurrentTrace(ws, 1);
    const QByteArray before47 = testsupport::FileBytes(data + n47);
    ws.CurWaveRec().Markers[1] += 4711;
    testing_mainwindow::SaveAsWithDialog([&] { EXPECT_TRUE(saving.Menu_Saveas()); },
                                         [&](SaveFileDialog& d) { EXPECT_EQ(d.FileName[0]->text(), n47); });
    EXPECT_NE(testsupport::FileBytes(data + n47), before47);
    EXPECT_EQ(QDir(data).entryList(QDir::Files), files);
    // One character more is refused, in Save As as in Open.
    const QByteArray before48 = testsupport::FileBytes(data + n48);
    testing_mainwindow::SaveAsWithDialog([&] { EXPECT_FALSE(saving.Menu_Saveas()); },
                                         [&](SaveFileDialog& d) { d.FileName[0]->setText(n48); });
    EXPECT_EQ(testsupport::FileBytes(data + n48), before48);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].Text, QStringLiteral("File name is too long\r") + n48);

    traces.AllWaveClear(1);
    Open({{0, data + n48}});
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[2].Text, QStringLiteral("File name is too long\r") + n48);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    OpenWith([&](OpenFileDialog& d) {
        EXPECT_EQ(d.Folder[0]->text(), data);
        return false;
    });
}

TEST_F(TraceSlotsTest, ClearingAllTracesRegistersTheDisplaySlotsAgainAndKeepsTheMode) {
    Open({{0, Sample(0)}, {3, Sample(1)}});
    model::TraceSlot stray;
    tracestore::d_SetAddr5183(3, &stray.Rec, stray.Data16.data(), stray.Data32.data());
    tracestore::d_SetAddr5183(201, &stray.Rec, stray.Data16.data(), stray.Data32.data());
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    traces.AllWaveClear(1);
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeBothEnds);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tracestore::Registered(i)->Rec, &ws.WaveRec(i)) << i;
        EXPECT_EQ(Loaded(i), 0) << i;
        EXPECT_EQ(tabs.TabState(i), 3) << i;
        EXPECT_EQ(Tab(i)->Caption(), QString::number(i + 1)) << i;
    }
    EXPECT_EQ(tracestore::Registered(200)->Rec, &ws.CurWaveRec());
    EXPECT_EQ(tracestore::Registered(201)->Rec, &ws.BothWaveRec());
    EXPECT_EQ(tracestore::Registered(202)->Rec, &ws.DiffWaveRec());
    EXPECT_EQ(tracestore::Registered(203)->Rec, &ws.WorkWaveRec());
    EXPECT_EQ(ws.FiberCount(), 1);
}

TEST_F(TraceSlotsTest, ClosingTracesChoosesTheNextCurrentAndKeepsTheWorkingCopy) {
    Open({{0, Sample(0)}, {1, Sample(1)}, {2, Sample(2)}, {3, Sample(0)}});
    platform::MsgBoxScript boxes;
    // Disable tab 0 through the popup, then make slot 1 current.
    PopupItem(0, "DisableTab");
    EXPECT_EQ(tabs.TabState(0), 2);
    EXPECT_EQ(ws.WaveRec(0).DispOn, 0);
    model::StoreCurrentTrace(ws, 0);
    model::LoadCurrentTrace(ws, 1);
    ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 1;
    tabs.SSTabWave_State(1, 0);
    ws.CurWaveRec().Markers[1] = 4711;  // not yet stored back

    // Cancel keeps everything.
    boxes.Answer(platform::MsgCancel);
    closing.CloseWave(2);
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
    closing.CloseWave(2);
    EXPECT_EQ(ws.SelState.WaveCount, 3);
    EXPECT_EQ(Loaded(2), 0);
    EXPECT_EQ(tabs.TabState(2), 3);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, -1);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, -1);
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(ws.CurWaveRec().Markers[1], 4711);
    EXPECT_EQ(State(1).Mode, model::StepEventTable);
    EXPECT_EQ(State(1).VOffset, 0);

    // Closing the current trace: the first remaining shown trace (slot 0 is
    // disabled) becomes current.
    boxes.Answer(platform::MsgOK);
    PopupItem(1, "CloseWave(Tab)");
    EXPECT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(ws.SelState.CurWave[0], 3);
    EXPECT_EQ(ws.SelState.MeasStateNo, 3);
    EXPECT_TRUE(IsCopyOf(ws.CurWaveRec(), ws.WaveRec(3)));
    EXPECT_EQ(tabs.TabState(3), 0);
    EXPECT_EQ(tabs.TabState(0), 2);

    // Enable comes back without a read.
    PopupItem(0, "DisableTab");
    EXPECT_EQ(tabs.TabState(0), 1);
    EXPECT_EQ(ws.WaveRec(0).DispOn, 1);

    // Closing the last traces empties the window.
    boxes.Answer(platform::MsgOK).Answer(platform::MsgOK);
    closing.CloseWave(0);
    closing.CloseWave(3);
    EXPECT_EQ(ws.SelState.WaveCount, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tabs.TabState(i), 3) << i;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QL518300C"));
    for (const platform::ShownMsgBox& b : boxes.Shown()) EXPECT_EQ(b.Text, QStringLiteral("Waveform Clear?"));
}

TEST_F(TraceSlotsTest, TabLooksAndColours) {
    const auto& colour = ws.Colors.WaveColor;
    ASSERT_EQ(colour[1], 0xFFu);
    tabs.SSTabWave_State(1, 1);
    tabs.SSTabWave_State(3, 0);
    tabs.SSTabWave_State(1, 0);
    EXPECT_EQ(tabs.TabState(3), 1);
    EXPECT_EQ(Tab(3)->BevelOuter(), platform::Panel3D::BevelRaised);
    EXPECT_EQ(Tab(3)->ForeColor(), colour[3]);
    EXPECT_EQ(Tab(3)->BackColor(), platform::Panel3D::ButtonFaceColor());
    EXPECT_EQ(Tab(1)->BevelOuter(), platform::Panel3D::BevelInset);
    EXPECT_EQ(Tab(1)->BackColor(), 0xFFu);
    EXPECT_EQ(Tab(1)->ForeColor(), 0xFFFF00u);

    // The same state again changes nothing, not even colours set meanwhile.
    Tab(1)->SetForeColor(0x123456);
    tabs.SSTabWave_State(1, 0);
    EXPECT_EQ(Tab(1)->ForeColor(), 0x123456u);

    // Disabled: the trace is not drawn, in its slot and in the working copy.
    ws.SelState.CurWave[0] = 3;
    tabs.SSTabWave_State(3, 2);
    EXPECT_EQ(ws.WaveRec(3).DispOn, 0);
    EXPECT_EQ(ws.CurWaveRec().DispOn, 0);
    EXPECT_TRUE(Tab(3)->font().strikeOut());
    EXPECT_EQ(Tab(3)->BevelOuter(), platform::Panel3D::BevelNone);
    tabs.SSTabWave_State(3, 0);  // selected again: marks off, trace colour as background
    EXPECT_EQ(ws.WaveRec(3).DispOn, 1);
    EXPECT_EQ(ws.CurWaveRec().DispOn, 1);
    EXPECT_FALSE(Tab(3)->font().strikeOut());
    EXPECT_FALSE(Tab(3)->font().underline());
    EXPECT_EQ(Tab(3)->BackColor(), colour[3]);
    EXPECT_EQ(tabs.TabState(1), 1);

    // Empty on the selected tab: grey on button face, nobody promoted.
    tabs.SSTabWave_State(3, 3);
    EXPECT_EQ(Tab(3)->ForeColor(), 0x808080u);
    EXPECT_EQ(Tab(3)->BackColor(), platform::Panel3D::ButtonFaceColor());
    EXPECT_EQ(tabs.TabState(1), 1);
}

}  // namespace
