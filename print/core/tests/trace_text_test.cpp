// The trace text file: a golden file of a small trace with all three
// sections, the helpers as tables, the event rows' rules and the write
// errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <memory>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/trace_text.h"

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// needs the difference has to check for it.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Losses are in thousandths of a dB, so the fixed section loss of 2000 is 2 dB. Height and
// SpliceError start without a value, which the writer prints as the CantCalcText; a test that
// needs them sets them afterwards.
model::EventEntry Event(std::int32_t position, std::int32_t splice, std::int32_t rl) {
    model::EventEntry e{};
    e.Position[0] = position;
    e.SpliceLoss = splice;
    e.ReturnLoss = rl;
    e.Height = model::kNoValue;
    e.SectionLoss = 2000;
    e.SectionLength = 100000;
    e.CumLoss = 0;
    e.SpliceError = model::kNoValue;
    return e;
}

// Builds one small trace in the workspace's work record and points src at it. src holds pointers,
// so a change a test makes through rec() or ini shows in the next write without setting src up
// again.
class TraceTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        model::SetUnitFormat(ws);
        std::memset(&ini, 0, sizeof ini);
        // The trailing blanks are there to be removed: the rows must show "N/A".
        std::strcpy(ini.CantCalcText[1], "N/A  ");
        std::strcpy(ini.FiberEndText[1], "END");
        // -1 switches the marks on: the asterisk of an edited event and the parentheses around
        // values that the thresholds single out.
        ini.EventMark[1] = -1;
        // Any value but -1 writes splice losses without their sign, so the -120 of event 2 appears
        // as 0.12.
        ini.SpliceMinus[1] = 0;

        model::TraceRecord& r = rec();
        std::strcpy(r.FileDir, "/traces/");
        std::strcpy(r.FileName, "span\t1.sor");
        std::strcpy(r.LanguageCode, "EN");
        std::strcpy(r.DataFlag, "BC");
        std::strcpy(r.CableID, "Cable 7");
        std::strcpy(r.FiberID, "F-12");
        // The leading "-" makes the quoting of trace text matter here; see the "-5" case in
        // HelpersAsTables.
        std::strcpy(r.OrgLocation, "-East");
        std::strcpy(r.TermLocation, "West");
        std::strcpy(r.CableCode, "CC1");
        std::strcpy(r.Operator, "Ann");
        std::strcpy(r.Comment, "say \"hi\"");
        // The comment field is written as two lines of 60 bytes each, so the second half starts at
        // byte 60. Its tab is a control character, at which the writer cuts the text.
        std::strcpy(r.Comment + 60, "line\ttwo");
        std::strcpy(r.SupplierName, "Maker");
        std::strcpy(r.MainframeID, "M100");
        std::strcpy(r.MainframeSN, "S1");
        std::strcpy(r.ModuleID, "OM2");
        std::strcpy(r.ModuleSN, "S2");
        std::strcpy(r.SoftwareRev, "1.0");
        std::strcpy(r.OtherInfo, "none");
        r.Wavelength = 1550;
        r.ActualWavelength = 1550123;
        r.IOR = 1468000;
        r.ZeroOffset = 10000;
        r.StartPos = 0;
        r.AcqRange = 2000000;
        r.FrontPanelOffset = 0;
        // The writer reads day, month, year, hour and minute from elements 0, 1, 2, 4 and 5;
        // element 3 is not used by it.
        r.DateTime[0] = 8;
        r.DateTime[1] = 4;
        r.DateTime[2] = 2002;
        r.DateTime[4] = 14;
        r.DateTime[5] = 5;
        r.PulseWidthCount = 2;
        // The order is pulse width, data spacing, point count.
        r.PulseWidths[0] = {100, 20000, 5};
        r.PulseWidths[1] = {1000, 40000, 3};
        r.Averages = 1024;
        r.NoiseFloor = 45500;
        r.NoiseFloorScale = 1000;
        r.PowerOffset = -1250;
        r.BSL = 0;
        r.BackscatterRef = 79500;
        // 0.05 dB: the loss of 30 in event 1 lies below it and is put in parentheses, the 200 of
        // event 3 would not be.
        r.SpliceThreshold = 50;
        r.ReflThreshold = -40000;
        r.EndThreshold = 3000;
        r.FileKind = 5;
        r.MeasMethod = 0;

        // Event 0 at the zero offset is not written; 1 is marked with a
        // loss below the threshold; 2 opens group 1, 3 is grouped with it;
        // 4 is the fibre end.
        r.EventCount = 5;
        r.Events[0] = Event(10000, 100, -50000);
        r.Events[1] = Event(60000, 30, -45000);
        r.Events[1].EditMark = 1;
        r.Events[1].CumLoss = 500;
        std::strcpy(r.Events[1].Comment, "joint");
        r.Events[2] = Event(110000, -120, model::kNoValue);
        r.Events[2].GroupFlag = 1;
        r.Events[2].CumLoss = 900;
        r.Events[3] = Event(120000, 200, -30000);
        r.Events[3].GroupFlag = 1;
        std::strcpy(r.Events[3].Comment, "=sum()");
        r.Events[4] = Event(200000, 400, -14000);
        r.Events[4].EventType = 4;
        // A section of length zero has no loss per distance; the writer must print "N/A" instead
        // of dividing by it.
        r.Events[4].SectionLength = 0;
        r.Events[4].CumLoss = 1700;

        r.Sampling.SegmentCount = 1;
        r.Sampling.Segments[0].FirstPoint = 0;
        r.Sampling.Segments[0].LastPoint = 4;
        // One level for each form of the number: a bare zero, three decimals, trailing zeros
        // dropped (" 12.3 "), leading zeros kept (" 0.005 ") and the largest 16-bit value ("
        // 65.535 ").
        const std::uint16_t levels[] = {0, 12345, 12300, 5, 65535};
        for (int i = 0; i < 5; ++i) ws.Work().Data16[static_cast<std::size_t>(i)] = levels[i];

        src.Rec = &rec();
        src.Data16 = &ws.Work().Data16;
        src.Units = &ws.Units;
        src.Ini = &ini;
    }
    model::TraceRecord& rec() { return ws.WorkWaveRec(); }
    QString TracePath() { return model::ByteToStr(rec().FileDir) + model::ByteToStr(rec().FileName); }
    // Writes the chosen sections and returns the file's lines (without CR LF).
    QStringList Lines(bool header, bool events, bool points) {
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        EXPECT_EQ(print::WriteTraceText(path, TracePath(), src, header, events, points), 0);
        QStringList lines = QString::fromUtf8(FileBytes(path)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString());  // the last line ends with CR LF too
        return lines;
    }
    // Four lines come before the rows when only events are written: the file name, an empty line,
    // the event count and the column headings.
    QStringList EventRows() { return Lines(false, true, false).mid(4); }

    QTemporaryDir dir;
    model::Workspace ws;
    model::SettingsBlock ini{};
    print::TraceTextSource src;
};

