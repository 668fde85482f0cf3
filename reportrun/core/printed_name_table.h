// The printed table of which file was measured for every fibre, wavelength
// and direction, under the fibre name the reports use; it ends a printed
// job when the report setting asks for it.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

namespace reportrun {

class ReportPage;

// The three texts of one table line.
struct FileNameMatchEntry {
    QString FiberName;
    QString WaveDir;  // "A->B 1310nm"
    QString FileName;
    bool AtoB = true;
};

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
