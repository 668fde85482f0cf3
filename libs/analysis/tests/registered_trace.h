// A trace slot registered with the data library under a slot number, the
// fixture around one such trace, and the reading of a sample trace into
// one, for the analysis tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "model/workspace.h"
#include "libs/analysis/analysis.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/sample_files.h"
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

// Thresholds in 0.001 dB: splice loss, return loss, fibre end.
struct SearchThresholds {
    std::int32_t splice, refl, end;
};

// The total loss (0.001 dB) a search of `t` at the set's thresholds (its
// splice, refl and end) gives, its fixed events let go; kNoValue where the
// search refuses.
template <class Set = SearchThresholds>
std::int32_t SearchedTotal(RegisteredTrace& t, const Set& set) {
    model::TraceRecord& r = t.Rec();
    r.SpliceThreshold = set.splice;
    r.ReflThreshold = set.refl;
    r.EndThreshold = set.end;
    r.FixedEvents = 0;
    if (analysis::a_SearchRecallIni(t.Request()) != analysis::kOk || t.Search() != analysis::kOk)
        return model::kNoValue;
    return r.TotalLoss;
}

// The refractive index the synthetic traces are written with.
inline constexpr double kIor = 1.4677;

// One trace registered under slot number Slot alone: the data library's
// table is emptied before each test.
template <int Slot>
class RegisteredTraceTest : public testing::Test {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        trace.Register();
    }
    model::TraceRecord& Rec() { return trace.Rec(); }

    RegisteredTrace trace{Slot};
};

// Reads file `name` in folder `dir` into the trace's record and levels; the
// file library's answer (0: read).
inline int ReadInto(RegisteredTrace& t, const std::filesystem::path& dir, const std::string& name) {
    model::TraceRecord& r = t.Rec();
    model::EmptyRecord(r);
    std::snprintf(r.FileDir, sizeof r.FileDir, "%s/", dir.string().c_str());
    std::snprintf(r.FileName, sizeof r.FileName, "%s", name.c_str());
    return tracefile::DataFileRead(r);
}

// Reads a sample into the trace through a short copy in a work folder of
// its own (named after `tag`), as the record's name field holds 47 bytes.
inline int ReadThroughCopy(RegisteredTrace& t, const std::filesystem::path& file, const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("analysis_" + tag + "_" + std::to_string(::getpid()));
    fs::create_directories(work);
    fs::copy_file(file, work / "trace.sor", fs::copy_options::overwrite_existing);
    const int read = ReadInto(t, work, "trace.sor");
    fs::remove_all(work);
    return read;
}

// A copy of a record, to show that a refused call changed nothing.
struct RecordCopy {
    explicit RecordCopy(const model::TraceRecord& r) { std::memcpy(bytes.get(), &r, sizeof r); }
    bool Same(const model::TraceRecord& r) const { return std::memcmp(bytes.get(), &r, sizeof r) == 0; }
    std::unique_ptr<unsigned char[]> bytes = std::make_unique<unsigned char[]>(sizeof(model::TraceRecord));
};

}  // namespace analysis_test
