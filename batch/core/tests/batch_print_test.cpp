// The file print run over a fake file library and a recording printer:
// pages and error lines, the Expand options, the refused print-mode file,
// cancels and the end steps.
#include <gtest/gtest.h>

#include <QStringList>
#include <cerrno>
#include <memory>

#include "batch/core/batch_print.h"
#include "batch/core/file_selection.h"
#include "batch/core/tests/scripted_fiber_set.h"
#include "slots/slot_ops.h"
#include "model/marker_grid.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "testsupport/recording_window_roles.h"
#include "print/core/tests/scripted_print_host.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"

namespace {

// The file library and the runner's window: what the test sets runs; the
// markers are always in range.
struct ScriptedHost : batch::PrintRunHost {
    int Read(model::TraceRecord& rec) override { return OnRead(rec); }
    void ShowFile(const QString& file, const QString&) override { Shown << file; }
    void ProcessEvents() override {
        if (OnEvents) OnEvents();
    }
    void HideNoWaveLabel() override {}
    void FlashError(const QString&) override {}
    QStringList Shown;
    void ShowLookupMessage(int message, int error) override {
        if (OnLookup) OnLookup(message, error);
    }
    void PrinterErrorBox(const std::exception& e) override {
        if (OnErrorBox) OnErrorBox(e);
    }
    void Hourglass(bool on) override {
        if (OnHourglass) OnHourglass(on);
    }
    view::MarkerState PlaceMarkers(int, int) override { return {}; }
    bool MarkersInRange() override { return true; }
    double MarkerGridStep() override { return GridStep; }
    double GridStep = 0.0;
    void ScreenDisplay() override {}
    void PrintPage() override {
        if (OnPage) OnPage();
    }
    std::function<int(model::TraceRecord&)> OnRead;
    std::function<void()> OnEvents;
    std::function<void(int, int)> OnLookup;
    std::function<void(const std::exception&)> OnErrorBox;
    std::function<void(bool)> OnHourglass;
    std::function<void()> OnPage;
};

// Names read by the fake library: "missing" is not there (the look-up
// fails), "bad" does not read, "pm" is a print-mode file, "empty" has no
// points.
struct PrintRunFixture : ::testing::Test {
    model::Workspace ws;
    testing_print::ScriptedPrintHost engineHost;
    print::PrintEngine engine{engineHost};
    platform::RecordingPrinterBackend* backend = nullptr;
    std::unique_ptr<platform::Printer> printer;
    batch::PrintRun run;
    QStringList reads, pages, calls;
    std::function<void()> onEvents;
    ScriptedHost host;
    testsupport::RecordingTraceDisplay display{calls};

    // The main window's clears among its calls.
    QStringList Clears() const { return calls.filter(QStringLiteral("AllWaveClear")); }

    // A fibre print run over the fixture's workspace, engine and host.
    batch::FiberRun FiberRunOver(batch::FiberSet& set) {
        batch::FiberRun fr;
        fr.Ws = &ws;
        fr.Engine = &engine;
        fr.Host = &host;
        fr.Display = &display;
        fr.Fibers = &set;
        return fr;
    }

