// One fibre measured at two wavelengths, for the reports of the second: its
// first wavelength (1550 nm) in slots 0 and 4 and the first report records,
// its second (1310 nm) in slots 1 and 5 and the second report records, each a
// 10 km trace with a splice at 2 km; the rows of the report kind added for
// slot 1, as a job adds them for the second wavelength.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "report/core/tests/trace_builders.h"

namespace report_testing {

inline constexpr std::int32_t kFirstWavelength = 1550;
inline constexpr std::int32_t kSecondWavelength = 1310;

// Every report kind that reports one wavelength at a time.
inline const std::vector<int>& WaveReportKinds() {
    static const std::vector<int> kinds = {report::kKindBothEnds,        report::kKindTraceSummary,
                                           report::kKindFiberAcceptance, report::kKindBothEndsSpliceSummary,
                                           report::kKindSpliceSummary,   report::kKindBothEndsSpliceLoss,
                                           report::kKindEventTable};
    return kinds;
}

inline void FillTwoWaves(report::ReportState& st, model::Workspace& ws, int kind) {
    st.Job.ReportKind = kind;
    st.ReportOutputParam.Direction = 1;
    st.ReportFiberName = std::vector<QString>(8, QStringLiteral("fibre"));
    const auto trace = [](model::TraceRecord& r, std::int32_t wavelength) {
        SetTrace(r, {{0.0}, {2.0, 0, 0.2}, {10.0, 4}}, 10.0, 3.0, wavelength);
    };
    for (int s = 0; s < 8; ++s) {
        const std::int32_t wavelength = s % 4 == 1 ? kSecondWavelength : kFirstWavelength;
        trace(ws.WaveRec(s), wavelength);
        model::StrToByte(QStringLiteral("trace%1.sor").arg(s), ws.WaveRec(s).FileName);
        trace(st.Job.RepWaveRec[static_cast<std::size_t>(s)], wavelength);
    }
    for (std::size_t w = 1; w <= 3; ++w) {
        const std::int32_t wavelength = w == 2 ? kSecondWavelength : kFirstWavelength;
        trace(st.Job.RepBothSpliceRec[w], wavelength);
        trace(st.Job.RepBothMeasRec[w], wavelength);
    }
    std::int16_t slot = 1;
    st.AddReportRow(slot);
}

}  // namespace report_testing
