// A report page over a recording printer (fixed metrics: a character is 10
// twips a point wide, a line 24 twips a point high), a report state over a
// workspace of its own, and the recorded texts and rules read back.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_page.h"

namespace reportrun_testing {

// A printed text as a standard string, for readable comparisons.
inline std::string S(const QString& s) { return s.toStdString(); }

class ReportPageTest : public ::testing::Test {
protected:
    explicit ReportPageTest(double printableHeight = 16438) {
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        rec = backend.get();
        rec->PrintableHeight = printableHeight;
        prn = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = prn.get();
        ws = std::make_unique<model::Workspace>();
        ws->LangOffset = 20000;
        state = std::make_unique<report::ReportState>(*ws, settings);
        state->Clock = [] { return 46000.5; };
        page = std::make_unique<reportrun::ReportPage>(engine, *state);
        page->InitReportPage();
    }

    // Recorded calls of one kind ("Text" without the blanks of the
    // first-font rule, "Line", "NewPage").
    std::vector<platform::RecordingPrinterBackend::Call> Calls(const QString& what) const {
        std::vector<platform::RecordingPrinterBackend::Call> out;
        for (const auto& c : rec->Calls)
            if (c.What == what && !(what == QLatin1String("Text") && c.Text.trimmed().isEmpty())) out.push_back(c);
        return out;
    }
    // The visible texts page by page.
    std::vector<QStringList> Pages() const {
        std::vector<QStringList> pages(1);
        for (const auto& c : rec->Calls) {
            if (c.What == QLatin1String("NewPage")) pages.emplace_back();
            if (c.What == QLatin1String("Text") && !c.Text.trimmed().isEmpty()) pages.back() << c.Text;
        }
        return pages;
    }

    // The visible texts keyed by page and y, each line's texts in x order; a
    // bold text (printed twice) counted once.
    std::map<std::pair<int, double>, std::vector<platform::RecordingPrinterBackend::Call>> Lines() const {
        using Call = platform::RecordingPrinterBackend::Call;
        std::map<std::pair<int, double>, std::vector<Call>> out;
        int p = 0;
        for (const Call& c : rec->Calls) {
            if (c.What == QLatin1String("NewPage")) ++p;
            if (c.What != QLatin1String("Text") || c.Text.trimmed().isEmpty()) continue;
            auto& line = out[{p, c.Y}];
            if (c.Bold && !line.empty() && line.back().Text == c.Text) continue;
            line.push_back(c);
        }
        for (auto& [key, line] : out)
            std::sort(line.begin(), line.end(), [](const Call& a, const Call& b) { return a.X < b.X; });
        return out;
    }

    platform::RecordingPrinterBackend* rec = nullptr;
    std::unique_ptr<platform::Printer> prn;
    print::PrintEngine engine;
    mainwindow::MainSettingsState settings;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<report::ReportState> state;
    std::unique_ptr<reportrun::ReportPage> page;
};

}  // namespace reportrun_testing
