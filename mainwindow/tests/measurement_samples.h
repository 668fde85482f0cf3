// What the window tests share: the "no value" mark, a label's text without
// its padding, a synthetic fibre to measure, a searched synthetic trace in a
// slot, and the event-type dialog answered as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "dialogs/select_event_type.h"

#include "model/text_fields.h"
#include "model/trace_record.h"
#include "model/workspace.h"
#include "libs/analysis/analysis.h"
#include "testsupport/synthetic_trace.h"

namespace testing_mainwindow {

inline constexpr std::int32_t kNoValue = model::kNoValue;

inline QString Trimmed(const QLabel* l) { return l->text().trimmed(); }

// A 10 km fibre with two splices and a connector.
inline testsupport::SynthSpec Fiber() {
    testsupport::SynthSpec spec;
    spec.events = {{2.0, 0.5, 0.0}, {4.0, 0.3, -40.0}, {6.0, 0.4, 0.0}};
    return spec;
}

// A synthetic trace in slot `slot`, shown, named traceN.sor and searched as
// an opened file is, and counted as loaded.
inline void AddSearchedTrace(model::Workspace& ws, int slot, const testsupport::SynthSpec& spec) {
    model::TraceSlot& t = ws.Wave(slot);
    testsupport::BuildSyntheticTrace(spec, t);
    t.Rec.DispOn = 1;
    t.Rec.FileKind = 2;
    model::StrToByte(QStringLiteral("trace%1.sor").arg(slot), t.Rec.FileName);
    analysis::a_SearchRecallIni({1, static_cast<std::int16_t>(slot)});
    analysis::a_ReSearchExec(slot, {1, static_cast<std::int16_t>(slot)});
    ws.MeasState[static_cast<std::size_t>(slot)].Loaded = -1;
    ++ws.SelState.WaveCount;
}

// Answers the event-type dialog once it is shown: keeps the choice it
// proposed in `proposed`, then chooses `choice` and OK.
inline void AnswerEventType(int choice, std::int16_t* proposed) {
    QTimer::singleShot(0, [choice, proposed] {
        auto* dlg = qobject_cast<dialogs::SelectEventType*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < 5; ++i)
            if (dlg->OptEventType[static_cast<std::size_t>(i)]->isChecked()) *proposed = static_cast<std::int16_t>(i);
        dlg->OptEventType[static_cast<std::size_t>(choice)]->setChecked(true);
        dlg->CmdOK->click();
    });
}

}  // namespace testing_mainwindow
