/*
 * Composes a trace as comma-separated text in memory and writes it to disk in one step at the end.
 * The file name line comes first, then the chosen sections: header, events, points. All of them
 * append to one TextOutFile, whose buffer reaches the target only in Commit; an error thrown on
 * the way skips Commit, so the target keeps its old content. Labels come from the language's
 * string resources, and values are formatted without regard to the system locale.
 */
#include "print/core/trace_text.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "platform/file_replace.h"
#include "platform/new_file_run.h"
#include "platform/strings.h"
#include "view/core/total_loss.h"

namespace print {

namespace {

// The language offset at which dates keep the month as digits.
constexpr int kJapanese = 10000;

QString Pattern(double value, const QString& pattern) { return model::FormatPattern(value, pattern); }
QString Pattern(double value, const char* pattern) { return model::FormatPattern(value, QString::fromLatin1(pattern)); }

// A text field of the trace: decoded and cut at its first zero byte.
QString Field(const char* field, int len) { return model::ByteToStr(field, len); }
// For text that comes from the trace and not from the program. CsvQuote then puts an apostrophe
// before a leading sign, as in "'=sum()", so that a spreadsheet does not take the text for a
// formula. The result already begins with the separating comma.
QString Trace(const QString& text) { return CsvQuote(text, true); }

// A settings text of up to 10 bytes, trailing blanks removed.
QString SettingText(const char* field) {
    // "N/A" followed by blanks becomes "N/A"; the columns add their own padding where they need
    // it.
    QString t = model::ByteToStr(field, 10);
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

}  // namespace

QString CsvQuote(const QString& text, bool traceText) { return model::CDCsvQuote(text, traceText); }

QString FormatDateStamp(int day, int month, int year, int hour, int minute, int dateFormat, int langOffset) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The range check also protects the array index: month 13 is written as "13" and month 0 as
    // "00".
    const QString m = langOffset != kJapanese && month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1])
                                                                           : Pattern(month, "00");
    const QString d = Pattern(day, "00");
    const QString y = Pattern(year, "00");
    const QString dash = QStringLiteral("-");
    QString date;
    switch (dateFormat) {
    case 0: date = d + dash + m + dash + y; break;
    case 1: date = m + dash + d + dash + y; break;
    case 2: date = y + dash + m + dash + d; break;
    // The date stays empty for other formats, and the stamp is then a blank and the time, "
    // 14:05".
    default: break;
    }
    return date + QLatin1Char(' ') + Pattern(hour, "00") + QLatin1Char(':') + Pattern(minute, "00");
}

// ---- The output file ----

int TextOutFile::Open(const QString& path) {
    // Nothing on disk is touched here, so a missing folder or a read-only target shows up only in
    // Commit. The one error possible at this point is an empty path.
    target_ = QFile::encodeName(path);
    buffer_.clear();
    buffer_.reserve(1 << 16);
    open_ = !target_.isEmpty();
    return open_ ? 0 : ENOENT;
}

void TextOutFile::WriteLine(const QString& line) { WriteLine(line.toUtf8()); }

void TextOutFile::WriteLine(const QByteArray& line) {
    // Writing before Open or after Commit ends the run; WriteTraceText turns the exception into
    // its return value.
    if (!open_) throw TextOutError{EBADF};
    buffer_ += line;
    buffer_ += "\r\n";
}

// Appends the text as it is: the caller supplies CR LF after every line.
void TextOutFile::WriteLines(const char* text, std::size_t size) {
    if (!open_) throw TextOutError{EBADF};
    buffer_.append(text, static_cast<qsizetype>(size));
}

int TextOutFile::Commit(platform::NewFileRun* run) {
    if (!open_) return EBADF;
    // Closed before the write and whatever its outcome, so a second Commit gives EBADF instead of
    // writing again.
    open_ = false;
    const std::string target = target_.toStdString();
    const auto size = static_cast<std::size_t>(buffer_.size());
    // With a run the write goes through it; without one the target's contents are replaced
    // directly.
    return run ? run->Write(target, buffer_.constData(), size)
               : platform::ReplaceFileContents(target, buffer_.constData(), size);
}

// ---- The writers ----

QString TraceTextWriter::T(int n) const { return platform::LoadResString(src_.LangOffset + n); }

// A number without a pattern: a blank or "-", the general form, a blank.
QString TraceTextWriter::Bare(double value) const {
    // Negative zero compares equal to 0.0, so the assignment turns it into plain zero.
    if (value == 0.0) value = 0.0;  // no "-0"
    // 1550 gives " 1550 " and -45.5 gives "-45.5 ": the minus takes the place of the leading
    // blank.
    return (value < 0.0 ? QString() : QStringLiteral(" ")) + model::GeneralNumberText(value) + QLatin1Char(' ');
}

