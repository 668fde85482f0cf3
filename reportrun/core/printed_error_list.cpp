/*
 * Prints the paths of a report job's error files, grouped by error kind and broken into lines that
 * fit the page. ForEachErrorFile finds the files and hands each path to a callback from
 * PrintErrorFileList, which queues the lines and moves ReportCurY. The title and the kind line
 * wait behind two flags until a path follows: a page change sets titlePending again, a new kind
 * sets kindPending.
 */
#include "reportrun/core/printed_error_list.h"

#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

QString KindText(const ReportJob& job, std::int16_t kind, const int (&numbers)[kErrorKindCount]) {
    if (kind < 1 || kind > kErrorKindCount) return {};
    return job.Res(numbers[kind - 1]);
}

}  // namespace

QString GetErrorKindText(const ReportJob& job, std::int16_t kind) {
    static const int kNumbers[kErrorKindCount] = {6904, 6905, 6906, 6907};
    return KindText(job, kind, kNumbers);
}

QString GetErrorKindPrintText(const ReportJob& job, std::int16_t kind) {
    static const int kNumbers[kErrorKindCount] = {6820, 6821, 6822, 6918};
    return KindText(job, kind, kNumbers);
}

// Goes by wave, then fibre, then direction, and only a result of -1 counts as a file. If visit
// returns false, all three loops end and false is passed on.
bool ForEachErrorFile(const ReportJob& job, std::int16_t kind, const std::function<bool(const QString&)>& visit) {
    const std::int16_t directions = job.St.ReportOutputParam.Direction == 1 ? 2 : 1;
    QString name;
    for (std::int16_t w = 1; w <= job.ReportWaveNum; ++w)
        for (std::int16_t f = 1; f <= job.ReportFiberNum; ++f)
            for (std::int16_t d = 1; d <= directions; ++d)
                if (job.GetErrorFileName(kind, w, f, d, name) == -1 && !visit(name)) return false;
    return true;
}

ErrorListPage SetupErrorListPage(ReportPage& page, const ReportJob& job) {
    page.InitReportPage();
    page.SetReportFontSize(10.0f);
    ErrorListPage lp;
    lp.LineHeight = page.TextHeight(QStringLiteral("M"));
    lp.CharWidth = page.TextWidth(QStringLiteral("M"));
    lp.LeftX = page.ReportLeftMargin;
    lp.RightX = page.ReportRightEdge;
    page.ReportCurY = page.ReportTopMargin;
    lp.Title = job.Res(6908);
    return lp;
}

std::int16_t PrintErrorFileList(ReportPage& page, const ReportJob& job) {
    const ErrorListPage lp = SetupErrorListPage(page, job);
    const std::int32_t lineHeight = Round32(lp.LineHeight);
    bool titlePending = true;
    bool kindPending = false;
    bool cancelled = false;

    auto pageTest = [&] {
        if (!page.IsPageOver(Round32(page.ReportCurY + 2 * lp.LineHeight))) return;
        // The queue is flushed before the page changes, so its items land on the page they were
        // placed for.
        page.FlushPrintItems();
        page.ClearPrintItems();
        page.ReportCurY = page.ReportTopMargin;
        page.ReportNewPage();
        titlePending = true;
    };
    auto stop = [&] {
        page.DoEvents();
        cancelled = page.Engine.CancelFlag == 1;
        return cancelled;
    };

    for (std::int16_t kind = 1; kind <= kErrorKindCount; ++kind) {
        pageTest();
        // Only marks the line as due, so a kind without files leaves no heading behind.
        kindPending = true;
        const QString kindLine = GetErrorKindPrintText(job, kind);
        const bool done = ForEachErrorFile(job, kind, [&](const QString& path) {
            // Lines as long as fit the width, cut anywhere in the path.
            QString tail = path;
            while (!tail.isEmpty()) {
                int length = 0;
                QString line;
                // The body runs before the width is tested, so at least one character is taken and
                // tail always shrinks. With a CharWidth of 10 and RightX 600, the line ends once
                // its width reaches 550 or the path is used up.
                do {
                    if (stop()) return false;
                    if (titlePending) {
                        page.AddPrintItem(ReportPage::MakePrintItem(lp.LeftX, page.ReportCurY, lp.Title));
                        page.AddPrintY(Round32(3 * lp.LineHeight));
                    }
                    // A new page repeats the kind line under the title, even in the middle of a
                    // path.
                    if (titlePending || kindPending) {
                        page.AddPrintItem(ReportPage::MakePrintItem(lp.LeftX, page.ReportCurY, kindLine));
                        page.AddPrintY(lineHeight);
                        titlePending = false;
                        kindPending = false;
                    }
                    ++length;
                    line = tail.left(length);
                } while (length < tail.size() && page.TextWidth(line) + 5 * lp.CharWidth < lp.RightX);
                page.AddPrintItem(
                    ReportPage::MakePrintItem(Round32(lp.LeftX + 2 * lp.CharWidth), page.ReportCurY, line));
                page.AddPrintY(lineHeight);
                tail.remove(0, length);
                pageTest();
            }
            return true;
        });
        if (!done) return 0;
        if (stop()) return 0;
    }
    page.FlushPrintItems();
    page.ClearPrintItems();
    // The closing page change happens even if no file was listed; a cancel returns before it.
    page.ReportNewPage();
    return 0;
}

}  // namespace reportrun
