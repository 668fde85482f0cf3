// Trace records with hand-made event tables for the row tests.
#pragma once

#include <cstring>
#include <initializer_list>

#include "model/trace_record.h"
#include "testsupport/synthetic_trace.h"

namespace report_testing {

inline constexpr double kIor = 1.4677;
inline constexpr std::int32_t kIorWord = 1467700;

inline std::int32_t Pos(double km) { return testsupport::KmToPosition(km, kIor); }

struct Ev {
    double km;
    std::int16_t type = 0;
    double lossDb = 0.1;
    double returnLossDb = 0.0;  // 0 = none
};

// A record with the events (distances from the start at position 0), the
// fibre end and total loss given; the IOR of kIor.
inline void SetTrace(model::TraceRecord& r, std::initializer_list<Ev> events, double endKm = -1.0,
                     double totalLossDb = -1.0, std::int32_t wavelength = 1550) {
    model::EmptyRecord(r);
    r.IOR = kIorWord;
    r.Wavelength = wavelength;
    r.FiberEndPos = endKm < 0.0 ? model::kNoValue : Pos(endKm);
    r.TotalLoss = totalLossDb < 0.0 ? model::kNoValue : static_cast<std::int32_t>(totalLossDb * 1000.0 + 0.5);
    int i = 0;
    for (const Ev& e : events) {
        model::EventEntry& x = r.Events[i++];
        x.EventNo = static_cast<std::int16_t>(i);
        x.Position[0] = e.km < 0.0 ? -Pos(-e.km) : Pos(e.km);
        x.EventType = e.type;
        x.SpliceLoss = e.lossDb == 99.0 ? model::kNoValue
                                        : static_cast<std::int32_t>(e.lossDb * 1000.0 + (e.lossDb < 0 ? -0.5 : 0.5));
        x.ReturnLoss = e.returnLossDb == 0.0 ? model::kNoValue : static_cast<std::int32_t>(e.returnLossDb * 1000.0);
    }
    r.EventCount = static_cast<std::int16_t>(i);
}

}  // namespace report_testing
