// Printing a report of the report state's kind to a PDF file and reading it
// back, for the tests of the printed reports.
#pragma once

#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>
#include <functional>

#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/report_page.h"
#include "testsupport/pdf_text.h"

namespace testing_report {

// Prints the report into `file` on a fresh page layer, then `more` (further
// printed parts, each ending its page); the PDF's text, empty with a failure
// when the printer did not start.
inline QString PrintReportToPdf(report::ReportState& state, const QString& file,
                                const std::function<void(reportrun::ReportPage&)>& more = {}) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    print::PrintEngine engine;
    auto prn = platform::MakePrinter(&printer);
    engine.Prn = prn.get();
    if (!engine.StartJob()) {
        ADD_FAILURE() << "the PDF printer did not start";
        return {};
    }
    reportrun::ReportPage page(engine, state);
    page.InitReportPage();
    page.ResetPageNo();
    reportrun::PrintReport(page, 0);
    page.ReportNewPage();
    if (more) more(page);
    prn->EndDoc();
    return testing_pdf::PdfText(file);
}

}  // namespace testing_report
