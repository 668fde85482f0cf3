/*
 * Prints the table that pairs each fibre, wavelength and direction with its measured file. The
 * free functions work out the number of lines and the texts of line n from the report state alone;
 * the class adds measuring, headings and paging. Print resets next_ and lastName_, then alternates
 * PrintHeadings and PrintRows until next_ passes the last line. PrintHeadings has to run before
 * PrintRows because it chooses the font size that the rows set again.
 */
#include "reportrun/core/printed_name_table.h"

#include <algorithm>
#include <array>

#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_page.h"

namespace reportrun {

namespace {

// The rendered widths of these samples are the column widths. Names and file names are also cut to
// them, while the direction text prints uncut.
const QString kNameSample(45, QLatin1Char('A'));
const QString kWaveDirSample(11, QLatin1Char('A'));
const QString kFileSample(35, QLatin1Char('A'));
const QString kNoNameYet = QStringLiteral("DUMMY_FILENAME");

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

}  // namespace

FileNameMatchTable::FileNameMatchTable(ReportPage& page) : page_(page) {}

// A count outside 1..3 falls back to 1, which keeps the group size that GetFileNameMatchEntry
// divides by at 1 or more.
std::int32_t FileNameMatchWaves(const report::ReportState& st) {
    const std::int32_t w = st.ReportOutputParam.NumOfWave;
    return w >= 1 && w <= 3 ? w : 1;
}

std::int32_t FileNameMatchDirections(const report::ReportState& st) {
    return st.ReportOutputParam.Direction == 1 ? 2 : 1;
}

std::int32_t FileNameMatchTotal(const report::ReportState& st) {
    return FileNameMatchWaves(st) * FileNameMatchDirections(st) * std::max<std::int32_t>(st.FileLists(1, 1).Count, 0);
}

FileNameMatchEntry GetFileNameMatchEntry(const report::ReportState& st, const QString& aToB, const QString& bToA,
                                         std::int32_t n) {
    const std::int32_t waves = FileNameMatchWaves(st);
    const std::int32_t directions = FileNameMatchDirections(st);
    const std::int32_t group = waves * directions;
    // Splits line n into a fibre and a place in its group. With 2 wavelengths and 2 directions the
    // group is 4, so n = 7 gives fibre 6 / 4 + 1 = 2 and place 6 % 4 + 1 = 3, which WaveDirOf
    // turns into wavelength 2, A->B.
    const std::int32_t f = (n - 1) / group + 1;
    const auto [w, d] = FileNameMatchTable::WaveDirOf((n - 1) % group + 1, waves, directions);
    const report::ReportFileList& list = st.FileLists(w, d);
    FileNameMatchEntry e;
    e.AtoB = d == 1;
    // A list shorter than the fibre count gives an empty line.
    const auto i = static_cast<std::size_t>(f - 1);
    const QString path = i < list.FileNames.size() ? list.FileNames[i] : QString();
    const report::ReportFileInfo info = i < list.FileInfo.size() ? list.FileInfo[i] : report::ReportFileInfo{};
    e.FiberName = info.ReportName;
    e.WaveDir = (d == 1 ? aToB : bToA) + QStringLiteral(" ") +
                model::FormatPattern(info.Wavelength, QStringLiteral("#0")) + QStringLiteral("nm");
    e.FileName = model::GetFileName(path);
    return e;
}

// lastName changes only when the answer is true, so B->A lines and unnamed fibres leave it alone,
// and neighbouring fibres with the same name have it written once.
bool TakeFileNameMatchName(const FileNameMatchEntry& e, QString& lastName) {
    if (!e.AtoB || e.FiberName.isEmpty() || e.FiberName == lastName) return false;
    lastName = e.FiberName;
    return true;
}

QString FileNameMatchNoNameYet() { return kNoNameYet; }

std::int32_t FileNameMatchTable::Waves() const { return FileNameMatchWaves(page_.St); }

std::int32_t FileNameMatchTable::Directions() const { return FileNameMatchDirections(page_.St); }

std::int32_t FileNameMatchTable::Total() const { return FileNameMatchTotal(page_.St); }

// With three wavelengths the wavelength cycles by 3 while the direction alternates by 2, so the
// six places meet each pair once; place 4 gives wavelength 3 % 3 + 1 = 1 and, being even, B->A.
std::pair<int, int> FileNameMatchTable::WaveDirOf(int c, int waves, int directions) {
    if (directions == 1) return {c, 1};
    if (waves == 3) {
        // (1, A->B), (2, B->A), (3, A->B), (1, B->A), (2, A->B), (3, B->A)
        return {(c - 1) % 3 + 1, c % 2 == 1 ? 1 : 2};
    }
    // Each wavelength's A->B line, then its B->A line.
    return {(c - 1) / 2 + 1, c % 2 == 1 ? 1 : 2};
}

QString FileNameMatchTable::FormatWaveDirText(std::int32_t wavelength, int direction) const {
    return page_.Res(direction == 1 ? 6764 : 6765) + QStringLiteral(" ") +
           model::FormatPattern(wavelength, QStringLiteral("#0")) + QStringLiteral("nm");
}

// Measures in the page's current font, so the font must be set before the call. The result is
// empty when not even one character fits.
QString FileNameMatchTable::FitTextToSample(const QString& sample, const QString& text) {
    const double limit = page_.TextWidth(sample);
    QString out = text;
    while (!out.isEmpty() && page_.TextWidth(out) > limit) out.chop(1);
    return out;
}

FileNameMatchEntry FileNameMatchTable::GetEntry(std::int32_t n) const {
    return GetFileNameMatchEntry(page_.St, page_.Res(6764), page_.Res(6765), n);
}

void FileNameMatchTable::MeasureColumns() {
    width1_ = Round32(page_.TextWidth(kNameSample));
    width2_ = Round32(page_.TextWidth(kWaveDirSample));
    width3_ = Round32(page_.TextWidth(kFileSample));
    lineHeight_ = Round32(page_.TextHeight(QStringLiteral("0")));
}

void FileNameMatchTable::PrintHeadings() {
    page_.DoEvents();
    if (page_.Engine.CancelFlag == 1) return;
    // The fitted line is the three columns plus one spare character, so the columns together stay
    // a little narrower than the space between the margins.
    fontSize_ = page_.FitReportFontSize(QStringLiteral("0") + kNameSample + kWaveDirSample + kFileSample,
                                        page_.ReportRightEdge - page_.ReportLeftMargin);
    MeasureColumns();
    page_.PrintText(page_.Res(6818), page_.ReportLeftMargin, false);
    page_.PrintText(page_.Res(6819), page_.ReportLeftMargin + width1_ + width2_, false);
    page_.AddPrintY(1);
    page_.AddPrintY(lineHeight_);
    page_.DrawReportLine(true, page_.ReportLeftMargin, page_.ReportCurY,
                         page_.ReportLeftMargin + width1_ + width2_ + width3_, 0);
}

void FileNameMatchTable::PrintRows() {
    page_.DoEvents();
    if (page_.Engine.CancelFlag == 1) return;
    page_.SetReportFontSize(fontSize_);
    // The widths hold only for the font they were measured in, hence a new measurement after the
    // font is set.
    MeasureColumns();
    const std::int32_t total = Total();
    for (std::int32_t n = next_; n <= total; ++n) {
        page_.DoEvents();
        if (page_.Engine.CancelFlag == 1) return;
        const FileNameMatchEntry e = GetEntry(n);
        // lastName_ survives a page break, so a fibre whose lines run on to the next page does not
        // get its name again there.
        if (TakeFileNameMatchName(e, lastName_))
            page_.PrintText(FitTextToSample(kNameSample, e.FiberName), page_.ReportLeftMargin, false);
        page_.PrintText(e.WaveDir, page_.ReportLeftMargin + width1_, false);
        const QString file = FitTextToSample(kFileSample, e.FileName);
        if (!file.isEmpty()) page_.PrintText(file, page_.ReportLeftMargin + width1_ + width2_, false);
        page_.AddPrintY(lineHeight_);
        // Tested after a line is printed, so each uncancelled call with lines left prints at least
        // one and Print moves forward. If the last line fills the page, next_ becomes total + 1
        // and no empty page follows.
        if (page_.IsPageOver(page_.ReportCurY + lineHeight_)) {
            next_ = n + 1;
            return;
        }
    }
    next_ = total + 1;
}

void FileNameMatchTable::Print() {
    page_.DoEvents();
    if (page_.Engine.CancelFlag == 1) return;
    next_ = 1;
    lastName_ = kNoNameYet;
    const std::int32_t total = Total();
    const std::int32_t h0 = Round32(page_.TextHeight(QStringLiteral("0")));
    for (;;) {
        if (page_.IsPageOver(page_.ReportCurY + 2 * h0)) page_.ReportNewPage();
        PrintHeadings();
        PrintRows();
        // A cancelled PrintRows can leave next_ where it was; without this test the loop would go
        // on starting pages.
        if (page_.Engine.CancelFlag == 1) return;
        if (next_ > total) return;
        page_.ReportNewPage();
    }
}

void PrintFileNameMatchTable(ReportPage& page) { FileNameMatchTable(page).Print(); }

}  // namespace reportrun
