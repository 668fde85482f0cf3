// The report benchmarks' fibres: one synthetic trace for each direction,
// listed as every fibre of wavelength 1.
#pragma once

#include <QTemporaryDir>
#include <functional>

#include "report/core/report_state.h"
#include "testsupport/fiber_files.h"

namespace bench_report {

// Writes a.dat (A->B) and b.dat (B->A) into dir: an 8 km fibre with two
// splices and a connector. inView: the files' stored view shows the whole
// trace (1 km and 10 dB a division from 25 dB), as a graph of it would.
// False when a file could not be written.
inline bool WriteBothWayTraces(const QTemporaryDir& dir, bool inView = false) {
    testsupport::SynthSpec spec;
    spec.fiberEndKm = 8.0;
    spec.events = {{2.0, 0.3, 0.0}, {4.0, 0.5, -45.0}, {6.0, 0.2, 0.0}};
    const auto view = [&spec](model::TraceRecord& r) {
        r.HScale = testsupport::KmToPosition(1.0, spec.ior);
        r.ViewStart = 0;
        r.VScale = 10000;
        r.VOffset = 25000;
    };
    for (const char* name : {"a.dat", "b.dat"})
        if (testsupport::WriteSyntheticFile(spec, dir.path(), QString::fromLatin1(name), 4,
                                            inView ? std::function<void(model::TraceRecord&)>(view) : nullptr) != 0)
            return false;
    return true;
}

// Lists the two traces of the folder as the reference and every one of
// `fibers` fibres of wavelength 1, A->B and B->A.
inline void ListBothWays(report::ReportState& st, const QString& folder, int fibers) {
    for (int d = 1; d <= 2; ++d) {
        report::ReportFileList& list = st.FileList(1, d);
        const QString path = folder + (d == 1 ? QStringLiteral("/a.dat") : QStringLiteral("/b.dat"));
        list.RefFile = path;
        list.Count = fibers;
        list.FileNames.assign(fibers, path);
        list.FileInfo.assign(fibers, report::ReportFileInfo{});
    }
}

}  // namespace bench_report
