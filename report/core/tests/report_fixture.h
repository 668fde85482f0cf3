// A report state over a workspace of its own, with its settings file in a
// temporary folder, and trace files written for the header reads.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "testsupport/synthetic_trace.h"

namespace report_testing {

class ReportTest : public ::testing::Test {
protected:
    ReportTest() {
        ws = std::make_unique<model::Workspace>();
        model::StrToByte(IniPath(), settings.IniData.IniPath);
        state = std::make_unique<report::ReportState>(*ws, settings);
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("QL518300C.INI")); }
    QString ReadIni() const {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void WriteIni(const QString& text) const {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Writes a short synthetic trace as a ".dat" file (the whole record is
    // kept) after `edit` changed its record; returns its path.
    QString WriteTrace(const QString& name, const std::function<void(model::TraceRecord&)>& edit = {},
                       std::int32_t wavelength = 1550) {
        testsupport::SynthSpec spec;
        spec.pointCount = 3000;
        spec.fiberEndKm = 2.0;
        spec.wavelength = wavelength;
        auto slot = std::make_unique<model::TraceSlot>();
        testsupport::BuildSyntheticTrace(spec, *slot);
        if (edit) edit(slot->Rec);
        model::StrToByte(dir.path() + QLatin1Char('/'), slot->Rec.FileDir);
        model::StrToByte(name, slot->Rec.FileName);
        const tracestore::Registration* was = tracestore::Registered(model::kSlotWork);
        const tracestore::Registration kept = was ? *was : tracestore::Registration{};
        tracestore::d_SetAddr5183(model::kSlotWork, &slot->Rec, slot->Data16.data(), slot->Data32.data());
        const int r = tracefile::DataFileWrite(slot->Rec, tracefile::kKindDat);
        tracestore::d_SetAddr5183(model::kSlotWork, kept.Rec, kept.Data16, kept.Data32);
        EXPECT_EQ(r, 0) << name.toStdString();
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    mainwindow::MainSettingsState settings;
    std::unique_ptr<model::Workspace> ws;
    std::unique_ptr<report::ReportState> state;
};

}  // namespace report_testing
