// The judge of a real trace's event table: every figure a search's table
// shows at a threshold set, against what the file stores where the trace
// bears it out, and against the judge's own readings of the trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/trace_record.h"
#include "testsupport/judge/trace_reading.h"
#include "testsupport/judge/verdict.h"

namespace judge {

class RealJudge {
public:
    // Reads the file's stored table against its trace (the record and its
    // points must outlive the judge); false where the trace cannot be read.
    bool Open(const model::TraceRecord& stored, const std::uint16_t* y);
    // The stored figures left unjudged, each with why.
    const std::vector<std::string>& Notes() const { return notes_; }
    // Judges a search's table at threshold set `t` (all zero: the file's own).
    Verdict Judge(const model::TraceRecord& table, const ThresholdSet& t) const;

private:
    struct StoredEvent {
        int index = 0, point = 0;
        double loss = NAN;  // dB, the stored one where the trace bears it out, else the trace's step
        double lossErr = NAN;
        double step = NAN;  // dB, the trace's step (an end's included)
        double refl = NAN;  // dB, the stored one where the trace bears it out, else its peak's
        double seen = NAN;  // dB, its peak's where the backscatter is fixed and the peak measurable
        Peak peak;
        bool end = false;
    };
    void HoldLeftOut(Fall& f) const;

    const model::TraceRecord* rec_ = nullptr;
    TraceReading tr_;
    bool noiseAlone_ = false;
    double coef_ = NAN;        // backscatter coefficient (dB, 1 ns): the file's or its table's
    double endPos_ = NAN;      // the stored end where the trace bears it out
    bool endAtNoise_ = false;  // the trace meets the noise at the stored end
    double total_ = NAN;       // the stored total where the trace bears it out
    std::vector<StoredEvent> events_;
    std::vector<int> points_;  // the stored events' points, sorted
    std::vector<std::string> notes_;
};

}  // namespace judge