TEST_F(TraceTextTest, AllSectionsMatchTheGoldenFileInAnyLocale) {
    const QByteArray golden = FileBytes(QStringLiteral(QL_TEST_DATA_DIR "/trace_text_golden.csv"));
    // Stops here if the golden file is missing, since FileBytes would return an empty array for
    // it.
    ASSERT_FALSE(golden.isEmpty());
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_EQ(print::WriteTraceText(path, TracePath(), src, true, true, true), 0);
    EXPECT_EQ(FileBytes(path), golden);
    // The file is UTF-8 without a byte order mark.
    EXPECT_FALSE(golden.contains("\xEF\xBB\xBF"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(golden.count("\r\n"), golden.count('\n'));

    // A comma-decimal locale changes nothing.
    const QLocale before;
    // Under this default, locale-aware formatting would write 0,5 for 0.5, and the decimal comma
    // would also collide with the field separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(print::WriteTraceText(path, TracePath(), src, true, true, true), 0);
    QLocale::setDefault(before);
    EXPECT_EQ(FileBytes(path), golden);
}

// The data flag line is written only for an exact match with one of the four known flags. Lower
// case does not match, and an unknown flag drops the whole line instead of leaving an empty one,
// so 43 lines become 42.
TEST_F(TraceTextTest, HeaderHas43LinesOnlyWithAKnownDataFlag) {
    const struct {
        const char* flag;
        int lines;
    } cases[] = {{"CC", 43}, {"OT", 43}, {"cc", 42}, {"", 42}, {"XY", 42}};
    for (const auto& c : cases) {
        std::memset(rec().DataFlag, 0, sizeof rec().DataFlag);
        std::strcpy(rec().DataFlag, c.flag);
        const QStringList lines = Lines(true, false, false);
        ASSERT_EQ(lines.size(), 2 + c.lines) << c.flag;  // "File Name", the empty line, the header
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines.last().left(24), QStringLiteral("\"End-of-Fiber Threshold\""));
    }
}

// CsvQuote's result includes the comma in front of the field. Quotes inside are doubled, and only
// text from the trace gets an apostrophe before a leading sign. In the dates, language offset
// 10000 and months outside 1 to 12 give digits instead of a name, and an unknown date format
// leaves just the blank and the time.
TEST_F(TraceTextTest, HelpersAsTables) {
    EXPECT_EQ(print::CsvQuote(QStringLiteral("a\"b")), QStringLiteral(",\"a\"\"b\""));
    EXPECT_EQ(print::CsvQuote(QStringLiteral("-5")), QStringLiteral(",\"-5\""));  // the program's own text
    EXPECT_EQ(print::CsvQuote(QStringLiteral("-5"), true), QStringLiteral(",\"'-5\""));

    const struct {
        int month, dateFormat, lang;
        const char* text;
    } dates[] = {
        {4, 0, 20000, "08-Apr-2002 14:05"}, {4, 0, 10000, "08-04-2002 14:05"}, {4, 1, 20000, "Apr-08-2002 14:05"},
        {4, 2, 20000, "2002-Apr-08 14:05"}, {4, 3, 20000, " 14:05"},           {12, 0, 20000, "08-Dec-2002 14:05"},
        {13, 0, 20000, "08-13-2002 14:05"}, {0, 0, 20000, "08-00-2002 14:05"}};
    for (const auto& d : dates)
        EXPECT_EQ(print::FormatDateStamp(8, d.month, 2002, 14, 5, d.dateFormat, d.lang), QLatin1String(d.text));
}

TEST_F(TraceTextTest, PulseWidthListsStopAfterSevenEntries) {
    // Eight entries are filled so that an eighth would show up if the limit of seven failed.
    for (int i = 0; i < 8; ++i) rec().PulseWidths[i] = {10 * (i + 1), 20000, 100 + i};
    const struct {
        int count;
        const char* widths;
        const char* points;
    } cases[] = {
        {0, "\"Pulse Widths Used(ns)\",", "\"Number of Data Points for Each Pulse Width\","},
        {7,
         "\"Pulse Widths Used(ns)\",10,\"ns\", 20,\"ns\", 30,\"ns\", 40,\"ns\", 50,\"ns\", 60,\"ns\", 70,\"ns\", ...",
         "\"Number of Data Points for Each Pulse Width\",100, 101, 102, 103, 104, 105, 106, ..."},
        {8,
         "\"Pulse Widths Used(ns)\",10,\"ns\", 20,\"ns\", 30,\"ns\", 40,\"ns\", 50,\"ns\", 60,\"ns\", 70,\"ns\", ...",
         "\"Number of Data Points for Each Pulse Width\",100, 101, 102, 103, 104, 105, 106, ..."},
    };
    // With exactly seven entries the ", ..." is written too, although nothing is left out; seven
    // and eight therefore give the same lines.
    for (const auto& c : cases) {
        rec().PulseWidthCount = c.count;
        const QStringList lines = Lines(true, false, false);
        EXPECT_EQ(lines[31], QLatin1String(c.widths)) << c.count;
        EXPECT_EQ(lines[33], QLatin1String(c.points)) << c.count;
        // Each spacing carries the quoted unit once, so this counts the entries. The unit inside
        // the label is not quoted by itself and does not count.
        EXPECT_EQ(lines[32].count(QStringLiteral("\"km\"")), std::min(c.count, 7));
    }
}

TEST_F(TraceTextTest, BackscatterSignAndAveragesOfKind7) {
    // (80000 - 79500) / 1000 = 0.5, written with an explicit plus sign.
    rec().BSL = 80000;  // 0.5 dB above the base
    // Kind 7 has two effects: the actual wavelength gets one decimal (1550.123 becomes 1550.1),
    // and the averages line consists of its label alone.
    rec().FileKind = 7;
    const QStringList lines = Lines(true, false, false);
    EXPECT_EQ(lines[28], QStringLiteral("\"Actual Wavelength\",1550.1,\"nm\""));
    EXPECT_EQ(lines[35], QStringLiteral("\"Backscatter Coefficient\",+00.500,\"dB\""));
    EXPECT_EQ(lines[36], QStringLiteral("\"Number of Averages\""));
}

// With the marks off, event 1 loses both its asterisk and its parentheses. The first row is event
// 1 because event 0 lies at the zero offset. A negative loss keeps its sign only when SpliceMinus
// is -1.
TEST_F(TraceTextTest, SpliceLossTextsByMarkAndSign) {
    ini.EventMark[1] = 0;
    const struct {
        std::int32_t loss;
        std::int16_t minus;
        const char* text;
    } cases[] = {{0, 0, " 0.00 "}, {120, 0, "  0.12 "}, {-120, -1, " -0.12 "}, {-120, 0, "  0.12 "}};
    for (const auto& c : cases) {
        rec().Events[1].SpliceLoss = c.loss;
        ini.SpliceMinus[1] = c.minus;
        EXPECT_TRUE(EventRows()[0].startsWith(QStringLiteral("\"01\",\"0.51090\",\"%1\"").arg(QLatin1String(c.text))))
            << EventRows()[0].toStdString();
    }
}

TEST_F(TraceTextTest, EventRowsAfterTheZeroOffsetWithGroupsEndAndErrorColumn) {
    // Bit 2 of the setting adds the splice error column.
    ini.SpliceErrorOut = 2;
    rec().Events[2].SpliceError = -15;
    const QStringList lines = Lines(false, true, false);
    // Four lines before the rows and one row for each of the events 1 to 4.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[2], QStringLiteral("<Event num>, 4 "));
    EXPECT_EQ(lines[3], QStringLiteral("<Event No.>,<Position(km)>,<Splice Loss(dB)>,<Return Loss(dB)>,<dB/km>,"
                                       "<Total Loss(dB)>,<Spl.Error(dB)>,<Event Comment>"));
    // Event 1 shows both marks: the asterisk because it was edited, the parentheses because 0.03
    // dB is below the threshold of 0.05.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\"*01\",\"0.51090\",\"( 0.03)\"")));
    EXPECT_TRUE(lines[5].contains(QStringLiteral(",\"N/A\",")));  // no return loss
    // The error -15 loses its sign and is rounded from 0.015 to 0.02.
    EXPECT_TRUE(lines[5].contains(QStringLiteral(",\"+/- 0.02\",")));
    // Event 3 belongs to the group that event 2 opened, so its five value columns are dashes while
    // position and comment remain.
    EXPECT_EQ(lines[6].count(QStringLiteral("\"-----\"")), 5);
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(",\"'=sum()\"")));
    // Rows are numbered from the first event written, so the event with index 4 has number 04.
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("\"04\",\"1.94142\",\"END\"")));
}

