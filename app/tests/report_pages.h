// The report wizard's first pages filled as a user would for one fibre:
// one direction and one wavelength on the set-up page, then the fibre and
// its reference on the file page.
#pragma once

#include <QRadioButton>
#include <QPushButton>

#include "report/core/report_files.h"
#include "report/core/report_state.h"
#include "report/wizard_pages.h"

namespace testing_app {

inline void ChooseOneWayOneWavelength(report::SetupOperationDlg& setup) {
    setup.OptDirection[0]->click();
    setup.OptNumWave[1]->click();
    setup.NextButton->click();
}

inline void ListOneFibre(report::ReportState& state, const QString& fibre, const QString& reference) {
    report::ReportFileList& l = state.FileLists(1, 1);
    std::int16_t at = 0;
    at = report::InsertReportFile(l, at);
    l.FileNames[0] = fibre;
    l.RefFile = reference;
}

}  // namespace testing_app