    void SetUp() override {
        auto b = std::make_unique<platform::RecordingPrinterBackend>();
        backend = b.get();
        printer = std::make_unique<platform::Printer>(std::move(b));
        engine.Prn = printer.get();
        engineHost.OnEvents = [this] {
            if (onEvents) onEvents();
        };
        run.Ws = &ws;
        run.Engine = &engine;
        run.Host = &host;
        run.Display = &display;
        host.OnRead = [this](model::TraceRecord& rec) {
            const QString name = model::ByteToStr(rec.FileName);
            reads << name;
            if (name.contains(QStringLiteral("bad"))) return 1;
            rec.HasWaveData = name.contains(QStringLiteral("empty")) ? 0 : 1;
            rec.FileKind = name.contains(QStringLiteral("pm")) ? 1 : 0;
            rec.IOR = 14650;
            rec.ZeroOffset = 5;
            rec.TORLFlag = 1;
            return 0;
        };
        run.Lookup = [](const QString&, const QString& name, bool withFolders, bool& found) {
            found = !withFolders && !name.contains(QStringLiteral("missing"));
            return name.contains(QStringLiteral("missing")) && !withFolders ? ENOENT : 0;
        };
        host.OnPage = [this] {
            pages << QStringLiteral("%1 %2 %3")
                         .arg(model::ByteToStr(ws.CurWaveRec().FileName))
                         .arg(ws.CurWaveRec().IOR)
                         .arg(ws.CurWaveRec().ZeroOffset);
        };
        host.OnEvents = [this] {
            if (onEvents) onEvents();
        };
        ws.CurWaveRec().IOR = 14700;
        ws.CurWaveRec().ZeroOffset = 0;
        model::StrToByte(QStringLiteral("view.sor"), ws.CurWaveRec().FileName);
    }
    void List(std::initializer_list<const char*> names) {
        for (const char* n : names) run.Entries << batch::BatchFileEntry(QString::fromUtf8(n), QStringLiteral("/m/D"));
    }
    QStringList Texts() const {
        QStringList t;
        for (const auto& c : backend->Calls)
            if (c.What == QStringLiteral("Text") && !c.Text.trimmed().isEmpty()) t << c.Text.trimmed();
        return t;
    }
    int Count(const char* what) const {
        int n = 0;
        for (const auto& c : backend->Calls) n += c.What == QLatin1String(what);
        return n;
    }
};

TEST_F(PrintRunFixture, PagesPerFileErrorLinesAndTheLastFileInTheTab) {
    List({"t1.sor", "missing.sor", "a b.sor", "bad.sor", "empty.sor", "t3.sor"});
    batch::BatchPrintFiles(run);
    EXPECT_EQ(pages, (QStringList{"t1.sor 14650 5", "a b.sor 14650 5", "t3.sor 14650 5"}));
    EXPECT_EQ(reads, (QStringList{"t1.sor", "a b.sor", "bad.sor", "empty.sor", "t3.sor"}));
    const QStringList t = Texts();
    EXPECT_TRUE(t.contains(QStringLiteral("File :/m/D/missing.sor")));
    EXPECT_TRUE(t.contains(QStringLiteral("File Not Found.")));
    EXPECT_TRUE(t.contains(QStringLiteral("File :/m/D/bad.sor")));
    EXPECT_TRUE(t.contains(QStringLiteral("Not Readable Data File.")));
    EXPECT_EQ(Count("EndDoc"), 1);
    EXPECT_EQ(Count("KillDoc"), 0);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(0).FileName), QStringLiteral("t3.sor"));
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_TRUE(Clears().isEmpty());
}

TEST_F(PrintRunFixture, TheWindowShowsEachWholeName) {
    List({"ql__pair_A_to_B_1550.sor", "a.sor"});
    batch::BatchPrintFiles(run);
    EXPECT_EQ(host.Shown, (QStringList{"ql__pair_A_to_B_1550.sor", "ql__pair_A_to_B_1550.sor", "a.sor", "a.sor"}));
}

TEST_F(PrintRunFixture, ExpandOptionsTakeTheTemplatesValuesAndRefusePrintModeFilesBeforeSlot200) {
    run.Expand.ExpandIOR = 1;
    run.Expand.ExpandHori = 1;
    run.Expand.ExpandMode = 1;
    run.Expand.ExpandScreen = 2;  // greyed: not ticked
    List({"t1.sor", "pm.sor"});
    batch::BatchPrintFiles(run);
    EXPECT_EQ(pages, QStringList{"t1.sor 14700 0"});
    EXPECT_TRUE(Texts().contains(QStringLiteral("Can't Read Print mode File.")));
    EXPECT_EQ(model::ByteToStr(ws.CurWaveRec().FileName), model::ByteToStr(ws.WaveRec(0).FileName));
    EXPECT_TRUE(Clears().isEmpty());
}

