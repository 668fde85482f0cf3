// A trace slot registered with the data library under a slot number, for
// the analysis tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "core/model/workspace.h"
#include "libs/analysis/analysis.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"

namespace analysis_test {

struct RegisteredTrace {
    explicit RegisteredTrace(int slotNumber = 0) : number(slotNumber) { Register(); }

    void Register() { tracestore::d_SetAddr5183(number, &slot->Rec, slot->Data16.data(), slot->Data32.data()); }

    model::TraceRecord& Rec() { return slot->Rec; }
    analysis::SearchRequest Request() const { return {1, static_cast<std::int16_t>(number)}; }
    int Search() { return analysis::a_ReSearchExec(number, Request()); }
    void Build(const testsupport::SynthSpec& spec) { testsupport::BuildSyntheticTrace(spec, *slot); }

    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
    int number;
};

// A copy of a record, to show that a refused call changed nothing.
struct RecordCopy {
    explicit RecordCopy(const model::TraceRecord& r) { std::memcpy(bytes.get(), &r, sizeof r); }
    bool Same(const model::TraceRecord& r) const { return std::memcmp(bytes.get(), &r, sizeof r) == 0; }
    std::unique_ptr<unsigned char[]> bytes = std::make_unique<unsigned char[]>(sizeof(model::TraceRecord));
};

}  // namespace analysis_test
