// Report headers and the date split into its parts.
#pragma once

#include <QString>
#include <cstdint>

namespace report {

struct ReportHeader {
    QString Title;
    double Date = 0.0;  // days since 30 December 1899, the time as the fraction
    QString SiteA;
    QString SiteB;
    QString SiteA2;  // the second trace of a two-trace Event Table page
    QString SiteB2;
    QString ForwardFrom;
    QString ForwardTo;
    QString BackwardFrom;
    QString BackwardTo;
    std::int16_t Wavelength = 0;  // nm
};

// A date as TraceRecord::DateTime begins: day, month, year.
struct ReportDate {
    std::int16_t Day = 0;
    std::int16_t Month = 0;
    std::int16_t Year = 0;
};

}  // namespace report