// A file printed in the loss mode at the template's markers (Expand: mode
// and fixed): markers nearer than the view's grid lets a user put them
// (closer than a grid step, no grid point from X1 to "*") read no loss, as
// on the screen; a grid step apart they read the fibre's.
TEST_F(PrintRunFixture, LossModeFileReadsNoLossWithMarkersCloserThanTheGridStep) {
    tracestore::d_ini_commem();
    model::TraceSlot& cur = ws.Cur();
    ASSERT_EQ(tracestore::d_SetAddr5183(model::kSlotCur, &cur.Rec, cur.Data16.data(), cur.Data32.data()), 0);
    const testsupport::SynthSpec spec;
    host.OnRead = [this, &spec](model::TraceRecord&) {
        testsupport::BuildSyntheticTrace(spec, ws.Work());
        ws.WorkWaveRec().TORLFlag = 1;
        ws.WorkWaveRec().HasWaveData = 1;
        return 0;
    };
    std::int32_t loss = 0;
    host.OnPage = [this, &loss] { loss = ws.CurWaveRec().LossResult.Loss; };
    model::TraceRecord& tpl = ws.CurWaveRec();
    tpl.MarkerMode = 2;
    const std::int32_t x1 =
        model::SnapToMarkerGrid(testsupport::KmToPosition(2.0, spec.ior), 2000, spec.pointStep) + 300;
    tpl.Markers[1] = x1;
    tpl.Markers[0] = x1 + 1600;
    ws.CurMeasState().Mode = model::StepMarker;
    run.Expand.ExpandMode = 1;
    run.Expand.ExpandFix = 1;
    List({"t1.sor"});
    struct Case {
        double gridStep;
        bool measured;
    };
    for (const Case c : {Case{2000.0, false}, Case{1600.0, true}}) {
        SCOPED_TRACE(c.gridStep);
        host.GridStep = c.gridStep;
        loss = 0;
        engine.CancelFlag = 0;
        batch::BatchPrintFiles(run);
        EXPECT_EQ(loss != model::kNoValue, c.measured) << loss;
    }
    tracestore::d_ini_commem();  // the workspace goes with the test
}

TEST_F(PrintRunFixture, CancelBetweenFilesAndDuringThePreparation) {
    List({"t1.sor", "t2.sor", "t3.sor"});
    run.Expand.ExpandFix = 1;
    host.OnPage = [this] {
        pages << model::ByteToStr(ws.CurWaveRec().FileName);
        // Cancel as the window's button does.
        engine.CancelFlag = 1;
        engine.Prn->KillDoc();
    };
    batch::BatchPrintFiles(run);
    EXPECT_EQ(pages, QStringList{"t1.sor"});
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(0).FileName), QStringLiteral("t1.sor"));
    EXPECT_EQ(Clears(), QStringList{"AllWaveClear(1)"});

    // A cancel while the printer is prepared prints nothing and still clears.
    pages.clear();
    calls.clear();
    engine.CancelFlag = 0;
    onEvents = [this] { engine.CancelFlag = 1; };
    batch::BatchPrintFiles(run);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(Clears(), QStringList{"AllWaveClear(1)"});
}

// The hourglass shows while a file is read, analysed and printed; for a
// look-up message between files, for the printer's error box and after the
// run the pointer is normal.
TEST_F(PrintRunFixture, HourglassWhileAFileIsReadAndPrinted) {
    bool on = false;
    QStringList seen;
    host.OnHourglass = [&](bool v) { on = v; };
    const auto read = host.OnRead;
    host.OnRead = [&, read](model::TraceRecord& rec) {
        seen << QStringLiteral("read %1").arg(on);
        return read(rec);
    };
    host.OnPage = [&] { seen << QStringLiteral("page %1").arg(on); };
    host.OnLookup = [&](int, int) { seen << QStringLiteral("message %1").arg(on); };
    List({"t1.sor", "missing.sor", "t2.sor"});
    batch::BatchPrintFiles(run);
    EXPECT_EQ(seen, (QStringList{"read 1", "page 1", "message 0", "read 1", "page 1"}));
    EXPECT_FALSE(on);

    seen.clear();
    engine.CancelFlag = 0;
    host.OnPage = [&] {
        seen << QStringLiteral("page %1").arg(on);
        throw platform::PrinterError("failed");
    };
    host.OnErrorBox = [&](const std::exception&) { seen << QStringLiteral("error box %1").arg(on); };
    batch::BatchPrintFiles(run);
    EXPECT_EQ(seen, (QStringList{"read 1", "page 1", "error box 0"}));
    EXPECT_FALSE(on);
}

