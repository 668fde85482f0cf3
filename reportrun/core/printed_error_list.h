// The files that failed during a report job, listed by error kind: the kind
// texts of the window and of the paper, the walk over the job's file lists,
// and the printed list with its long paths wrapped by width.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace reportrun {

class ReportJob;
class ReportPage;

inline constexpr std::int16_t kErrorKindCount = 4;

// The kind line of the window and of the printed list (1..4); "" for any
// other number.
QString GetErrorKindText(const ReportJob& job, std::int16_t kind);
QString GetErrorKindPrintText(const ReportJob& job, std::int16_t kind);

// Calls visit with the path of every failed file of the kind, wavelength by
// wavelength, fibre by fibre, A->B before B->A (B->A only for jobs of both
// directions). visit returns false to stop the walk; so does ForEachErrorFile.
bool ForEachErrorFile(const ReportJob& job, std::int16_t kind, const std::function<bool(const QString&)>& visit);

// The printed list on fresh report pages: the title, then per kind that has
// files its kind line and the paths. Nothing is printed when no file failed.
// A cancel stops at once without printing the page in progress. Returns 0.
std::int16_t PrintErrorFileList(ReportPage& page, const ReportJob& job);

// The list's page: 10-pt text, its line height and character width, and
// the left and right ends of the lines.
struct ErrorListPage {
    double LineHeight = 0;
    double CharWidth = 0;
    std::int32_t LeftX = 0;
    std::int32_t RightX = 0;
    QString Title;
};
ErrorListPage SetupErrorListPage(ReportPage& page, const ReportJob& job);

}  // namespace reportrun
