// The content blocks of the printed trace page on the recording back end:
// the head blocks and the event table of a 99-event trace with comments and
// landmarks, over several pages; the multi-fibre Result block of 200 fibres
// in the loss layout with a limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/page_head.h"
#include "print/core/print_engine.h"

// Times page layout without a real printer: records, settings and captions are filled once, and
// then each iteration prints them through a fresh recording back end. The engine outlives the
// iterations, so its printer and cancel flag are set again before every StartJob. Content goes out
// through the engine, and the last line is flushed before the ejected pages are counted. A count
// below the expected minimum turns the run into an error, so lost output can't pass for a speedup.
static void BM_NinetyNineEventPage(benchmark::State& state) {
    auto ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini;
    // Zeroed as raw bytes, so every print option not set below is 0.
    std::memset(&ini, 0, sizeof ini);
    model::SetUnitFormat(*ws);
    ini.PrintFormat = 1;
    ini.PrintEventComments = 1;
    ini.PrintLandmark = 1;
    ws->MeasState[0].Loaded = -1;
    ws->WaveRec(0).DispOn = 1;
    std::strcpy(ws->WaveRec(0).FileName, "span.sor");
    model::TraceRecord& cur = ws->CurWaveRec();
    std::strcpy(cur.FileName, "span.sor");
    cur.AnalysisMode = 1;
    view::EventOrderState events;
    events.EventDispRange[1] = 99;
    print::CaptionTable texts;
    for (int e = 0; e < 99; ++e) {
        // Display order equals storage order: row e shows event e.
        events.EventDispOrder[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(e);
        // Types cycle through 0 to 4 and landmark numbers alternate between 0 and 1; event 7 gets
        // type 2 and landmark 1.
        cur.Events[e].EventType = static_cast<std::int16_t>(e % 5);
        cur.Events[e].LandmarkNo = static_cast<std::int16_t>(e % 2);
        std::strcpy(cur.Events[e].Comment, "splice tray 4");
        // Caption keys count rows from 1 but columns from 0: event 0 fills EventTbl(1,0) to
        // EventTbl(1,8), each reading "0.234".
        for (int k = 0; k < 9; ++k)
            texts.Texts.insert(QStringLiteral("EventTbl(%1,%2)").arg(e + 1).arg(k), QStringLiteral("%1.234").arg(e));
    }
    std::strcpy(cur.Landmarks[0].Comment, "Manhole");
    print::PrintEngine engine(print::PrintHost::None());
    for (auto _ : state) {
        platform::Printer prn(std::make_unique<platform::RecordingPrinterBackend>());
        // The engine gets a plain pointer to a printer that dies with this iteration, so it must
        // be set anew each time.
        engine.Prn = &prn;
        engine.CancelFlag = 0;
        if (!engine.StartJob()) state.SkipWithError("the print job did not start");
        engine.PrintRowsPerPage = 60;
        engine.PrintPictureRows = 18;
        print::TracePageContent content(engine, *ws, ini, texts, &events);
        content.PrintHeadBlocks();
        engine.PrintLineFlush();
        if (prn.PagesEjected() < 5) state.SkipWithError("expected several pages");
    }
}
BENCHMARK(BM_NinetyNineEventPage)->Unit(benchmark::kMillisecond);

static void BM_TwoHundredFibreResults(benchmark::State& state) {
    auto ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini;
    std::memset(&ini, 0, sizeof ini);
    model::SetUnitFormat(*ws);
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    ws->CurMeasState().Mode = 1;
    ws->CurWaveRec().MarkerMode = 2;
    // The set is sized before the loop below takes references to its 200 records.
    ws->ResizeFiberSet(200);
    ws->FiberNum = 200;
    for (int i = 0; i < 200; ++i) {
        model::TraceRecord& f = ws->FiberWaveRec(i);
        model::StrToByte(QStringLiteral("fiber%1.sor").arg(i, 3, 10, QLatin1Char('0')), f.FileName);
        model::StrToByte(QStringLiteral("Cable A %1").arg(i), f.Title);
        f.LossResult.Loss = 1000 + i;
        f.LossResult.LossPerDist = 200 + i;
        f.LossResult.TORL = 40000 + i;
        // Flagged by index, not by comparison with the limits below: fibres 0, 7, 14 up to 196, 29
        // in all.
        f.LimitFlag = static_cast<std::int16_t>(i % 7 == 0 ? -1 : 0);
    }
    // These two records repeat the extremes of the losses above: 1000 + 199 = 1199 and 1000 + 0 =
    // 1000.
    ws->WaveRec(1).LossResult.Loss = 1199;
    ws->WaveRec(2).LossResult.Loss = 1000;
    print::CaptionTable texts;
    texts.Texts.insert(QStringLiteral("DateLabel"), QStringLiteral("25-Jun-2020"));
    std::array<QString, 200> codes;
    struct Fibers : print::FiberSource {
        // Returns a copy of the state, but its pointers still lead to the workspace and the codes,
        // so both must outlive the printing.
        print::FiberPrintState FiberState() const override { return State; }
        print::FiberPrintState State;
    } source;
    print::FiberPrintState& fibers = source.State;
    fibers.Records = ws.get();
    fibers.OutOfLimitCode = &codes;
    fibers.LimitType = 3;
    fibers.LowerLimit = 500;
    fibers.UpperLimit = 1100;
    print::PrintEngine engine(print::PrintHost::None());
    for (auto _ : state) {
        platform::Printer prn(std::make_unique<platform::RecordingPrinterBackend>());
        engine.Prn = &prn;
        engine.CancelFlag = 0;
        if (!engine.StartJob()) state.SkipWithError("the print job did not start");
        engine.PrintRowsPerPage = 60;
        engine.PrintPageLines = 40;
        print::TracePageContent content(engine, *ws, ini, texts);
        content.AttachFibers(source);
        content.PrintResultBlock();
        engine.PrintLineFlush();
        if (prn.PagesEjected() < 3) state.SkipWithError("expected several pages");
    }
}
BENCHMARK(BM_TwoHundredFibreResults)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