TEST_F(PrintRunFixture, AFailingPrinterAbandonsTheDocument) {
    List({"t1.sor", "t2.sor"});
    int boxes = 0;
    host.OnErrorBox = [&](const std::exception&) { ++boxes; };
    host.OnPage = [] { throw platform::PrinterError("failed"); };
    batch::BatchPrintFiles(run);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Count("KillDoc"), 1);
    EXPECT_EQ(engine.CancelFlag, 1);
}

}  // namespace

namespace {

// Three fibres in the event-table view: a page each with the list of items
// shown, and the item choice and current fibre given back, also after a
// cancel.
TEST_F(PrintRunFixture, FibreRunPrintsAPagePerFibreAndGivesBackTheChoices) {
    for (const bool cancel : {false, true}) {
        model::SizeFiberSet(ws, 3);
        ws.FiberNum = 3;
        for (int f = 0; f < 3; ++f) model::StrToByte(QStringLiteral("fibre%1.sor").arg(f), ws.Fiber(f).Rec.FileName);
        batchtest::ScriptedFiberSet set;
        set.Tag = QStringLiteral("2");
        set.Current = 1;
        const int& current = set.Current;
        const QString& tag = set.Tag;
        QStringList& log = set.Log;
        batch::FiberRun fr = FiberRunOver(set);
        engine.CancelFlag = 0;
        bool hourglass = false;
        host.OnHourglass = [&](bool on) { hourglass = on; };
        host.OnPage = [&] {
            log << QStringLiteral("page%1 tag%2").arg(current).arg(tag);
            EXPECT_TRUE(hourglass) << "the hourglass shows for the whole run";
            if (cancel && current == 1) engine.CancelFlag = 1;
        };
        batch::BatchPrintFibers(fr);
        EXPECT_FALSE(hourglass);
        const QStringList pages =
            cancel ? QStringList{"page0 tag5", "page1 tag5"} : QStringList{"page0 tag5", "page1 tag5", "page2 tag5"};
        EXPECT_EQ(log, QStringList({"store0", "store1", "store2"}) + pages);
        EXPECT_EQ(tag, QStringLiteral("2"));
        EXPECT_EQ(current, 1);
        EXPECT_EQ(engine.CancelFlag, 1);
    }
}

// Between fibres the runner's window passes events once the engine's yield
// interval has gone by, not before every page; a Cancel given in such a pass
// still stops the run before the next page. Each page takes 20 ms of the
// engine's clock.
TEST_F(PrintRunFixture, FibreRunPassesEventsByTimeAndCancelStillStops) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "whole run");
        std::int64_t now = 0;
        engineHost.Clock = [&] { return now; };
        model::SizeFiberSet(ws, 8);
        ws.FiberNum = 8;
        batchtest::ScriptedFiberSet set;
        const int& current = set.Current;
        batch::FiberRun fr = FiberRunOver(set);
        engine.CancelFlag = 0;
        QStringList log;
        host.OnPage = [&] {
            log << QStringLiteral("page%1").arg(current);
            now += 20;
        };
        onEvents = [&] {
            if (log.isEmpty()) return;  // the job's set-up
            log << QStringLiteral("events");
            if (cancel) engine.CancelFlag = 1;
        };
        batch::BatchPrintFibers(fr);
        // Passes at 60 and 120 ms, before pages 3 and 6, and one at the end.
        const QStringList whole = {"page0", "page1",  "page2", "events", "page3", "page4",
                                   "page5", "events", "page6", "page7",  "events"};
        const QStringList cancelled = {"page0", "page1", "page2", "events", "events"};
        EXPECT_EQ(log, cancel ? cancelled : whole);
        EXPECT_EQ(engine.CancelFlag, 1);
    }
}

}  // namespace
