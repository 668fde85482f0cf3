// The automation class over a workspace of its own, the recording window, the
// report state and job, and the public both-ends pair in samples/.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "automation/core/automation_class.h"
#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/settings.h"
#include "testsupport/recording_automation_host.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"

namespace {

// The sequence tests need both samples to have the same wavelength, because BothEndMeasureFileOpen
// answers 1 for a pair that differs.
const QString kPairA = QStringLiteral(QL_SAMPLES_DIR "/ql__pair_A_to_B_1550.sor");
const QString kPairB = QStringLiteral(QL_SAMPLES_DIR "/ql__pair_B_to_A_1550.sor");

// The window's question runs an event loop of its own: calls may arrive
// while it waits.
class QuestionWindow : public testsupport::RecordingAutomationHost {
public:
    using RecordingAutomationHost::RecordingAutomationHost;
    // Runs the test's hook first and then gives the recorded answer, so calls made in the hook
    // arrive while Release is still waiting for its question.
    bool QueryUnload() override {
        if (DuringQuestion) DuringQuestion();
        return RecordingAutomationHost::QueryUnload();
    }
    std::function<void()> DuringQuestion;
};

// The graph records what it is asked to write and what the pair's view was.
class AutomationClassTest : public ::testing::Test, public automation::WaveGraph {
protected:
    AutomationClassTest() {
        // The trace store is reached through free functions and is not a member of the fixture, so
        // it is initialised here and again in the destructor to keep one test's slots out of the
        // next.
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(ws);
        // The settings path points into the temporary directory, away from any settings of the
        // user.
        model::StrToByte(dir.filePath(QStringLiteral("QL518300C.INI")), settings.IniData.IniPath);
        // Unit 0 is the baseline that tests compare with after a sequence, which itself works in
        // unit 1.
        ws.Units.DistUnit = 0;
        model::SetUnitFormat(ws);
        // Create passes this pointer to the window, so it has to be set before a test creates the
        // object.
        cls.Events = events;
    }
    // Runs while ws still exists, as members are destroyed only after the destructor's body.
    ~AutomationClassTest() override { tracestore::d_ini_commem(); }

    // The slot number goes into the first line, so that the text recorded by Write shows which
    // slot the caption was asked for.
    void Caption(int slot, automation::WaveCaption& lines, automation::WaveNames& names) override {
        lines[0] = QStringLiteral("caption %1").arg(slot);
        names = {QStringLiteral("A"), QStringLiteral("B")};
    }
    std::int16_t Write(const QString& path, int a, int b, const automation::WaveCaption& lines,
                       const automation::WaveNames&) override {
        // An entry reads "graph.svg:0,4:caption 0": the file name, the two slots and the caption's
        // first line.
        written << QStringLiteral("%1:%2,%3:%4").arg(QFileInfo(path).fileName()).arg(a).arg(b).arg(lines[0]);
        // What the graph sees: the pair's view made current.
        seenCurWave = ws.SelState.CurWave[0];
        return static_cast<std::int16_t>(writeOk ? 0 : 1);
    }

    // A parameter set that is accepted as it stands: two elements in each array and the optional
    // features off. Tests change single fields to reach one refusal or one setting at a time.
    automation::BothEndParameters Params() {
        automation::BothEndParameters p;
        p.Direction = 1;
        p.NumberofWave = 1;
        p.UseSiteInfo = {0, 0};
        p.SiteAsName = {QStringLiteral("East"), QStringLiteral("West")};
        p.MeasuredPatchCord = {false, false};
        p.PatchCordExistsNo = {0, 0};
        return p;
    }

    // Parameters, start and the pair read and combined.
    void RunPair() {
        // A failed ASSERT leaves only this helper and not the test that called it, so the first
        // failure reported is the one to look at. On success the sequence is still open, and the
        // test or Release has to end it.
        ASSERT_EQ(cls.SetBothEndMeasureParameter(Params()), std::int16_t{0});
        ASSERT_EQ(cls.BothEndMeasureStart(), 0);
        ASSERT_EQ(cls.BothEndMeasureFileOpen(kPairA, kPairB), 0);
        ASSERT_EQ(cls.BothEndMeasureExecute(), 0);
    }

