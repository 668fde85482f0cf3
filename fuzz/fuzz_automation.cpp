// Fuzz target of the text the automation interface accepts: the input is a
// sequence of calls, one a line (the first byte chooses the call, the rest
// is its text, two texts split at '|'), made on the automation class over a
// workspace of its own. Nothing may fail, and a path reaches the window's
// open or the graph only when it is a plain absolute path. Absolute paths are
// taken below a private folder, so the calls read nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "automation/core/automation_class.h"
#include "slots/slot_ops.h"
#include "fuzz/fuzz_support.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/settings.h"
#include "testsupport/recording_automation_host.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"

namespace {

// Turns one text of the input into the argument of a call. A text starting with '/' gets the
// private folder put before it, so "/a.sor" becomes the work folder's path followed by "/a.sor";
// other text, such as a menu name or a relative path, goes on unchanged.
QString ClientText(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (s.startsWith(QLatin1Char('/'))) s.prepend(QString::fromStdString(fuzzsupport::WorkFolder()));
    return s;
}

// Everything the automation class is built from, with the struct itself serving as its wave graph.
// Members are constructed in the order declared, so cls has to stay last, after the workspace,
// report state, job and window it takes, and calls has to stay before window.
struct Program : automation::WaveGraph {
    Program() {
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(ws);
        // A path that gets here without passing ClientPathOk stops the process, which is how the
        // fuzzer learns of it. Returning 0 opens nothing.
        window.OpenFile = [](const QString& path, int) {
            if (!automation::ClientPathOk(path)) __builtin_trap();
            return 0;
        };
        cls.Events = std::make_shared<mainwindow::RecordingAutomationEvents>();
        cls.Create();
    }
    // The body of a destructor runs before the members go, so the store is initialised again while
    // ws still exists.
    ~Program() override { tracestore::d_ini_commem(); }
    void Caption(int, automation::WaveCaption& lines, automation::WaveNames& names) override {
        lines[0] = QStringLiteral("caption");
        names = {QStringLiteral("A"), QStringLiteral("B")};
    }
    // Makes the same path check for graphs as OpenFile does for the window, and returns 1 without
    // writing a file.
    std::int16_t Write(const QString& path, int, int, const automation::WaveCaption&,
                       const automation::WaveNames&) override {
        if (!automation::ClientPathOk(path)) __builtin_trap();
        return 1;
    }

    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    report::ReportState st{ws, settings};
    print::PrintEngine engine;
    reportrun::ReportJob job{ws, st, engine};
    QStringList calls;
    testsupport::RecordingAutomationHost window{calls};
    automation::AutomationClass cls{ws, window, st, job, *this};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new Program for each input keeps menus, measurements and open files of one input out of
    // the next, so a failing input can be replayed alone.
    Program p;
    automation::AutomationClass& cls = p.cls;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    // At most 64 lines are taken, which bounds the time of one input; empty lines count too, as
    // continue still steps calls.
    for (int calls = 0; at < input.size() && calls < 64; ++calls) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(at, end - at);
        // Without a closing line break end is the input's size, so at passes it by one and the
        // loop ends.
        at = end + 1;
        if (line.empty()) continue;
        const std::string text = line.substr(1);
        const std::size_t bar = text.find('|');
        // Only the first '|' splits. Without one, bar is npos, a takes the whole text and b is
        // empty.
        const QString a = ClientText(text.substr(0, bar));
        const QString b = ClientText(bar == std::string::npos ? std::string() : text.substr(bar + 1));
        // The first character serves both as a number and as the start of a. Read as a signed char
        // it gives -128 to 127, so negative numbers are tried as well.
        const auto n = static_cast<std::int16_t>(text.empty() ? 0 : static_cast<signed char>(text[0]));
        // For the line "2/a.sor" the byte '2' is 50 and 50 % 12 is 2, so FileOpen gets the path
        // below the work folder and n = 47, the code of '/'.
        switch (static_cast<unsigned char>(line[0]) % 12) {
        case 0: cls.AddSpecialMainMenu(a); break;
        case 1: cls.AddSpecialSubMenu(a, n); break;
        case 2: cls.FileOpen(a, n); break;
        case 3: {
            automation::BothEndParameters params;
            params.UseSiteInfo = {n, n};
            params.SiteAsName = {a, b};
            params.MeasuredPatchCord = {(n & 1) != 0, (n & 2) != 0};
            params.PatchCordExistsNo = {n, static_cast<std::int16_t>(n / 2)};
            params.UseReference = (n & 4) != 0;
            params.ReAutoSearch = (n & 8) != 0;
            params.FiberEndThr = a.toDouble();
            params.SpliceThr = b.toDouble();
            cls.SetBothEndMeasureParameter(params);
            break;
        }
        case 4: cls.BothEndMeasureStart(); break;
        case 5: cls.BothEndMeasureReferenceFileOpen(a, b); break;
        case 6: cls.BothEndMeasureFileOpen(a, b); break;
        case 7: cls.BothEndMeasureExecute(); break;
        case 8: {
            // The results are asked for at any point of the sequence, also before a measurement
            // has started or after it has ended.
            automation::BothEndResult result;
            cls.GetBothEndMeasureResult(n, result);
            std::array<automation::EventTableResult, 2> table;
            cls.GetEventTableResult(table);
            automation::FiberAcceptanceResult acceptance;
            cls.GetFiberAcceptanceResult(acceptance);
            break;
        }
        case 9: cls.GetWaveFile(a); break;
        case 10: cls.BothEndMeasureEnd(); break;
        default: n & 1 ? cls.DisableMenu() : cls.EnabledMenu(); break;
        }
    }
    return 0;
}
