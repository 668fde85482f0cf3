// The trace text file: one trace as comma-separated lines a spreadsheet
// opens. A first line names the trace file; then, in this order, the header
// (general, supplier and fixed parameters), the event table and the points.
// Numbers always use "." as the decimal point; lines end in CR LF; the file
// is UTF-8 without a byte-order mark and replaces its target only when it
// was written completely.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "model/model_fwd.h"
#include "model/workspace.h"

namespace platform {
class NewFileRun;
}

namespace print {

// The quoted field: a comma, the text in double quotes with every double
// quote doubled. traceText: a text taken from the trace, which gets the
// apostrophe guard against formulas.
QString CsvQuote(const QString& text, bool traceText = false);

// "08-Apr-2002 14:05" by dateFormat (0 day-month-year, 1 month-day-year,
// 2 year-month-day, other values no date). The month is "Jan" to "Dec", or
// its number with "00" for the Japanese texts (langOffset 10000) and for a
// month outside 1 to 12.
QString FormatDateStamp(int day, int month, int year, int hour, int minute, int dateFormat, int langOffset);

// A failed write or an invalid trace: the errno of the failure, or 9 for a
// sampling table or point index out of range.
struct TextOutError {
    int Error = 0;
};
inline constexpr int kTextOutRangeError = 9;

// An output file: the lines are gathered and Commit writes them to a new
// file renamed over the target, so a failed or unfinished write leaves an
// existing target as it was. Within a run of many files, a target that does
// not exist yet is created by the run (see platform::NewFileRun).
class TextOutFile {
public:
    // 0, or ENOENT for an empty path.
    int Open(const QString& path);
    // Appends the line and CR LF; throws TextOutError when not open.
    void WriteLine(const QString& line);
    void WriteLine(const QByteArray& line);
    // Appends bytes that already end their lines; throws as WriteLine.
    void WriteLines(const char* text, std::size_t size);
    // 0 when the target now holds the whole file, else the errno (EACCES
    // for a read-only target, ENOENT for a missing folder). run: the run
    // the file belongs to, or nullptr for a file on its own.
    int Commit(platform::NewFileRun* run = nullptr);

private:
    QByteArray target_;
    QByteArray buffer_;
    bool open_ = false;
};

// What the writers read: the trace and its 16-bit points, the unit and
// number formats, the settings (text-output entries, index 1), the language
// and the date order.
struct TraceTextSource {
    const model::TraceRecord* Rec = nullptr;
    const model::PointRow16* Data16 = nullptr;
    const model::UnitFormatState* Units = nullptr;
    const model::SettingsBlock* Ini = nullptr;
    int LangOffset = 20000;
    int DateFormat = 0;
};

class TraceTextWriter {
public:
    TraceTextWriter(TextOutFile& out, const TraceTextSource& src) : out_(out), src_(src) {}
    // "File Name" and the path of the trace file, cut at its first control
    // character.
    void FirstLine(const QString& tracePath);
    // The header: an empty line and 43 lines (42 without a known data flag).
    void TextOutParam();
    // An empty line, the count, the heading and one line per event after the
    // zero offset.
    void TextOutEvent();
    // An empty line, the point count and one line per point of the sampling
    // table's range.
    void TextOutData();

private:
    QString T(int n) const;
    QString Bare(double value) const;
    TextOutFile& out_;
    const TraceTextSource& src_;
};

// Writes a whole file: the first line and the chosen sections. 0 = written,
// else the error number (nothing of the target changed). run: as Commit.
int WriteTraceText(const QString& path, const QString& tracePath, const TraceTextSource& src, bool header, bool events,
                   bool points, platform::NewFileRun* run = nullptr);

}  // namespace print
