// A report job over a workspace of its own, a recording printer, outputs
// that log what they are asked for, and synthetic trace files per fibre,
// wavelength and direction in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <memory>

#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/tests/scripted_outputs.h"
#include "testsupport/fiber_files.h"

namespace reportrun_testing {

// Base traces, written once per test program: one per wavelength.
inline QString BaseTrace(const QString& folder, int w) {
    const QString name = QStringLiteral("base%1.dat").arg(w);
    const QString path = QDir(folder).filePath(name);
    if (!QFile::exists(path)) {
        testsupport::SynthSpec spec;
        spec.pointCount = 3000;
        spec.fiberEndKm = 2.0;
        spec.wavelength = w == 1 ? 1310 : w == 2 ? 1550 : 1625;
        spec.events = {{0.8, 0.3, 0.0}, {1.4, 0.5, -45.0}};
        EXPECT_EQ(testsupport::WriteSyntheticFile(spec, folder, name, 4), 0);
    }
    return path;
}

class JobTest : public ::testing::Test {
protected:
    // scriptedWorkbooks: the scripted outputs are the job's workbook reports
    // too; otherwise the test attaches its own.
    explicit JobTest(bool scriptedWorkbooks = true) {
        ws = std::make_unique<model::Workspace>();
        model::RegisterDisplaySlots(*ws);
        model::StrToByte(dir.filePath(QStringLiteral("QL518300C.INI")), settings.IniData.IniPath);
        st = std::make_unique<report::ReportState>(*ws, settings);
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        rec = backend.get();
        printer = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = printer.get();
        job = std::make_unique<reportrun::ReportJob>(*ws, *st, engine, outputs, outputs);
        if (scriptedWorkbooks) job->AttachWorkbooks(outputs);
        outputs.MsgBoxStep = [this](const QString& text, reportrun::JobMsg kind) {
            shown << text;
            if (answers.empty()) return kind == reportrun::JobMsg::Ok ? 1 : platform::MsgAbort;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        job->Lib = &library;
        library.DataFileReadStep = [this](model::TraceRecord& r) {
            const QString name = model::ByteToStr(r.FileName);
            reads << name;
            auto it = failReads.find(name);
            if (it != failReads.end() && it->second != 0) {
                --it->second;
                return -1;
            }
            return library.ReportLibrary::DataFileRead(r);
        };
        LogOutputs();
    }

    // Lists of `fibers` files for wavelengths 1..waves, both directions when
    // both, with their references; file names "f<f>w<w>AB.dat" / "BA".
    void SetupLists(int fibers, int waves, bool both) {
        report::ReportOutputParamVars& p = st->ReportOutputParam;
        p.Direction = both ? 1 : 0;
        p.NumOfWave = waves;
        for (int w = 1; w <= std::max(waves, 1); ++w) {
            for (int d = 1; d <= (both ? 2 : 1); ++d) {
                report::ReportFileList& list = st->FileList(w, d);
                list.RefFile = Copy(w, QStringLiteral("ref"), d);
                list.Count = static_cast<std::int16_t>(fibers);
                list.FileNames.assign(static_cast<std::size_t>(std::max(fibers, 1)), QString());
                list.FileInfo.assign(static_cast<std::size_t>(std::max(fibers, 1)), report::ReportFileInfo{});
                for (int f = 1; f <= fibers; ++f) {
                    list.FileNames[static_cast<std::size_t>(f - 1)] = Copy(w, QStringLiteral("f%1").arg(f), d);
                }
            }
        }
    }

    // A copy of the wavelength's base trace under the fibre's name.
    QString Copy(int w, const QString& fiber, int d) {
        const QString name = QStringLiteral("%1w%2%3.dat").arg(fiber).arg(w).arg(d == 1 ? "AB" : "BA");
        const QString path = dir.filePath(name);
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(BaseTrace(dir.path(), w), path));
        }
        return path;
    }

    static QString NameOf(const model::TraceRecord& r) {
        QString n = model::ByteToStr(r.FileName);
        n.chop(4);
        return n;
    }

    // Every output logs itself: "R:<slot>[|<partner>]" for a printed report
    // (the partner when Direction is 1), "G<w>.<direction>" for a graph, "P"
    // for a page end, "T" for the fibre-name table, "E" for the error list.
    void LogOutputs() {
        ScriptedOutputs& o = outputs;
        o.PrintReportStep = [this](std::int16_t wave) {
            const int slot = wave < 0 ? 0 : wave;
            QString s = QStringLiteral("R:") + NameOf(ws->WaveRec(slot));
            if (st->ReportOutputParam.Direction == 1) s += QLatin1Char('|') + NameOf(ws->WaveRec(slot + 4));
            log << s;
            printer->Print(s, true);
        };
        o.ReportNewPageStep = [this] { log << QStringLiteral("P"); };
        o.PrintReportWaveStep = [this](std::int16_t w, bool, std::int32_t, std::int16_t d) {
            log << QStringLiteral("G%1.%2").arg(w).arg(d);
        };
        o.PrintFileNameMatchTableStep = [this] { log << QStringLiteral("T"); };
        o.PrintErrorFileListStep = [this] { log << QStringLiteral("E"); };
    }

    // The job's frame around a run as the job starts it.
    void StartRun() {
        job->ReportOutputStart();
        job->InitReportOutput();
        ASSERT_EQ(job->ReadReferenceFiber(), -1);
    }

    QTemporaryDir dir;
    mainwindow::MainSettingsState settings;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<report::ReportState> st;
    platform::RecordingPrinterBackend* rec = nullptr;
    std::unique_ptr<platform::Printer> printer;
    print::PrintEngine engine;
    ScriptedOutputs outputs;
    ScriptedLibrary library;
    std::unique_ptr<reportrun::ReportJob> job;
    QStringList log;
    QStringList shown;
    QStringList reads;
    std::deque<int> answers;
    // File name -> number of reads that fail.
    std::map<QString, int> failReads;
};

}  // namespace reportrun_testing
