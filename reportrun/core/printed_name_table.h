// The printed table of which file was measured for every fibre, wavelength
// and direction, under the fibre name the reports use; it ends a printed
// job when the report setting asks for it.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

namespace report {
class ReportState;
}

namespace reportrun {

class ReportPage;

// The three texts of one table line.
struct FileNameMatchEntry {
    QString FiberName;
    QString WaveDir;  // "A->B 1310nm"
    QString FileName;
    bool AtoB = true;
};

// The table's lines, shared by the printed table and its workbook: W x D
// lines per fibre (W the job's wavelengths, D 2 for both directions, else
// 1), over the fibres of list (1, 1).
std::int32_t FileNameMatchWaves(const report::ReportState& st);
std::int32_t FileNameMatchDirections(const report::ReportState& st);
std::int32_t FileNameMatchTotal(const report::ReportState& st);
// Line n (1-based), its texts in full; aToB and bToA are the direction labels.
FileNameMatchEntry GetFileNameMatchEntry(const report::ReportState& st, const QString& aToB, const QString& bToA,
                                         std::int32_t n);
// True when the line's fibre name is to be written: an A->B line whose name
// differs from the last one written, which it then becomes.
bool TakeFileNameMatchName(const FileNameMatchEntry& e, QString& lastName);
// The name the last written name starts as.
QString FileNameMatchNoNameYet();

class FileNameMatchTable {
public:
    explicit FileNameMatchTable(ReportPage& page);

    // The whole table from line 1, over as many pages as it takes.
    void Print();

    void PrintHeadings();
    void PrintRows();
    // Line n (1-based): its fibre, wavelength and direction.
    FileNameMatchEntry GetEntry(std::int32_t n) const;
    // The wavelength number (1..3) and direction (1 A->B, 2 B->A) of place
    // c (1-based) within a fibre's group of W x D lines.
    static std::pair<int, int> WaveDirOf(int c, int waves, int directions);
    QString FormatWaveDirText(std::int32_t wavelength, int direction) const;
    // The longest beginning of the text no wider than the sample.
    QString FitTextToSample(const QString& sample, const QString& text);

    std::int32_t Waves() const;
    std::int32_t Directions() const;
    std::int32_t Total() const;

private:
    void MeasureColumns();

    ReportPage& page_;
    std::int32_t next_ = 1;
    QString lastName_;
    float fontSize_ = 10.0f;
    std::int32_t width1_ = 0, width2_ = 0, width3_ = 0, lineHeight_ = 0;
};

void PrintFileNameMatchTable(ReportPage& page);

}  // namespace reportrun