    // Members are built in the order they are declared, and the later ones hold references to the
    // earlier: the report state needs ws and settings, the job needs the state, and cls needs the
    // window and the job.
    QTemporaryDir dir;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    report::ReportState st{ws, settings};
    // No window, but the job's passes of events as the test scripts them.
    struct EventsWindow : reportrun::NoJobWindow {
        void ProcessEvents() override {
            // Lets a test step in at the point where a running job passes events, which is where
            // client calls can arrive in the middle of a report.
            if (OnEvents) OnEvents();
        }
        std::function<void()> OnEvents;
    };
    print::PrintEngine engine;
    reportrun::NoPrintedReports printed;
    EventsWindow jobWindow;
    reportrun::ReportJob job{ws, st, engine, printed, jobWindow};
    QStringList calls;
    QuestionWindow window{calls};
    std::shared_ptr<mainwindow::RecordingAutomationEvents> events =
        std::make_shared<mainwindow::RecordingAutomationEvents>();
    // The fixture itself is the graph, so GetWaveFile ends up in Caption and Write above.
    automation::AutomationClass cls{ws, window, st, job, *this};
    QStringList written;
    bool writeOk = true;
    // Stays -1 until Write has run, so a view of slot 0 cannot be confused with no call at all.
    int seenCurWave = -1;
};

TEST_F(AutomationClassTest, CreationMakesTheObjectIFObjectAndReleaseAsksQuitBeforeUnloading) {
    // The hold is taken before the creation to show that Create drops it.
    cls.DisableMenu();
    cls.Create();
    EXPECT_EQ(window.IFObject, events);
    EXPECT_TRUE(calls.contains(QStringLiteral("BringWindowToFront")));
    EXPECT_FALSE(cls.MenusHeld());

    // "No": the window stays, the object is gone.
    window.QuitAnswer = false;
    EXPECT_FALSE(cls.Release());
    EXPECT_EQ(calls.filter(QStringLiteral("QueryUnload")).size(), 1);
    // contains compares whole entries, so the "QueryUnload" already recorded does not match here,
    // whereas filter above matches parts of an entry.
    EXPECT_FALSE(calls.contains(QStringLiteral("Unload")));
    EXPECT_EQ(window.IFObject, nullptr);

    // A "No" has cleared created_, so this Create is not taken for a repeated one and sets
    // IFObject again.
    cls.Create();
    window.QuitAnswer = true;
    EXPECT_TRUE(cls.Release());
    EXPECT_EQ(calls.last(), QStringLiteral("Unload"));
    EXPECT_EQ(window.IFObject, nullptr);
}

// Covers the reset made by AddSpecialMainMenu, the bounds of the item number and the hiding of the
// menu.
TEST_F(AutomationClassTest, SpecialMenuItemsAreAddedByNumberOnly) {
    EXPECT_EQ(cls.AddSpecialMainMenu(QStringLiteral("Client")), 0);
    EXPECT_EQ(window.SpecialTitle, QStringLiteral("Client"));
    EXPECT_TRUE(window.SpecialVisible);
    EXPECT_TRUE(window.IsSpecialItemVisible(0));
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(window.IsSpecialItemVisible(i)) << i;

    const auto before = window.SpecialCaption;
    // 10 and -1 are the nearest numbers outside 0 to 9. The captions are compared as a whole, so a
    // write to any item would show.
    for (std::int16_t n : {std::int16_t{10}, std::int16_t{-1}}) {
        EXPECT_EQ(cls.AddSpecialSubMenu(QStringLiteral("x"), n), 1) << n;
        EXPECT_EQ(window.SpecialCaption, before) << n;
    }
    EXPECT_EQ(cls.AddSpecialSubMenu(QStringLiteral("Third"), 3), 0);
    EXPECT_EQ(window.SpecialCaption[3], QStringLiteral("Third"));
    EXPECT_TRUE(window.IsSpecialItemVisible(3));

    EXPECT_EQ(cls.DeleteSpecialMenu(), 0);
    EXPECT_FALSE(window.SpecialVisible);
}

TEST_F(AutomationClassTest, DisablingTwiceThenEnablingRestoresTheFirstSavedStates) {
    // Two menus start disabled, so restoring is told apart from simply enabling all ten.
    window.SetTopMenuEnabled(2, false);
    window.SetTopMenuEnabled(6, false);
    EXPECT_EQ(cls.DisableMenu(), 0);
    EXPECT_TRUE(cls.MenusHeld());
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(window.TopMenuEnabled(i)) << i;
    // Had this call saved again, all ten states would be stored as disabled and the loop below
    // would fail for the eight menus that were on.
    EXPECT_EQ(cls.DisableMenu(), 0);  // saves nothing more
    EXPECT_EQ(cls.EnabledMenu(), 0);
    EXPECT_FALSE(cls.MenusHeld());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(window.TopMenuEnabled(i), i != 2 && i != 6) << i;
    // Enabling again changes nothing.
    window.SetTopMenuEnabled(0, false);
    // Without a hold the call returns before its loop. If it ran the loop, the saved state of menu
    // 0, which was on, would switch the menu back on.
    EXPECT_EQ(cls.EnabledMenu(), 0);
    EXPECT_FALSE(window.TopMenuEnabled(0));

    // The states a window refresh hands over while held are what comes back.
    cls.DisableMenu();
    std::array<bool, 10> refreshed{};
    // Only menu 4 is on in the states handed over, a pattern that neither the window nor the first
    // save had, so the result can come from nowhere else.
    refreshed[4] = true;
    cls.KeepTopMenuStates(refreshed);
    cls.EnabledMenu();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(window.TopMenuEnabled(i), i == 4) << i;
}

TEST_F(AutomationClassTest, FileOpenReadsOnlyAbsolutePathsThroughTheWindow) {
    // The window answers 0 only for slot 2, so a 0 from the class shows that the number was passed
    // on and the answer passed back.
    window.OpenFile = [](const QString&, int slot) { return slot == 2 ? 0 : 3; };
    const struct {
        QString path;
        int result;
        bool reachesWindow;
    } cases[] = {
        {QStringLiteral("traces/a.sor"), 3, false},
        {QString(), 3, false},
        {QStringLiteral("/made/up/a") + QChar(0) + QStringLiteral(".sor"), 3, false},
        {QStringLiteral("/made/up/a.sor"), 0, true},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(cls.FileOpen(c.path, 2), c.result) << c.path.toStdString();
        // The class's refusal and a failed open by the window are both 3 here, so the recorded
        // calls tell whether the window was reached.
        EXPECT_EQ(calls.size() == 1, c.reachesWindow) << c.path.toStdString();
    }
    EXPECT_EQ(calls.last(), QStringLiteral("FileOpen(/made/up/a.sor,2)"));
}

TEST(ClientText, AtMost256CharactersCountingCodePoints) {
    // One character of two units separates the two ways of counting: 256 of them are 512 units and
    // pass, while 257 are 514 and fail.
    const QString face = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units
    const struct {
        QString text;
        bool ok;
    } cases[] = {
        {QString(), true},
        {QString(256, QLatin1Char('a')), true},
        {QString(257, QLatin1Char('a')), false},
        {face.repeated(256), true},
        {face.repeated(257), false},
        {QString(32 * 1024 * 1024, QLatin1Char('a')), false},
    };
    // The failure message gives only the size, which keeps the text of 32 Mi characters out of the
    // output.
    for (const auto& c : cases) EXPECT_EQ(automation::ClientTextOk(c.text), c.ok) << c.text.size();
}

TEST_F(AutomationClassTest, ParametersRefuseShortArraysAndOutOfRangeThresholdsAndSetFlagsBothWays) {
    auto p = Params();
    // One element is too few, since the class reads both sites.
    p.MeasuredPatchCord = {true};
    EXPECT_FALSE(cls.SetBothEndMeasureParameter(p));
    p = Params();
    p.ReAutoSearch = true;
    // 40000 lies above 32767, the largest value of the 16-bit setting, and is looked at only
    // because ReAutoSearch is on.
    p.FiberEndThr = 40000.0;
    EXPECT_FALSE(cls.SetBothEndMeasureParameter(p));
    p = Params();
    // The long name is given to site B, which shows that the second element is checked as well as
    // the first.
    p.SiteAsName[1] = QString(257, QLatin1Char('w'));
    EXPECT_FALSE(cls.SetBothEndMeasureParameter(p));
    // Starting writes parameters that are pending, so settings still at their defaults afterwards
    // show that none of the three refused sets was kept.
    ASSERT_EQ(cls.BothEndMeasureStart(), 0);
    EXPECT_EQ(st.ReportWaveSetting(1).ReSearch, 0);  // nothing written
    EXPECT_TRUE(st.ReportSiteSetting(2).SiteAsName.isEmpty());
    ASSERT_EQ(cls.BothEndMeasureEnd(), 0);

    p = Params();
    p.UseReference = true;
    p.ReAutoSearch = true;
    p.SpliceThr = 0.2;
    p.RetLossThr = 50.0;
    // A half shows the rounding rule: 4.5 must arrive as 4, where rounding halves up would give 5.
    p.FiberEndThr = 4.5;
    p.UseIOR = true;
    p.IORValue = 1.4682;
    p.MeasuredPatchCord = {true, false};
    // Site B has a number but no measured cord, so its 3 must be stored as 0.
    p.PatchCordExistsNo = {2, 3};
    p.IteUsedID = 2;
    ASSERT_EQ(cls.SetBothEndMeasureParameter(p), std::int16_t{0});
    // Bound by reference, so the same record is read before the start, after it and after the
    // later change.
    const report::ReportWaveSettingRec& w = st.ReportWaveSetting(1);
    // The parameters are the sequence's until it starts.
    EXPECT_EQ(w.ReSearch, 0);
    EXPECT_TRUE(st.ReportSiteSetting(1).SiteAsName.isEmpty());
    // WriteParameters stores 1 or 2 here, so 0 means it has not run yet.
    EXPECT_EQ(st.ReportOutputParam.FiberNameSelectItem, 0);
    ASSERT_EQ(cls.BothEndMeasureStart(), 0);
    EXPECT_TRUE(cls.bUseReference);
    EXPECT_NE(w.UseReference, 0);
    EXPECT_NE(w.ReSearch, 0);
    EXPECT_EQ(w.ReSearchFiberEnd, 4);  // rounded half to even
    EXPECT_DOUBLE_EQ(w.ReSearchSpliceLoss, 0.2);
    EXPECT_DOUBLE_EQ(w.ReSearchReturnLoss, 50.0);
    EXPECT_NE(w.IorOn, 0);
    EXPECT_DOUBLE_EQ(w.IorValue, 1.4682);
    EXPECT_EQ(st.ReportSiteSetting(1).PatchCodeExistsNo, 2);
    EXPECT_EQ(st.ReportSiteSetting(2).PatchCodeExistsNo, 0);  // not measured
    EXPECT_EQ(st.ReportSiteSetting(1).SiteAsName, QStringLiteral("East"));
    EXPECT_EQ(st.ReportOutputParam.FiberNameSelectItem, 2);

    // Off again, in the open sequence: written at once; the flags clear,
    // the thresholds and the IOR stay.
    ASSERT_EQ(cls.SetBothEndMeasureParameter(Params()), std::int16_t{0});
    EXPECT_FALSE(cls.bUseReference);
    EXPECT_EQ(w.UseReference, 0);
    EXPECT_EQ(w.ReSearch, 0);
    EXPECT_EQ(w.IorOn, 0);
    EXPECT_EQ(w.ReSearchFiberEnd, 4);
    EXPECT_DOUBLE_EQ(w.IorValue, 1.4682);
    // Without an item id the selection goes back from 2 to 1, not to the initial 0.
    EXPECT_EQ(st.ReportOutputParam.FiberNameSelectItem, 1);
    EXPECT_EQ(cls.BothEndMeasureEnd(), 0);
}

TEST_F(AutomationClassTest, SequenceMethodsWithoutAStartFailAndTouchNoSlot) {
    // A copy of slot 0 from before the calls, compared byte by byte at the end to show that no
    // file was read into it.
    const model::TraceRecord before = ws.WaveRec(0);
    automation::BothEndResult r;
    automation::FiberAcceptanceResult fa;
    std::array<automation::EventTableResult, 2> et;
    // The failure codes differ by method: the reference open answers 2, the file open and the
    // event result -1, and the others 1. Clients depend on these numbers.
    EXPECT_EQ(cls.BothEndMeasureReferenceFileOpen(kPairA, kPairB), 2);
    EXPECT_EQ(cls.BothEndMeasureFileOpen(kPairA, kPairB), -1);
    EXPECT_EQ(cls.BothEndMeasureExecute(), 1);
    EXPECT_EQ(cls.GetBothEndMeasureResult(0, r), std::int16_t{-1});
    EXPECT_EQ(cls.GetFiberAcceptanceResult(fa), 1);
    EXPECT_EQ(cls.GetEventTableResult(et), 1);
    EXPECT_EQ(cls.GetWaveFile(dir.filePath(QStringLiteral("g.svg"))), 1);
    EXPECT_EQ(cls.BothEndMeasureEnd(), 1);
    EXPECT_EQ(std::memcmp(&before, &ws.WaveRec(0), sizeof before), 0);
    // The graph path was absolute and its directory exists, so only the missing sequence can have
    // kept Write from running.
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(window.FormEnabled);
}

// The pair's graph is drawn with the pair made current; the current trace
// comes back with its own whole file name, also where the pair's name has
// the same cut or a short one, so that a Save afterwards writes its file.
TEST_F(AutomationClassTest, GetWaveFileLeavesTheCurrentTraceItsWholeName) {
    RunPair();
    // Differs from the first pair name below only in its last digit, so a name shortened at the
    // end would look the same for both.
    const QString own = QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号004.sor");
    model::SetFileName(ws.CurWaveRec(), own);
    for (const QString& pair :
         {QStringLiteral("千代田区神田錦町三丁目幹線ケーブル第十二区間心線番号005.sor"), QStringLiteral("pair.sor")}) {
        // Each round gives the pair's record a new name, which GetWaveFile copies into the current
        // record for the drawing and has to take out again.
        model::SetFileName(ws.WaveRec(0), pair);
        ASSERT_EQ(cls.GetWaveFile(dir.filePath(QStringLiteral("graph.svg"))), 0);
        EXPECT_EQ(model::FileNameOf(ws.CurWaveRec()), own) << pair.toStdString();
        // The pair's own name must survive as well, so restoring the view may not write back into
        // slot 0.
        EXPECT_EQ(model::FileNameOf(ws.WaveRec(0)), pair);
    }
    EXPECT_EQ(cls.BothEndMeasureEnd(), 0);
}

TEST_F(AutomationClassTest, StartOutsideTheNormalModeLeavesTheFibreSetAlone) {
    // Five fibres and a wavelength of 1625 in fibre 3 mark the set, so that replacing or resizing
    // it would be noticed.
    model::SizeFiberSet(ws, 5);
    ws.FiberWaveRec(3).Wavelength = 1625;
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    EXPECT_EQ(cls.BothEndMeasureStart(), 1);
    EXPECT_EQ(ws.FiberCount(), 5);
    EXPECT_EQ(ws.FiberWaveRec(3).Wavelength, 1625);
    EXPECT_TRUE(window.FormEnabled);
    // A refused start leaves no sequence, so ending it fails as well and puts nothing back over
    // the fibre set.
    EXPECT_EQ(cls.BothEndMeasureEnd(), 1);
    EXPECT_EQ(ws.FiberCount(), 5);
}

TEST_F(AutomationClassTest, SequenceOnThePairGivesTheReportFiguresAndPutsEverythingBack) {
    // A user trace in slot 0 and the user's unit (kf).
    ws.WaveRec(0).Wavelength = 1310;
    model::StrToByte(QStringLiteral("user.sor"), ws.WaveRec(0).FileName);
    // Unit 2 is neither the fixture's 0 nor the sequence's 1, so finding it again at the end
    // proves that the user's unit was restored and not a default.
    ws.Units.DistUnit = 2;
    model::SetUnitFormat(ws);
    ws.SelState.CurWave[0] = 0;
    const model::TraceRecord curBefore = ws.CurWaveRec();
    const auto* reg0 = tracestore::Registered(0);
    ASSERT_NE(reg0, nullptr);
    // The address of the record registered for slot 0 is kept, because the store must point at the
    // same record again after the sequence and not merely at equal contents.
    const model::TraceRecord* rec0 = reg0->Rec;

    ASSERT_EQ(cls.SetBothEndMeasureParameter(Params()), std::int16_t{0});
    ASSERT_EQ(cls.BothEndMeasureStart(), 0);
    // A second start would note the sequence's unit 1 as the user's and park the traces again, so
    // it has to be refused.
    EXPECT_EQ(cls.BothEndMeasureStart(), 1);  // once only
    EXPECT_FALSE(window.FormEnabled);
    EXPECT_EQ(ws.Units.DistUnit, 1);
    // No reference used: nothing is read.
    EXPECT_EQ(cls.BothEndMeasureReferenceFileOpen(QStringLiteral("/made/up/a.sor"), QStringLiteral("/made/up/b.sor")),
              0);
    // A refused path does not end the sequence; the next call opens the pair in the same one.
    EXPECT_EQ(cls.BothEndMeasureFileOpen(QStringLiteral("pair/a.sor"), kPairB), -1);
    ASSERT_EQ(cls.BothEndMeasureFileOpen(kPairA, kPairB), 0);
    // The slot held 1310 from the user's trace, so 1550 shows that the sample was read into it.
    EXPECT_EQ(ws.WaveRec(0).Wavelength, 1550);
    ASSERT_EQ(cls.BothEndMeasureExecute(), 0);

    // One past the last event: only EventNum.
    automation::BothEndResult probe;
    // Event 0 exists once the traces are combined, which makes it the way to ask for the number of
    // events.
    ASSERT_EQ(cls.GetBothEndMeasureResult(0, probe), std::int16_t{0});
    const std::int16_t n = probe.EventNum;
    // Makes sure that event 1, compared below, is a real row and not the last one.
    ASSERT_GT(n, 1);
    automation::BothEndResult past;
    // A position of -7 is a marker that shows the values stay unwritten when the event is out of
    // range, although EventNum is still filled.
    past.Position = {-7.0, -7.0};
    EXPECT_EQ(cls.GetBothEndMeasureResult(static_cast<std::int16_t>(n + 1), past), std::int16_t{-1});
    EXPECT_EQ(past.EventNum, n);
    EXPECT_EQ(past.Position[0], -7.0);
    // A negative number is an invalid argument and gives an empty result, which differs from the
    // -1 of an event that is merely absent.
    EXPECT_FALSE(cls.GetBothEndMeasureResult(-1, past));

    // Event 1 equals the table's rows and the traces' totals.
    report::BothEndsMeasTable table;
    // The expected figures come from the same report function the class uses, so the test checks
    // how they are copied and which direction goes to which element, not the figures themselves.
    st.MakeBothEndsMeasTable(0, table);
    automation::BothEndResult r;
    ASSERT_EQ(cls.GetBothEndMeasureResult(1, r), std::int16_t{0});
    EXPECT_EQ(r.DataValid[0], table.RowsAB[1].DataValid != 0);
    EXPECT_EQ(r.Position[0], table.RowsAB[1].Position);
    EXPECT_EQ(r.Position[1], table.RowsBA[1].Position);
    EXPECT_EQ(r.SpliceLoss[1], table.RowsBA[1].SpliceLoss);
    EXPECT_EQ(r.EventType[0], table.RowsAB[1].TypeCode);
    EXPECT_EQ(r.AvgSpliceLoss, table.AveSpliceLoss[1]);
    // The trace record holds the loss in thousandths of the unit in the result, so 2500 in the
    // record would be reported as 2.5.
    EXPECT_DOUBLE_EQ(r.TotalLoss[0], ws.WaveRec(0).TotalLoss / 1000.0);
    EXPECT_DOUBLE_EQ(r.TotalLoss[1], ws.WaveRec(4).TotalLoss / 1000.0);

    // Fiber Acceptance: the report row of the pair.
    st.AddFiberAcceptanceRow(0);
    report::FiberAcceptanceRow row;
    ASSERT_TRUE(st.GetFiberAcceptanceRow(1, row));
    // The list must be empty before the class is asked, because the class reads row 1 and would
    // otherwise get this one.
    st.ClearFiberAcceptanceRows();
    automation::FiberAcceptanceResult fa;
    ASSERT_EQ(cls.GetFiberAcceptanceResult(fa), 0);
    EXPECT_EQ(fa.LossAvg, row.LossAvg);
    EXPECT_EQ(fa.LossBtoA, row.LossBtoA);
    EXPECT_EQ(fa.AvgLength, row.AvgLength);
    EXPECT_EQ(fa.LossAvgBtoA, row.LossAvgBtoA);
    EXPECT_EQ(fa.Wavelength, 1550);
    // The class has to clear the row it added, or a later report would start with it.
    EXPECT_EQ(st.GetFiberAcceptanceRowCount(), 0);

    // Event Table: each direction's block.
    std::array<automation::EventTableResult, 2> et;
    ASSERT_EQ(cls.GetEventTableResult(et), 0);
    for (int i = 0; i < 2; ++i) {
        report::EventTableTraceInfo info;
        // i * 4 gives slots 0 and 4, the two directions of the pair.
        st.GetEventTableTraceInfo(i * 4, info);
        EXPECT_EQ(et[i].Range, info.Range) << i;
        EXPECT_EQ(et[i].Pulse, info.PulseWidth) << i;
        EXPECT_EQ(et[i].AverageTimes, info.Averages) << i;
        EXPECT_EQ(et[i].TotalLoss, info.TotalLoss) << i;
        EXPECT_EQ(et[i].Wavelength, 1550) << i;
        EXPECT_TRUE(QDate::fromString(et[i].MeasDate, QStringLiteral("yyyy-MM-dd")).isValid()) << i;
        // The trace has no seconds, so the text must end in zeros whatever the sample's time is.
        EXPECT_TRUE(et[i].MeasTime.endsWith(QStringLiteral(":00"))) << i;
    }

    // The graph sees the pair's view; the window's view comes back, also
    // when nothing could be written.
    const model::TraceRecord curDuring = ws.CurWaveRec();
    EXPECT_EQ(cls.GetWaveFile(dir.filePath(QStringLiteral("graph.svg"))), 0);
    EXPECT_EQ(written, QStringList{QStringLiteral("graph.svg:0,4:caption 0")});
    EXPECT_EQ(seenCurWave, 0);
    // From here Write reports a failure, which must reach the client as 1 and still leave the view
    // restored.
    writeOk = false;
    EXPECT_EQ(cls.GetWaveFile(dir.filePath(QStringLiteral("graph2.svg"))), 1);
    // The relative path and the missing directory are refused before the graph is asked, which is
    // why only two writes are counted below.
    EXPECT_EQ(cls.GetWaveFile(QStringLiteral("graph3.svg")), 1);
    EXPECT_EQ(cls.GetWaveFile(dir.filePath(QStringLiteral("missing/graph.svg"))), 1);
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(std::memcmp(&curDuring, &ws.CurWaveRec(), sizeof curDuring), 0);

    ASSERT_EQ(cls.BothEndMeasureEnd(), 0);
    EXPECT_TRUE(window.FormEnabled);
    EXPECT_EQ(ws.Units.DistUnit, 2);
    // The slot is back at the user's 1310, and the checks below ask the same of its name, the
    // current trace and the registration.
    EXPECT_EQ(ws.WaveRec(0).Wavelength, 1310);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(0).FileName), QStringLiteral("user.sor"));
    EXPECT_EQ(ws.SelState.CurWave[0], 0);
    EXPECT_EQ(std::memcmp(&curBefore, &ws.CurWaveRec(), sizeof curBefore), 0);
    ASSERT_NE(tracestore::Registered(0), nullptr);
    EXPECT_EQ(tracestore::Registered(0)->Rec, rec0);
    // The first end has closed the sequence, so a second one answers 1 and restores nothing.
    EXPECT_EQ(cls.BothEndMeasureEnd(), 1);
}