void TraceTextWriter::FirstLine(const QString& tracePath) {
    // Cutting at a control character keeps a line break in the path from starting a new row.
    out_.WriteLine(T(7068) + CsvQuote(model::CutAtControlChar(tracePath), true));
}

// Writes three blocks, each after an empty line: the fibre, the instrument and the measurement.
// Lines have fixed positions except that an unknown data flag leaves its line out and moves the
// later ones up by one.
void TraceTextWriter::TextOutParam() {
    const model::TraceRecord& r = *src_.Rec;
    const model::UnitFormatState& u = *src_.Units;
    const QString unit = u.UnitText;
    auto dist0 = [&](std::int32_t position) { return model::PosToDistParam(u, r.ZeroOffset, r.IOR, 0, position); };
    // The cut comes before the quoting; the other way round it could remove the closing quote or
    // split a doubled one.
    auto cut = [](const QString& text, int n) { return Trace(text.left(n)); };
    const QString comma = QStringLiteral(",");

    out_.WriteLine(QByteArray());
    out_.WriteLine(T(7021));
    out_.WriteLine(T(7022) + Trace(Field(r.LanguageCode, 2)));
    out_.WriteLine(T(7023) + cut(Field(r.CableID, 60), 42));
    out_.WriteLine(T(7024) + cut(Field(r.FiberID, 60), 42));
    out_.WriteLine(T(7025) + comma + Bare(r.Wavelength) + CsvQuote(QStringLiteral("nm")));
    out_.WriteLine(T(7026) + cut(Field(r.OrgLocation, 60), 42));
    out_.WriteLine(T(7027) + cut(Field(r.TermLocation, 60), 42));
    out_.WriteLine(T(7028) + cut(Field(r.CableCode, 60), 42));
    static const char* const kFlags[] = {"CC", "BC", "RC", "OT"};
    const QString flag = Field(r.DataFlag, 2);
    // The index of the matching flag also selects its description, so kFlags must stay in the
    // order of the strings from 9107 on. The comparison is case-sensitive.
    for (int i = 0; i < 4; ++i)
        if (flag == QLatin1String(kFlags[i])) out_.WriteLine(T(7029) + CsvQuote(T(9107 + i)));
    out_.WriteLine(T(7030) + comma + Pattern(dist0(r.ZeroOffset), u.DistFormat) + CsvQuote(unit));
    out_.WriteLine(T(7031) + cut(Field(r.Operator, 60), 42));
    // Two lines under the same label, one for each 60-byte half. Each half is cut at its own
    // control character, so a break in the first does not lose the second.
    out_.WriteLine(T(7032) + Trace(model::CutAtControlChar(Field(r.Comment, 60))));
    out_.WriteLine(T(7032) + Trace(model::CutAtControlChar(Field(r.Comment + 60, 60))));

    out_.WriteLine(QByteArray());
    out_.WriteLine(T(7033));
    out_.WriteLine(T(7034) + cut(Field(r.SupplierName, 30), 40));
    out_.WriteLine(T(7035) + cut(Field(r.MainframeID, 20), 40));
    out_.WriteLine(T(7036) + cut(Field(r.MainframeSN, 20), 40));
    out_.WriteLine(T(7037) + cut(Field(r.ModuleID, 20), 40));
    out_.WriteLine(T(7038) + cut(Field(r.ModuleSN, 20), 40));
    out_.WriteLine(T(7039) + cut(Field(r.SoftwareRev, 20), 40));
    out_.WriteLine(T(7040) + cut(Field(r.OtherInfo, 120), 40));

    out_.WriteLine(QByteArray());
    out_.WriteLine(T(7041));
    out_.WriteLine(T(7042) + CsvQuote(FormatDateStamp(r.DateTime[0], r.DateTime[1], r.DateTime[2], r.DateTime[4],
                                                      r.DateTime[5], src_.DateFormat, src_.LangOffset)));
    out_.WriteLine(T(7043) + CsvQuote(unit));
    const bool tenths = r.FileKind == 2 || r.FileKind == 3 || r.FileKind == 7;
    // 1550123 is written as 1550.123, or as 1550.1 for the kinds with tenths.
    out_.WriteLine(T(7044) + comma + Pattern(r.ActualWavelength / 1000.0, tenths ? "0.0" : "0.000") +
                   CsvQuote(QStringLiteral("nm")));
    out_.WriteLine(T(7045) + comma + Bare(dist0(r.StartPos)) + CsvQuote(unit));
    // The true count, not limited to seven like the lists below: for eight pulse widths this line
    // says 8 while the lists show seven entries.
    out_.WriteLine(T(7046) + comma + QString::number(r.PulseWidthCount));

    // The three lists: at most seven entries, ", ..." once the seventh is written.
    const int count = std::clamp(r.PulseWidthCount, 0, 7);
    // Joins what entry(i) returns. A count of zero gives an empty text, so the line ends after its
    // comma.
    auto list = [&](auto entry) {
        QString text;
        for (int i = 0; i < count; ++i) text += (i == 0 ? QString() : QStringLiteral(", ")) + entry(i);
        if (count == 7) text += QStringLiteral(", ...");
        return text;
    };
    out_.WriteLine(T(7047) + comma + list([&](int i) {
                       return QString::number(r.PulseWidths[i].PulseWidth) + CsvQuote(QStringLiteral("ns"));
                   }));
    // The label from the resources is unfinished: the unit and the closing bracket and quote are
    // added here.
    out_.WriteLine(T(7048) + unit + QStringLiteral(")\"") + comma + list([&](int i) {
                       const std::int32_t spacing = r.PulseWidths[i].DataSpacing;
                       // The first entry is converted at full resolution and then scaled; later
                       // ones are scaled and rounded to a whole position first. A spacing of 26000
                       // is thus converted as 26000 and multiplied by 0.0001 in the first entry,
                       // but converted as 3 in a later one.
                       const double d = i == 0
                                            ? 0.0001 * dist0(spacing)
                                            : dist0(static_cast<std::int32_t>(model::RoundHalfEven(0.0001 * spacing)));
                       return Pattern(d, "0.00000") + CsvQuote(unit);
                   }));
    out_.WriteLine(T(7050) + comma + list([&](int i) { return QString::number(r.PulseWidths[i].PointCount); }));
    out_.WriteLine(T(7051) + comma + Bare(r.IOR / 1000000.0));
    // The cast makes the subtraction run in floating point, where two 32-bit values cannot
    // overflow. 80000 - 79500 gives 0.5.
    const double backscatter = (r.BSL - static_cast<double>(r.BackscatterRef)) / 1000.0;
    // Only a positive value needs the plus added here; zero is written without a sign.
    out_.WriteLine(T(7052) + comma + (backscatter > 0.0 ? QStringLiteral("+") : QString()) +
                   Pattern(backscatter, "00.000") + CsvQuote(QStringLiteral("dB")));
    out_.WriteLine(r.FileKind == 7 ? T(7053) : T(7053) + comma + Bare(r.Averages));
    out_.WriteLine(T(7054) + comma + Pattern(dist0(r.AcqRange), "0.0000") + CsvQuote(unit));
    out_.WriteLine(T(7055) + comma + Pattern(dist0(r.FrontPanelOffset), "0.0000") + CsvQuote(unit));
    // Stored as a positive number and written negative: 45500 becomes -45.5.
    out_.WriteLine(T(7056) + comma + Bare(-r.NoiseFloor / 1000.0) + CsvQuote(QStringLiteral("dB")));
    out_.WriteLine(T(7057) + comma + Pattern(r.NoiseFloorScale / 1000.0, "0.000"));
    out_.WriteLine(T(7058) + comma + Pattern(r.PowerOffset / 1000.0, u.LevelFormat) + CsvQuote(QStringLiteral("dB")));
    out_.WriteLine(T(7059) + comma + Pattern(r.SpliceThreshold / 1000.0, "0.000") + CsvQuote(QStringLiteral("dB")));
    out_.WriteLine(T(7060) + comma + Pattern(r.ReflThreshold / 1000.0, "##0.000") + CsvQuote(QStringLiteral("dB")));
    out_.WriteLine(T(7061) + comma + Pattern(r.EndThreshold / 1000.0, "#0.000") + CsvQuote(QStringLiteral("dB")));
}

