// What the measurement tests share: the "no value" mark, a label's text
// without its padding, and a synthetic fibre to measure.
#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>

#include "model/trace_record.h"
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

}  // namespace testing_mainwindow
