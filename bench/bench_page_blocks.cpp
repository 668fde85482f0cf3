// The content blocks of the printed trace page on the recording back end:
// the head blocks and the event table of a 99-event trace with comments and
// landmarks, over several pages.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/page_head.h"
#include "print/core/print_engine.h"

static void BM_NinetyNineEventPage(benchmark::State& state) {
    auto ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini;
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
        events.EventDispOrder[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(e);
        cur.Events[e].EventType = static_cast<std::int16_t>(e % 5);
        cur.Events[e].LandmarkNo = static_cast<std::int16_t>(e % 2);
        std::strcpy(cur.Events[e].Comment, "splice tray 4");
        for (int k = 0; k < 9; ++k)
            texts.Texts.insert(QStringLiteral("EventTbl(%1,%2)").arg(e + 1).arg(k), QStringLiteral("%1.234").arg(e));
    }
    std::strcpy(cur.Landmarks[0].Comment, "Manhole");
    print::PrintEngine engine;
    engine.ProcessEvents = nullptr;
    for (auto _ : state) {
        platform::Printer prn(std::make_unique<platform::RecordingPrinterBackend>());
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

BENCHMARK_MAIN();