TEST_F(AutomationClassTest, AReferencePairIsReadOnlyWhenUsed) {
    auto p = Params();
    p.UseReference = true;
    ASSERT_EQ(cls.SetBothEndMeasureParameter(p), std::int16_t{0});
    ASSERT_EQ(cls.BothEndMeasureStart(), 0);
    // An absolute path passes the path check, so this 2 comes from the failed reading, while the
    // next one comes from the path itself.
    EXPECT_EQ(cls.BothEndMeasureReferenceFileOpen(dir.filePath(QStringLiteral("missing.sor")), kPairB), 2);
    EXPECT_EQ(cls.BothEndMeasureReferenceFileOpen(QStringLiteral("pair/a.sor"), kPairB), 2);
    // The pair serves as its own reference. Its wavelengths agree with each other here and with
    // the measured pair in the open below, which would otherwise answer 2.
    ASSERT_EQ(cls.BothEndMeasureReferenceFileOpen(kPairA, kPairB), 0);
    EXPECT_EQ(st.Job.RepWaveRec.at(0).Wavelength, 1550);
    EXPECT_EQ(st.FileList(1, 2).RefFile, kPairB);
    EXPECT_EQ(cls.BothEndMeasureFileOpen(kPairA, kPairB), 0);
    EXPECT_EQ(cls.BothEndMeasureExecute(), 0);
    EXPECT_EQ(cls.BothEndMeasureEnd(), 0);
}