TEST_F(TraceTextTest, TotalLossCountsFromTheFirstWrittenEvent) {
    // From the first event written: it gives no value itself, the next one
    // counts from it less its own splice loss.
    ini.TLossStart = 1;
    const QStringList rows = EventRows();
    EXPECT_EQ(rows[0].split(QLatin1Char(','))[5], QStringLiteral("\"N/A\""));
    // The cumulative losses are 900 and 500, and the first event's own splice loss is 30: 900 -
    // 500 - 30 = 370, or 0.37 dB.
    EXPECT_EQ(rows[1].split(QLatin1Char(','))[5], QStringLiteral("\" 0.37\""));

    rec().EventCount = 1;  // only the event at the zero offset
    const QStringList lines = Lines(false, true, false);
    ASSERT_EQ(lines.size(), 4);
    // The count and the headings are written even when no rows follow.
    EXPECT_EQ(lines[2], QStringLiteral("<Event num>, 0 "));
}

TEST_F(TraceTextTest, WriteErrorsLeaveTheTargetAsItWas) {
    // Open merely stores the name, so a missing folder is reported by the final write.
    EXPECT_EQ(
        print::WriteTraceText(dir.filePath(QStringLiteral("missing/out.csv")), TracePath(), src, true, true, true),
        ENOENT);

    const QString path = dir.filePath(QStringLiteral("old.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // A read-only target has to be refused and must not be replaced by a new file.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    EXPECT_EQ(print::WriteTraceText(path, TracePath(), src, true, true, true), EACCES);
    EXPECT_EQ(FileBytes(path), QByteArray("old"));
    // Writable again, so that in the runs below the old text survives because the run ends before
    // the write, not because of the permissions.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A sampling table out of range ends the run; the target keeps its text
    // and no temporary file is left.
    rec().Sampling.SegmentCount = 0;
    EXPECT_EQ(print::WriteTraceText(path, TracePath(), src, true, true, true), print::kTextOutRangeError);
    rec().Sampling.SegmentCount = 1;
    // One past the last valid index: the error comes in the middle of the points, after the other
    // sections have been composed.
    rec().Sampling.Segments[0].LastPoint = model::kPointRowLength;
    EXPECT_EQ(print::WriteTraceText(path, TracePath(), src, true, true, true), print::kTextOutRangeError);
    EXPECT_EQ(FileBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.csv")});
}

}  // namespace