// Writes the count, the headings and one row per event after the zero offset. A row that continues
// a group shows dashes in place of its values. Heading and rows are built separately, so a column
// added to one must be added at the same place in the other and to the number of dashes.
void TraceTextWriter::TextOutEvent() {
    const model::TraceRecord& r = *src_.Rec;
    const model::UnitFormatState& u = *src_.Units;
    const model::SettingsBlock& ini = *src_.Ini;
    const bool marks = ini.EventMark[1] == -1;
    const bool keepSign = ini.SpliceMinus[1] == -1;
    const bool errorColumn = (ini.SpliceErrorOut & 2) != 0;
    const QString cantCalc = SettingText(ini.CantCalcText[1]);
    const QString fiberEnd = SettingText(ini.FiberEndText[1]);
    auto level = [&](double v) { return model::FormatValue(v, u.LevelFormat); };
    auto blanks = [](const QString& t) { return QLatin1Char(' ') + t + QLatin1Char(' '); };
    auto parens = [](const QString& t) { return QLatin1Char('(') + t + QLatin1Char(')'); };

    // Keeps a count from the record within the bounds of the Events array.
    const int n = std::clamp<int>(r.EventCount, 0, model::kMaxEvents);
    // a becomes the index of the first event beyond the zero offset. Only leading events are
    // skipped; the search stops at the first one that lies further out.
    int a = 0;
    while (a < n && r.Events[a].Position[0] <= r.ZeroOffset) ++a;
    // g is the highest group number seen so far. It starts with the skipped events, so a group
    // opened by one of them is already known and its later members get dashes.
    int g = 0;
    for (int i = 0; i < a; ++i) g = std::max<int>(g, r.Events[i].GroupFlag);

    out_.WriteLine(QByteArray());
    // Five events with one skipped give " 4 ".
    out_.WriteLine(T(7001) + QLatin1Char(',') + Bare(n - a));
    QStringList heading{T(7002),
                        T(7003) + u.UnitText + T(7004),
                        T(7069),
                        T(r.MeasMethod == 1 ? 7074 : 7073),
                        QStringLiteral("<dB/") + u.BaseUnitText + QLatin1Char('>'),
                        T(7070)};
    if (errorColumn) heading << T(7076);
    heading << T(7075);
    out_.WriteLine(heading.join(QLatin1Char(',')));

    for (int e = a; e < n; ++e) {
        const model::EventEntry& ev = r.Events[e];
        // The number counts written rows from 1 and is not the index in the table.
        QString line = QLatin1Char('"') + (marks && ev.EditMark != 0 ? QStringLiteral("*") : QString()) +
                       Pattern(e - a + 1, "00") + QLatin1Char('"');
        line += CsvQuote(Pattern(model::PosToDistParam(u, r.ZeroOffset, r.IOR, 2, ev.Position[0]), u.DistFormat));
        // A number above g opens a new group and its row shows values; one not above g continues a
        // known group. With flags 1 and 1 the first row has values and the second dashes.
        if (ev.GroupFlag != 0 && ev.GroupFlag <= g) {
            for (int k = 0; k < (errorColumn ? 5 : 4); ++k) line += CsvQuote(QStringLiteral("-----"));
        } else {
            // Splice loss.
            QString text;
            // Tested first, so the fibre end shows its text even if a splice loss is stored.
            if (ev.EventType == 4) {
                text = fiberEnd;
            } else if (ev.SpliceLoss == model::kNoValue) {
                text = cantCalc;
            } else {
                // The missing-value marker has been dealt with above, so it never reaches abs.
                const std::int32_t v = keepSign ? ev.SpliceLoss : std::abs(ev.SpliceLoss);
                const QString t = level(v / 1000.0);
                // The comparison uses thousandths of a dB before rounding. A loss of 30 against a
                // threshold of 50 gives "( 0.03)"; a loss of exactly zero gets no parentheses.
                // Blanks instead of parentheses keep the text equally wide.
                text = marks && v != 0 && std::abs(v) < r.SpliceThreshold ? parens(t) : blanks(t);
            }
            line += CsvQuote(text);
            // Return loss or height.
            const std::int32_t rl = r.MeasMethod == 1 ? ev.Height : ev.ReturnLoss;
            // Parentheses mark values above the threshold: with -40000, a return loss of -14000
            // gets them and -45000 does not.
            if (rl == model::kNoValue)
                text = cantCalc;
            else
                text = marks && rl > r.ReflThreshold ? parens(level(rl / 1000.0)) : blanks(level(rl / 1000.0));
            line += CsvQuote(text);
            // Loss per distance.
            if (ev.SectionLength == model::kNoValue || ev.SectionLoss == model::kNoValue || ev.SectionLength == 0) {
                text = cantCalc;
            } else {
                // The section length is converted to a distance before dividing; a length of zero
                // has been ruled out above.
                const double d = model::PosToDistParam(u, r.ZeroOffset, r.IOR, 1, ev.SectionLength);
                text = level(ev.SectionLoss / d / 1000.0);
            }
            line += CsvQuote(text);
            // Total loss over the events written, whatever the window shows.
            const std::int32_t total = view::CalcTLoss(r.Events, e, ini.TLossStart, ini.TLossConnection, a, n - a);
            // CalcTLoss gets e as an index into the whole table, with a and n - a as the range
            // written. Its reference is thus the first row in the file, not a skipped event, and
            // it may return no value for that row.
            line += CsvQuote(total == model::kNoValue ? cantCalc : level(total / 1000.0));
            if (errorColumn) {
                // The error is a tolerance, so its sign is dropped: -15 becomes "+/- 0.02".
                line += CsvQuote(ev.SpliceError == model::kNoValue
                                     ? cantCalc
                                     : QStringLiteral("+/-") + level(std::abs(ev.SpliceError) / 1000.0));
            }
        }
        // The comment stands outside the branches and is written for grouped events too.
        line += Trace(model::CutAtControlChar(Field(ev.Comment, 62)));
        out_.WriteLine(line);
        // Updated after the row, since the event that opens a group must not count as its own
        // predecessor. The maximum keeps g when an ungrouped event with flag 0 comes between.
        g = std::max<int>(g, ev.GroupFlag);
    }
}