TEST_F(AutomationClassTest, ReleaseEndsAnOpenSequenceBeforeTheWindowUnloads) {
    cls.Create();
    // Leaves a sequence open, so the release has one to end.
    RunPair();
    window.QuitAnswer = true;
    EXPECT_TRUE(cls.Release());
    EXPECT_FALSE(cls.SequenceOpen());
    EXPECT_TRUE(window.FormEnabled);
    // The fixture's unit 0 is back in place of the sequence's 1.
    EXPECT_EQ(ws.Units.DistUnit, 0);

    // A sequence begun and a second release while the question waits.
    cls.Create();
    calls.clear();
    window.DuringQuestion = [this] {
        window.DuringQuestion = nullptr;
        // The start succeeds although a release is under way, because the earlier sequence check
        // in Release has already passed; the second release is refused at once.
        ASSERT_EQ(cls.BothEndMeasureStart(), 0);
        EXPECT_FALSE(cls.Release());
    };
    // This outer release gets the "Yes", and must first end the sequence that began during its
    // question.
    EXPECT_TRUE(cls.Release());
    EXPECT_EQ(calls.filter(QStringLiteral("QueryUnload")).size(), 1);
    EXPECT_FALSE(cls.SequenceOpen());
    EXPECT_EQ(ws.Units.DistUnit, 0);
    EXPECT_TRUE(window.FormEnabled);
}

