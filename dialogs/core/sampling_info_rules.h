// The values of the sampling information window without its widgets: one
// column of thirteen values from a trace record.
#pragma once

#include <QString>
#include <array>

#include "model/model_fwd.h"

namespace dialogs {

inline constexpr int kSamplingRows = 13;
using SamplingColumn = std::array<QString, kSamplingRows>;

// Whether the window shows the both-ends pair in two columns.
bool SamplingTwoColumns(const model::Workspace& ws);
// The records of the columns: A and B of the pair in the both-ends mode,
// else the current trace alone (B is null).
const model::TraceRecord* SamplingRecordA(const model::Workspace& ws);
const model::TraceRecord* SamplingRecordB(const model::Workspace& ws);

// The column of one record: optical unit, wavelength and fibre kind,
// distance range, pulse width, sampling start, end and resolution, sampling
// mode, averages, averaging time, attenuator, date and time, title.
// Positions are converted with the record's own zero offset and IOR.
SamplingColumn DispSamplingInfo(const model::Workspace& ws, const model::TraceRecord& rec, int dateFormat);

}  // namespace dialogs
