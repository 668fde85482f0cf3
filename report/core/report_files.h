// The report file lists: one list per wavelength and direction, with the
// header information of every listed file.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace report {

// The header information of one listed file.
struct ReportFileInfo {
    QString ItemName;             // the header item chosen by ItemUsedId
    std::int32_t Wavelength = 0;  // nm
    std::int32_t PulseWidth = 0;  // ns
    std::int32_t AcqRange = 0;    // position units
    std::int16_t ErrorFlag = 0;   // set by the report job when the file failed
    std::int16_t ErrorCode = 0;
    QString ReportName;  // the fibre name in the reports
    QString FiberID;
    QString CableID;
    QString Title;
    QString FileNameNo;
    QString FiberIDNo;
    QString CableIDNo;
    QString TitleNo;
    std::int32_t IOR = 0;  // x 1,000,000

    bool operator==(const ReportFileInfo&) const = default;
};

// The analysis parameters of one file, for the output parameters page.
struct ReportFileParams {
    std::int32_t SpliceThreshold = 0;      // 0.001 dB
    std::int32_t ReflectionThreshold = 0;  // 0.001 dB
    std::int32_t EndThreshold = 0;         // 0.001 dB
    std::int32_t IOR = 0;                  // x 1,000,000
    QString OrgLocation;
    QString TermLocation;

    bool operator==(const ReportFileParams&) const = default;
};

// One list. Entry i (1-based) is element i - 1 of both arrays. The arrays
// always hold at least one element: an empty list has Count 0 and one empty
// name and record.
struct ReportFileList {
    QString RefFile;  // the reference fibre's file; empty while none is chosen
    std::int16_t Count = 0;
    std::vector<QString> FileNames{QString()};
    std::vector<ReportFileInfo> FileInfo{ReportFileInfo{}};

    bool operator==(const ReportFileList&) const = default;
};

// The six lists: (w, d) with wavelength w 1..3 and direction d 1 (A->B) or
// 2 (B->A).
class ReportFileTable {
public:
    ReportFileList& operator()(int w, int d) { return lists_.at(Index(w, d)); }
    const ReportFileList& operator()(int w, int d) const { return lists_.at(Index(w, d)); }
    bool operator==(const ReportFileTable&) const = default;

private:
    static std::size_t Index(int w, int d) { return static_cast<std::size_t>((w - 1) * 2 + (d - 1)); }
    std::array<ReportFileList, 6> lists_{};
};

// Makes room for one file at the position (1-based; 0 or beyond the new
// count appends) and returns where the caller stores it.
std::int16_t InsertReportFile(ReportFileList& list, std::int16_t& position);
// Removes the file at the position; 0 or the count removes the last file. A
// list of one file keeps its single element with Count 0.
void DeleteReportFile(ReportFileList& list, std::int16_t& position);
// Empties one list, RefFile included.
void ClearReportFileList(ReportFileList& list);
// Empties all six lists.
void ClearWaveFileLists(ReportFileTable& table);

// The number part of a header text field: the bytes start .. start + length
// - 1, cut at a 0 byte. A part reaching outside the field or longer than 7
// is cut to both; empty for a length of 0 or less.
QString GetNumberPart(std::int16_t start, std::int16_t length, const char* field, int fieldLen);

}  // namespace report
