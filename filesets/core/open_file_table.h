// The many-file open window's data without its widgets: the table of the
// listed files of one folder (with or without the header details of each
// file), its sort orders, the lines of the list with their column fill, and
// the selection count shown in the gauge.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/model_fwd.h"

namespace filesets {

inline constexpr int kMaxListedFiles = 1000;  // at most this many files are listed
inline constexpr int kReadMax100 = 200;       // the most files read into the fibre set
inline constexpr int kGaugeMax = 210;

// List orders (SortType).
enum SortType : int { kSortByName = 1, kSortByDate = 2, kSortByTitle = 3, kSortByCondition = 4 };

// One entry per listed file in the folder's scan order (the file index);
// OpenSortIndex maps a list position to the file index shown there.
struct OpenFileTable {
    std::vector<QString> OpenFileName;
    std::vector<QDateTime> FileDate;
    std::vector<QString> FileTitle;      // with details only
    std::vector<QString> FileCondition;  // with details only
    std::vector<int> OpenSortIndex;

    int FileCount() const { return static_cast<int>(OpenFileName.size()); }
    void Clear();
    // The file shown at list position k.
    const QString& NameAt(int k) const { return OpenFileName[static_cast<std::size_t>(OpenSortIndex[k])]; }
};

// A trace-file candidate: the last three characters of the whole name,
// lower-cased, are "sor" or "dat" ("cursor" is one, "x.data" is not).
bool IsTraceFileName(const QString& name);

// The measurement condition: wavelength, acquisition range / 100000 as km
// (a display approximation that ignores the index of refraction) and pulse
// width, each right-aligned in a fixed width:
// (1310, 5000000, 100) gives "1310nm  50km   100ns ".
QString ConditionText(std::int32_t wavelength, std::int32_t acqRange, std::int32_t pulseWidthNs);

// Whether a header read (result and record) shows a trace worth listing: the
// file is readable, holds a trace of kind 2, 3, 4, 5 or 13, with wave data
// and points.
bool IsListableTrace(int previewResult, const model::TraceRecord& rec);

// Reads a file's header into the record: the file library's preview unless
// a test gives another.
using HeaderReader = std::function<int(const char* path, model::TraceRecord& rec)>;

// Rebuilds the table for the folder typed in the path box: its trace-file
// candidates in file-name order, with details the readable traces only, at
// most kMaxListedFiles. The sort index is the scan order. 0 when the folder
// was read; otherwise the error number, and the table is empty, so that no
// name of another folder stays behind. A path that is not absolute is not
// read (ENOENT).
int ScanOpenFiles(const QString& folderText, bool detail, OpenFileTable& table, const HeaderReader& read = {});

// Sorts OpenSortIndex from the scan order by the sort type: names ascending,
// dates newest first, titles and conditions descending (empty ones last);
// text ignores letter case; ties keep the scan order. Another type leaves
// the scan order.
void BSort(OpenFileTable& table, int sortType);

// The date as the list shows it: "Medium Date", a blank, "Short Time".
// English: dd-MMM-yy with English month names; Japanese: yy/MM/dd; HH:mm.
QString FileDateText(const QDateTime& date, int langOffset);

// Blanks that fill from a text of the given width to a column edge: the gap
// in blank widths plus 0.4, rounded half to even; none when negative.
int FillCount(double edge, double textWidth, double blankWidth);

// The width of a text in the list's font.
using TextWidth = std::function<double(const QString&)>;

// Column edges from the header buttons' widths: name | date | title | condition.
struct ColumnEdges {
    double Name = 0, Date = 0, Title = 0;
};

// The name as it fits in `room`: whole, or with characters from its middle
// replaced by an ellipsis.
QString FitName(const QString& name, double room, const TextWidth& width);

// The list's lines in sort order: name (fitted to end a blank before the
// date column), fill, date; with details also fill,
// title, fill, condition (each fill measured on the line built so far).
QStringList ListLines(const OpenFileTable& table, bool detail, int langOffset, const ColumnEdges& edges,
                      const TextWidth& width);

// What the gauge shows for a selection count: the count as digits, the
// gauge value (at most readMax) and whether the count passes readMax.
struct SelCountView {
    QString Digits;
    int GaugeValue = 0;
    bool OverLimit = false;
};
SelCountView SelCountDisplay(int selCount, int readMax);

}  // namespace filesets