TEST_F(AutomationClassTest, AReportJobInProgressRefusesTheSequenceAndTheOpenAndKeepsTheUsersTraces) {
    // All eight slots get a wavelength and a name of their own, so a trace restored to the wrong
    // slot would be noticed as well as one that is lost.
    for (int a = 0; a < 8; ++a) {
        ws.WaveRec(a).Wavelength = 1300 + a;
        model::StrToByte(QStringLiteral("user%1.sor").arg(a), ws.WaveRec(a).FileName);
    }
    cls.Create();
    window.OpenFile = [](const QString&, int) { return 0; };
    bool checked = false;
    // The job's check point passes window events: the client's calls come
    // in there, after the report has read its fibre into the slots.
    jobWindow.OnEvents = [&] {
        // The job may pass events more than once, and the calls are to be made a single time.
        if (checked) return;
        checked = true;
        for (int a = 0; a < 8; ++a) {
            // Stands for the traces a report reads into the slots. A sequence accepted now would
            // park these as if they were the user's.
            ws.WaveRec(a).Wavelength = 1550;
            model::StrToByte(QStringLiteral("report.sor"), ws.WaveRec(a).FileName);
        }
        EXPECT_TRUE(job.Running());
        EXPECT_EQ(cls.BothEndMeasureStart(), 1);
        EXPECT_EQ(cls.FileOpen(QStringLiteral("/made/up/a.sor"), 2), 3);
        EXPECT_FALSE(cls.Release());
        // Asks the job to stop, so the test needs no report to be completed.
        engine.CancelFlag = 1;
    };
    // Runs to its end before returning, with the hook above called from inside it.
    job.RunReportJob();

    // Guards against a run that never passed events, in which case the checks below would prove
    // nothing.
    ASSERT_TRUE(checked);
    EXPECT_FALSE(job.Running());
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(ws.WaveRec(a).Wavelength, 1300 + a) << a;
        EXPECT_EQ(model::ByteToStr(ws.WaveRec(a).FileName), QStringLiteral("user%1.sor").arg(a)) << a;
    }
    EXPECT_FALSE(cls.SequenceOpen());
    EXPECT_TRUE(window.FormEnabled);
    EXPECT_EQ(ws.Units.DistUnit, 0);
    EXPECT_FALSE(calls.contains(QStringLiteral("FileOpen(/made/up/a.sor,2)")));
    // The release waits for the wizard.
    EXPECT_FALSE(calls.contains(QStringLiteral("QueryUnload")));
    // The postponed release was handed to the window, which has not called it back, so the object
    // still exists.
    EXPECT_TRUE(cls.Created());
}