// Writes one level per line, from the first point of the first segment to the last point of the
// last one.
void TraceTextWriter::TextOutData() {
    const model::TraceRecord& r = *src_.Rec;
    const model::SamplingTable& s = r.Sampling;
    // The count is used as an index just below, so it has to be at least 1 and within the table.
    if (s.SegmentCount < 1 || s.SegmentCount > model::kMaxSegments) throw TextOutError{kTextOutRangeError};
    const std::int32_t first = s.Segments[0].FirstPoint;
    const std::int32_t last = s.Segments[s.SegmentCount - 1].LastPoint;
    out_.WriteLine(QByteArray());
    // Both ends are included: points 0 to 4 give 5. The cast keeps the subtraction out of 32-bit
    // arithmetic.
    out_.WriteLine(T(7067) + QLatin1Char(',') + Bare(static_cast<double>(last) - first + 1));
    const model::PointRow16& points = *src_.Data16;
    // Levels of 0 to 65.535 dB in steps of 0.001 dB: written from the integer
    // digits, as the general number form gives them (" 12.345 ", " 12.3 "),
    // all lines into one buffer.
    constexpr std::size_t kLineMax = 12;  // " 65.535 " and CR LF
    const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
    // If the last point lies before the first, the size is zero and the loop does not run.
    std::string text(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * kLineMax, '\0');
    char* p = text.data();
    for (std::int32_t i = first; i <= last; ++i) {
        // Checked for each point before it is read. The throw leaves before WriteLines, so no part
        // of the points reaches the output buffer.
        if (i < 0 || i >= model::kPointRowLength) throw TextOutError{kTextOutRangeError};
        const unsigned v = points[static_cast<std::size_t>(i)];
        *p++ = ' ';
        // A 16-bit level gives at most 65 here, two digits, and to_chars does not depend on the
        // locale.
        p = std::to_chars(p, p + 8, v / 1000).ptr;
        const unsigned frac = v % 1000;
        // Trailing zeros are left out digit by digit: 12300 ends after ".3", 5 needs all three
        // digits as ".005", and a whole number gets no point at all.
        if (frac != 0) {
            *p++ = '.';
            *p++ = static_cast<char>('0' + frac / 100);
            if (frac % 100 != 0) {
                *p++ = static_cast<char>('0' + frac / 10 % 10);
                if (frac % 10 != 0) *p++ = static_cast<char>('0' + frac % 10);
            }
        }
        *p++ = ' ';
        *p++ = '\r';
        *p++ = '\n';
    }
    // The buffer was sized for the longest lines; only the part filled up to p is passed on.
    out_.WriteLines(text.data(), static_cast<std::size_t>(p - text.data()));
}

// Returns 0 or an error code; a TextOutError thrown by a section becomes its code here. Sections
// may be chosen freely, but their order in the file is fixed.
int WriteTraceText(const QString& path, const QString& tracePath, const TraceTextSource& src, bool header, bool events,
                   bool points, platform::NewFileRun* run) {
    TextOutFile out;
    if (const int error = out.Open(path)) return error;
    try {
        TraceTextWriter w(out, src);
        w.FirstLine(tracePath);
        if (header) w.TextOutParam();
        if (events) w.TextOutEvent();
        if (points) w.TextOutData();
    } catch (const TextOutError& e) {
        return e.Error;
    }
    return out.Commit(run);
}

}  // namespace print
