/*
 * Scans a folder into parallel columns of file names, dates, titles and conditions, sorts them and
 * lays them out as list lines. The columns themselves are never reordered: sorting rewrites only
 * OpenSortIndex, and the lines are built by going through it. A scan has to come first, since it
 * fills the columns and sets the index to scan order. Titles and conditions are filled only by a
 * scan with details, so sorting and line building accept them empty. Text widths come from a
 * caller's function, which keeps the layout free of any widget.
 */
#include "filesets/core/open_file_table.h"

#include <QDir>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "libs/tracefile/tracefile.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/trace_record.h"
#include "platform/folder_scan.h"
#include "platform/strings.h"

namespace filesets {

namespace {

constexpr int kPathBufferBytes = 516;  // the header reader's path buffer, NUL included
constexpr int kTitleBytes = 33;        // the part of the title the list shows

// A number in the general form: no fixed decimals, no exponent for the
// values the header holds.
QString GeneralNumber(double v) {
    // A whole value goes through an integer, so 50.0 gives "50"; 12.5 fails the comparison and
    // gives "12.5".
    if (v == static_cast<double>(static_cast<long long>(v))) return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

QString RightChars(const QString& s, int n) { return s.size() <= n ? s : s.right(n); }

int CompareText(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

}  // namespace

void OpenFileTable::Clear() {
    OpenFileName.clear();
    FileDate.clear();
    FileTitle.clear();
    FileCondition.clear();
    OpenSortIndex.clear();
}

bool IsTraceFileName(const QString& name) {
    const QString tail = name.right(3).toLower();
    return tail == QLatin1String("sor") || tail == QLatin1String("dat");
}

QString ConditionText(std::int32_t wavelength, std::int32_t acqRange, std::int32_t pulseWidthNs) {
    // Each number gets leading blanks and is then cut from the left to its width: 850 becomes "
    // 850", and a pulse width of 20000 fills all five places.
    return RightChars(QLatin1Char(' ') + GeneralNumber(wavelength), 4) + QStringLiteral("nm ") +
           RightChars(QStringLiteral("  ") + GeneralNumber(acqRange / 100000.0), 3) + QStringLiteral("km ") +
           RightChars(QStringLiteral("   ") + GeneralNumber(pulseWidthNs), 5) + QStringLiteral("ns ");
}

bool IsListableTrace(int previewResult, const model::TraceRecord& rec) {
    // The result is narrowed to 16 bits before the comparison. Any other result code does not
    // reject the file by itself; the record's fields decide.
    if (static_cast<std::int16_t>(previewResult) == tracefile::kErrNotReadable) return false;
    switch (rec.FileKind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 13: break;
    default: return false;
    }
    return rec.HasWaveData == 1 && rec.PointCount != 0;
}

int ScanOpenFiles(const QString& folderText, bool detail, OpenFileTable& table, const HeaderReader& read) {
    table.Clear();
    if (!QDir::isAbsolutePath(folderText)) return ENOENT;
    platform::FolderEntries entries;
    const int r = platform::ScanFolder(folderText, entries);
    if (r != 0) return r;
    const QString folder = platform::WithSlash(folderText);
    std::unique_ptr<model::TraceRecord> rec;
    if (detail) rec = std::make_unique<model::TraceRecord>();
    for (const platform::FolderFile& f : entries.Files) {
        // Counts the files accepted so far, not the candidates seen, so skipped files do not use
        // up the limit.
        if (table.FileCount() >= kMaxListedFiles) break;
        if (!IsTraceFileName(f.Name)) continue;
        if (detail) {
            const QByteArray path = (folder + f.Name).toUtf8();
            // The length is in UTF-8 bytes, not characters: 515 bytes still fit with the closing
            // NUL, and a longer path leaves its file out of the list.
            if (path.size() >= kPathBufferBytes) continue;
            const int result = read ? read(path.constData(), *rec) : tracefile::c_preview(path.constData(), *rec);
            if (!IsListableTrace(result, *rec)) continue;
            // Title and condition are added only once the file has passed every check, so all four
            // columns keep the same index for the same file.
            table.FileTitle.push_back(model::ByteToStr(rec->Title, kTitleBytes));
            table.FileCondition.push_back(ConditionText(rec->Wavelength, rec->AcqRange, rec->PulseWidth));
        }
        table.OpenFileName.push_back(f.Name);
        table.FileDate.push_back(f.Modified);
    }
    table.OpenSortIndex.resize(table.OpenFileName.size());
    for (int k = 0; k < table.FileCount(); ++k) table.OpenSortIndex[static_cast<std::size_t>(k)] = k;
    return 0;
}

void BSort(OpenFileTable& t, int sortType) {
    const int n = t.FileCount();
    t.OpenSortIndex.resize(static_cast<std::size_t>(n));
    // Starting again from scan order makes ties independent of the previous sort.
    for (int k = 0; k < n; ++k) t.OpenSortIndex[static_cast<std::size_t>(k)] = k;
    auto at = [](const std::vector<QString>& v, int i) -> const QString& {
        // Static because a reference to it is returned. It stands in for titles and conditions
        // that were not read; these then compare equal and the scan order remains.
        static const QString empty;
        return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : empty;
    };
    std::function<bool(int, int)> before;
    switch (sortType) {
    case kSortByName:
        before = [&](int a, int b) { return CompareText(at(t.OpenFileName, a), at(t.OpenFileName, b)) < 0; };
        break;
    case kSortByDate:
        before = [&](int a, int b) {
            return t.FileDate[static_cast<std::size_t>(a)] > t.FileDate[static_cast<std::size_t>(b)];
        };
        break;
    case kSortByTitle:
        before = [&](int a, int b) { return CompareText(at(t.FileTitle, a), at(t.FileTitle, b)) > 0; };
        break;
    case kSortByCondition:
        before = [&](int a, int b) { return CompareText(at(t.FileCondition, a), at(t.FileCondition, b)) > 0; };
        break;
    // Returns before the sort, as calling the empty comparison function would throw.
    default: return;
    }
    std::stable_sort(t.OpenSortIndex.begin(), t.OpenSortIndex.end(), before);
}

QString FileDateText(const QDateTime& date, int langOffset) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString day = langOffset == platform::kLangJapanese ? date.toString(QStringLiteral("yy/MM/dd"))
                                                              : english.toString(date, QStringLiteral("dd-MMM-yy"));
    return day + QLatin1Char(' ') + date.toString(QStringLiteral("HH:mm"));
}

// With edge 100, text 62 and blanks 5 wide, 38 / 5 + 0.4 = 8.0 gives 8 blanks, which end at 102. A
// gap more than about 0.1 blank over a whole number gets one more blank, so the fill may pass the
// edge by a little less than one blank.
int FillCount(double edge, double textWidth, double blankWidth) {
    if (blankWidth <= 0) return 0;
    const double n = model::RoundHalfEven((edge - textWidth) / blankWidth + 0.4);
    return n < 0 ? 0 : static_cast<int>(n);
}

QString FitName(const QString& name, double room, const TextWidth& width) {
    if (width(name) <= room) return name;
    // Characters go from the middle, so the start and the end (a wavelength,
    // a number, the extension) that tell one trace from the next stay. A
    // character is a whole grapheme: a surrogate pair or a letter with its
    // combining marks is never cut through.
    std::vector<qsizetype> bounds;  // the grapheme boundaries, 0 and the size included
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    for (qsizetype at = 0; at != -1; at = finder.toNextBoundary()) bounds.push_back(at);
    const qsizetype count = static_cast<qsizetype>(bounds.size()) - 1;  // graphemes in the name
    const QString mark(QChar(0x2026));
    // head graphemes from the start and the graphemes from tailFrom to the end
    qsizetype head = (count + 1) / 2, tailFrom = head;
    // Each pass drops one grapheme from the longer side, or from the tail when both are equal.
    // "abcde" is tried with the ellipsis as ab and de, then ab and e, then a and e, until one
    // fits.
    while (head > 0 || tailFrom < count) {
        if (head > count - tailFrom)
            --head;
        else
            ++tailFrom;
        // bounds has one entry more than there are graphemes, so tailFrom == count is a valid
        // index and gives an empty tail.
        const auto h = static_cast<std::size_t>(head), t = static_cast<std::size_t>(tailFrom);
        const QString cut = name.left(bounds[h]) + mark + name.mid(bounds[t]);
        if (width(cut) <= room) return cut;
    }
    // Returned even when the ellipsis alone is wider than the room, so the result is never empty
    // here.
    return mark;
}

QStringList ListLines(const OpenFileTable& t, bool detail, int langOffset, const ColumnEdges& edges,
                      const TextWidth& width) {
    QStringList lines;
    lines.reserve(t.FileCount());
    const double blank = width(QStringLiteral(" "));
    // Measures the whole line built so far, so the rounding of one column's fill does not add up
    // in the next.
    auto fillTo = [&](QString& line, double edge) {
        line += QString(FillCount(edge, width(line), blank), QLatin1Char(' '));
    };
    for (int k = 0; k < t.FileCount(); ++k) {
        const auto f = static_cast<std::size_t>(t.OpenSortIndex[static_cast<std::size_t>(k)]);
        // A name wider than its column is cut to end a blank before the date.
        QString line = FitName(model::CutNull(t.OpenFileName[f]), edges.Name - blank, width);
        fillTo(line, edges.Name);
        line += FileDateText(t.FileDate[f], langOffset);
        if (detail) {
            fillTo(line, edges.Date);
            line += f < t.FileTitle.size() ? t.FileTitle[f] : QString();
            fillTo(line, edges.Title);
            line += f < t.FileCondition.size() ? t.FileCondition[f] : QString();
        }
        lines.push_back(line);
    }
    return lines;
}

// With readMax 200, a count of 250 shows "250" with the gauge at 200 and over the limit; exactly
// 200 is not over.
SelCountView SelCountDisplay(int selCount, int readMax) {
    return {QString::number(selCount), std::min(selCount, readMax), selCount > readMax};
}

}  // namespace filesets