TEST_F(AutomationClassTest, WhileTheWizardIsOpenCallsAreRefusedAndAReleaseWaitsForItsClose) {
    cls.Create();
    window.WizardOpen = true;
    window.FormEnabled = false;  // as the wizard holds it
    EXPECT_EQ(cls.BothEndMeasureStart(), 1);
    EXPECT_EQ(cls.FileOpen(QStringLiteral("/made/up/a.sor"), 2), 3);
    // The menus and the report settings stay as the user has them.
    EXPECT_EQ(cls.AddSpecialMainMenu(QStringLiteral("Client")), 3);
    EXPECT_EQ(cls.AddSpecialSubMenu(QStringLiteral("Third"), 3), 3);
    EXPECT_EQ(cls.DisableMenu(), 3);
    EXPECT_EQ(cls.SetBothEndMeasureParameter(Params()), std::int16_t{3});
    // The recording containers are still empty, which shows that no menu call reached the window
    // at all.
    EXPECT_TRUE(window.SpecialTitle.isEmpty() && window.SpecialCaption.empty() && window.TopEnabled.empty());
    EXPECT_FALSE(cls.MenusHeld());
    // The refused parameters carry Direction 1, so 0 shows that they were not written.
    EXPECT_EQ(st.ReportOutputParam.Direction, 0);
    EXPECT_TRUE(st.ReportSiteSetting(1).SiteAsName.isEmpty());
    EXPECT_FALSE(cls.SequenceOpen());
    // With no sequence open the end returns early and leaves the window disabled, as the wizard
    // holds it.
    EXPECT_EQ(cls.BothEndMeasureEnd(), 1);
    EXPECT_FALSE(window.FormEnabled);

    // Menus the client set before the wizard opened stay as they are.
    window.WizardOpen = false;
    ASSERT_EQ(cls.AddSpecialMainMenu(QStringLiteral("Client")), 0);
    // The hold is taken with the wizard closed, so that the refusals below have something they
    // could wrongly undo.
    ASSERT_EQ(cls.DisableMenu(), 0);
    window.WizardOpen = true;
    const auto top = window.TopEnabled;
    EXPECT_EQ(cls.EnabledMenu(), 3);
    EXPECT_EQ(cls.DeleteSpecialMenu(), 3);
    EXPECT_TRUE(cls.MenusHeld());
    EXPECT_EQ(window.TopEnabled, top);
    EXPECT_TRUE(window.SpecialVisible);

    EXPECT_FALSE(cls.Release());
    EXPECT_FALSE(cls.Release());  // the same release
    EXPECT_FALSE(calls.contains(QStringLiteral("QueryUnload")));
    EXPECT_TRUE(cls.Created());
    // Two releases were asked for but one callback is waiting; a second would ask the question
    // again after the close.
    ASSERT_EQ(window.AfterWizard.size(), 1u);

    // The wizard closes: now the question.
    window.WizardOpen = false;
    window.FormEnabled = true;
    window.QuitAnswer = true;
    // Called by hand in place of the window. WizardOpen is already false, since the release would
    // otherwise queue itself again.
    window.AfterWizard[0]();
    EXPECT_EQ(calls.filter(QStringLiteral("QueryUnload")).size(), 1);
    EXPECT_EQ(calls.last(), QStringLiteral("Unload"));
    EXPECT_FALSE(cls.Created());

    // A sequence's end leaves a window the wizard disabled as it is.
    cls.Create();
    ASSERT_EQ(cls.SetBothEndMeasureParameter(Params()), std::int16_t{0});
    // The start disables the window with the wizard still closed, so the end must decide by the
    // wizard's state at that later time.
    ASSERT_EQ(cls.BothEndMeasureStart(), 0);
    window.WizardOpen = true;
    EXPECT_EQ(cls.BothEndMeasureEnd(), 0);
    EXPECT_FALSE(window.FormEnabled);
}

}  // namespace
