// The open window's file table: which names of a folder are listed, the
// header details, the sort orders, the lines with their column fill and the
// selection count, all on plain data and temporary folders.
#include "filesets/core/open_file_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>

#include "model/trace_record.h"
#include "platform/strings.h"

namespace {

using filesets::OpenFileTable;

// Puts files into a temporary folder, or values into a table by hand, and checks the stages of the
// open window's list: scanning, sorting and building the lines. ScanOpenFiles fills parallel
// columns of names, dates and, with details, titles and conditions. BSort then orders the entries
// without losing the scan order, and the tests read them back by sorted position. Text widths come
// from a function the caller passes in, so the line tests need no font. Sample traces and broken
// inputs are read from the folders named by the QL_SAMPLES_DIR and QL_SOURCE_DIR macros.
QString SampleSor(const char* name) { return QStringLiteral(QL_SAMPLES_DIR "/") + QLatin1String(name); }

class OpenFilesScan : public ::testing::Test {
protected:
    // One byte of content is enough for a scan without details, which lists a file by its name
    // whatever it holds.
    void Put(const QString& name, const QByteArray& bytes = "x") {
        QFile f(dir.filePath(name));
        // A failed ASSERT returns from this helper only, which is why the helper returns void; the
        // calling test is marked failed but runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // QFile::copy does not overwrite, so using a name twice in one test fails here.
    void CopyIn(const QString& from, const QString& name) { ASSERT_TRUE(QFile::copy(from, dir.filePath(name))); }
    // A file that cannot be opened gives empty bytes, not a test failure.
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns the names in the order the scan stored them, before any sort. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    QStringList Listed(bool detail) {
        OpenFileTable t;
        EXPECT_EQ(filesets::ScanOpenFiles(dir.path(), detail, t), 0);
        return QStringList(t.OpenFileName.begin(), t.OpenFileName.end());
    }
    // The test framework makes a new fixture object for each test, so every test starts with an
    // empty folder of its own.
    QTemporaryDir dir;
};

TEST_F(OpenFilesScan, ListsNamesEndingInSorOrDatInByteOrder) {
    // The ending is matched without its dot and without regard to case, which lets "cursor"
    // through. The dot file ".h.sor" and the directory "folder.sor" are left out although their
    // names end in sor.
    for (const char* n : {"cursor", "b.Sor", "x.data", ".h.sor", "a.DAT", "notes.txt", "Z.sor"}) Put(QLatin1String(n));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.sor")));
    // Byte order puts capitals before small letters, so Z.sor comes ahead of a.DAT.
    EXPECT_EQ(Listed(false), (QStringList{"Z.sor", "a.DAT", "b.Sor", "cursor"}));
}

TEST_F(OpenFilesScan, ListsTheFirstThousandOfMore) {
    // Files are made from the highest number down, so getting f0000 to f0999 means the names are
    // ordered before the list is cut at 1000.
    for (int i = 1199; i >= 0; --i) Put(QStringLiteral("f%1.dat").arg(i, 4, 10, QLatin1Char('0')));
    const QStringList names = Listed(false);
    ASSERT_EQ(names.size(), filesets::kMaxListedFiles);
    EXPECT_EQ(names.front(), "f0000.dat");
    EXPECT_EQ(names.back(), "f0999.dat");
}

TEST_F(OpenFilesScan, EmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(Listed(false).isEmpty());
    OpenFileTable t;
    // Entries of an earlier folder are planted here to show that a failed scan empties the table
    // as well as returning an error.
    t.OpenFileName = {QStringLiteral("left.sor")};
    t.FileDate = {QDateTime()};
    t.OpenSortIndex = {0};
    EXPECT_EQ(filesets::ScanOpenFiles(dir.filePath(QStringLiteral("gone")), false, t), ENOENT);
    EXPECT_EQ(t.FileCount(), 0);  // nothing of the folder before stays behind
    EXPECT_TRUE(t.OpenSortIndex.empty());
    EXPECT_EQ(filesets::ScanOpenFiles(QStringLiteral("relative/path"), false, t), ENOENT);
}

// With details only files that hold a readable trace are listed; the rest
// are left out without a word.
TEST_F(OpenFilesScan, DetailListsReadableTracesWithTitleAndCondition) {
    CopyIn(SampleSor("mjuenema__example.sor"), QStringLiteral("good1.sor"));
    CopyIn(SampleSor("ql__two_wavelengths.dat"), QStringLiteral("good2.dat"));
    // The refused files differ in kind: 3000 equal bytes, an empty file, plain text and a sample
    // cut to its first 700 bytes.
    Put(QStringLiteral("garbage.sor"), QByteArray(3000, '\x5a'));
    Put(QStringLiteral("empty.sor"), QByteArray());
    Put(QStringLiteral("cursor"), QByteArray("not a trace"));
    Put(QStringLiteral("truncated.sor"), Bytes(SampleSor("mjuenema__example.sor")).left(700));
    // All six pass by name, so whatever the detailed scan leaves out was refused for its content.
    ASSERT_EQ(Listed(false).size(), 6);

    OpenFileTable t;
    ASSERT_EQ(filesets::ScanOpenFiles(dir.path(), true, t), 0);
    ASSERT_EQ(QStringList(t.OpenFileName.begin(), t.OpenFileName.end()), (QStringList{"good1.sor", "good2.dat"}));
    // The detail columns must stay as long as the name list, so a refused file may leave no gap in
    // them.
    ASSERT_EQ(t.FileCondition.size(), 2u);
    ASSERT_EQ(t.FileTitle.size(), 2u);
    for (const QString& c : t.FileCondition) EXPECT_TRUE(c.endsWith(QLatin1String("ns "))) << c.toStdString();
    EXPECT_TRUE(t.FileCondition[0].startsWith(QLatin1String("1310nm"))) << t.FileCondition[0].toStdString();
    EXPECT_TRUE(t.FileDate[0].isValid());
}

// Broken inputs kept for the file library (and cuts of them) pass through the
// scan with details without harm.
TEST_F(OpenFilesScan, DetailSurvivesTheFileLibrarysBrokenInputs) {
    const QDir data(QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data"));
    int n = 0;
    for (const QString& sub : {QStringLiteral("."), QStringLiteral("regress")}) {
        const QDir d(data.filePath(sub));
        for (const QString& name : d.entryList(QDir::Files)) {
            const QByteArray bytes = Bytes(d.filePath(name));
            // Each input is also cut at several lengths, from nothing to 2000 bytes; a length that
            // would not shorten the file is skipped.
            for (int cut : {0, 1, 16, 100, 400, 2000})
                if (cut < bytes.size()) Put(QStringLiteral("in%1_%2.sor").arg(n).arg(cut), bytes.left(cut));
            // Whole files get a name without an underscore and cuts one with it, which is how the
            // last loop tells them apart. The number goes up only here, after the cuts that share
            // it are written.
            Put(QStringLiteral("in%1.dat").arg(n++), bytes);
        }
    }
    // Too few inputs would prove nothing, so a wrong data path fails here.
    ASSERT_GT(n, 3);
    OpenFileTable t;
    ASSERT_EQ(filesets::ScanOpenFiles(dir.path(), true, t), 0);
    EXPECT_GT(t.FileCount(), 0);
    for (int i = 0; i < t.FileCount(); ++i)
        EXPECT_FALSE(t.OpenFileName[static_cast<std::size_t>(i)].contains(QLatin1Char('_')));  // no cut is listed
}

TEST(OpenFileRules, ListableTraces) {
    struct Case {
        int result;
        std::int16_t kind, hasWave;
        std::int32_t points;
        bool listed;
    };
    // Of the kinds tried, 2, 3, 4, 5 and 13 are listed, 1 and 12 are not; wave data and at least
    // one point are needed too. A result of -16 refuses the file, also as 0x10000 - 16 = 65520,
    // which has the same low 16 bits.
    const Case cases[] = {
        {0, 5, 1, 1000, true},
        {0, 4, 1, 1, true},
        {0, 13, 1, 5, true},
        {0, 2, 1, 5, true},
        {0, 3, 1, 5, true},
        {0, 1, 1, 1000, false},
        {0, 12, 1, 1000, false},
        {0, 5, 0, 1000, false},
        {0, 5, 1, 0, false},
        {-16, 5, 1, 1000, false},
        {0x10000 - 16, 5, 1, 9, false},
        {-3, 5, 1, 1000, true},  // only "not readable" refuses by the result
    };
    auto rec = std::make_unique<model::TraceRecord>();
    for (const Case& c : cases) {
        // The record is shared by all cases, so each one sets all three fields that the rule is
        // tried on.
        rec->FileKind = c.kind;
        rec->HasWaveData = c.hasWave;
        rec->PointCount = c.points;
        EXPECT_EQ(filesets::IsListableTrace(c.result, *rec), c.listed) << c.result << " kind " << c.kind;
    }
}

TEST(OpenFileRules, ConditionText) {
    struct Case {
        std::int32_t wl, range, pulse;
        const char* text;
    };
    // The range is divided by 100000 to give km, so 5000000 becomes 50. 1234567 becomes 12.34567,
    // of which the last three characters, 567, are kept.
    const Case cases[] = {
        {1310, 5000000, 100, "1310nm  50km   100ns "},
        {850, 25000000, 3, " 850nm 250km    3ns "},
        {1550, 1234567, 10000, "1550nm 567km 10000ns "},  // fixed widths keep the last characters
        {1625, 200000, 20, "1625nm   2km    20ns "},
    };
    for (const Case& c : cases) EXPECT_EQ(filesets::ConditionText(c.wl, c.range, c.pulse), QLatin1String(c.text));
}

TEST(OpenFileRules, TraceFileNames) {
    for (const char* n : {"a.sor", "A.SOR", "b.Dat", "cursor", "xdat"}) EXPECT_TRUE(filesets::IsTraceFileName(n)) << n;
    // The empty name and "or" are shorter than the three-letter ending and must simply be refused.
    for (const char* n : {"x.data", "a.so", "sor.txt", "", "or"}) EXPECT_FALSE(filesets::IsTraceFileName(n)) << n;
}

// ---- sorting ----

OpenFileTable Table(std::vector<QString> names, std::vector<QString> titles = {}, std::vector<qint64> dates = {}) {
    OpenFileTable t;
    t.OpenFileName = std::move(names);
    t.FileTitle = std::move(titles);
    // Titles double as conditions, so one table can test both sort types against the same expected
    // order.
    t.FileCondition = t.FileTitle;
    // Every name gets a date; those without one given share second 0 and so tie in a sort by date.
    for (std::size_t i = 0; i < t.OpenFileName.size(); ++i)
        t.FileDate.push_back(QDateTime::fromSecsSinceEpoch(i < dates.size() ? dates[i] : 0));
    return t;
}

QStringList Order(OpenFileTable& t, int sortType) {
    filesets::BSort(t, sortType);
    QStringList out;
    for (int k = 0; k < t.FileCount(); ++k) out << t.NameAt(k);
    return out;
}

TEST(OpenFileSort, NamesAscendingIgnoringCaseWithTiesInScanOrder) {
    OpenFileTable t = Table({"b.sor", "B.SOR", "A.sor", "c.dat", "a.sor"});
    // A.sor and a.sor compare equal and keep their scan order, as do b.sor and B.SOR; a comparison
    // by bytes would put B.SOR before b.sor.
    EXPECT_EQ(Order(t, filesets::kSortByName), (QStringList{"A.sor", "a.sor", "b.sor", "B.SOR", "c.dat"}));
}

TEST(OpenFileSort, TitlesDescendingIgnoringCaseEmptyLast) {
    OpenFileTable t = Table({"1", "2", "3", "4", "5", "6"}, {"alpha", "", "Zulu", "beta", "ALPHA", ""});
    // "alpha" (1) and "ALPHA" (5) tie and stay in scan order although the sort descends; reversing
    // an ascending result would swap them.
    EXPECT_EQ(Order(t, filesets::kSortByTitle), (QStringList{"3", "4", "1", "5", "2", "6"}));
    EXPECT_EQ(Order(t, filesets::kSortByCondition), (QStringList{"3", "4", "1", "5", "2", "6"}));
}

TEST(OpenFileSort, DatesNewestFirstWithEqualDatesInScanOrder) {
    OpenFileTable t = Table({"old", "new1", "mid", "new2"}, {}, {100, 300, 200, 300});
    EXPECT_EQ(Order(t, filesets::kSortByDate), (QStringList{"new1", "new2", "mid", "old"}));
    // Every sort starts again from the scan order; an unknown type keeps it.
    EXPECT_EQ(Order(t, 0), (QStringList{"old", "new1", "mid", "new2"}));
}

// ---- lines ----

TEST(OpenFileLines, DateFormsByLanguage) {
    // The 31 seconds are dropped, not rounded up to 09:08.
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 31));
    EXPECT_EQ(filesets::FileDateText(t, platform::kLangEnglish), "05-Mar-24 09:07");
    EXPECT_EQ(filesets::FileDateText(t, platform::kLangJapanese), "24/03/05 09:07");
}

TEST(OpenFileLines, FillCounts) {
    struct Case {
        double edge, width, blank;
        int n;
    };
    // The free width is divided by the width of a blank, 0.4 is added and the sum is rounded to
    // the nearest whole number: 10 / 4 + 0.4 = 2.9 gives 3 blanks. The fill may therefore run past
    // the edge, as in the last case, where one blank of 5 fills a gap of 1.
    const Case cases[] = {
        {100, 30, 7, 10},  // 10 + 0.4
        {100, 100, 7, 0},  // at the edge
        {100, 130, 7, 0},  // past the edge: none
        {10, 0, 4, 3},     // 2.5 + 0.4
        {10, 2, 4, 2},     // 2 + 0.4
        {12, 0, 8, 2},     // 1.5 + 0.4
        {1, 0, 5, 1},      // 0.2 + 0.4
    };
    for (const Case& c : cases)
        EXPECT_EQ(filesets::FillCount(c.edge, c.width, c.blank), c.n) << c.edge << " " << c.width;
}

TEST(OpenFileLines, ColumnsFilledToTheHeaderEdges) {
    OpenFileTable t = Table({"a.sor", "a_name_wider_than_its_column.sor"}, {"T1", ""});
    // Table has copied the titles into the conditions, so real condition text is put in their
    // place.
    t.FileCondition = {QStringLiteral("1310nm  50km   100ns "), QString()};
    // Table fills no sort index, so the sort has to come before the lines are built.
    filesets::BSort(t, filesets::kSortByName);
    const auto width = [](const QString& s) { return 10.0 * s.size(); };  // 10 a character
    // At ten units a character a.sor takes 50 and gets 5 blanks to reach 100; the date ends at 250
    // and gets 1, and T1 ends at 280 and gets 6 to reach 340.
    const filesets::ColumnEdges edges{100, 260, 340};
    const QString date = filesets::FileDateText(t.FileDate[0], platform::kLangEnglish);
    const QStringList plain = filesets::ListLines(t, false, platform::kLangEnglish, edges, width);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0], "a.sor" + QString(5, ' ') + date);
    // Cut in its middle to end a blank before the date, which keeps its column.
    EXPECT_EQ(plain[1], QStringLiteral("a_na\u2026.sor ") + date);
    const QStringList detail = filesets::ListLines(t, true, platform::kLangEnglish, edges, width);
    EXPECT_EQ(detail[0], "a.sor" + QString(5, ' ') + date + " T1" + QString(6, ' ') + "1310nm  50km   100ns ");
}

// A cut name keeps whole characters: no half of a surrogate pair (kanji
// outside the basic plane) and no combining mark torn from its letter, at
// every width from one character to the whole name.
TEST(OpenFileLines, FittedNamesKeepWholeCharacters) {
    const auto width = [](const QString& s) { return 10.0 * s.size(); };  // 10 a UTF-16 unit
    const QString mark(QChar(0x2026));
    for (const QString& name : {QStringLiteral("\U00029E3D\U00020BB7_\U00029E3D\U00020BB7_1310.sor"),
                                QStringLiteral("\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7\U00020BB7.sor"),
                                QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301.sor")}) {
        // The names are 18, 16 and 20 units long, so a limit of 21 leaves each of them whole and
        // the uncut case is reached too.
        for (int chars = 1; chars <= 21; ++chars) {
            const QString fit = filesets::FitName(name, 10.0 * chars, width);
            SCOPED_TRACE(fit.toStdString() + " at " + std::to_string(chars));
            EXPECT_LE(width(fit), 10.0 * chars);
            // A whole name needs no further check. A cut one must hold the mark even at one
            // character, where nothing else fits.
            if (fit == name) continue;
            const qsizetype cut = fit.indexOf(mark);
            ASSERT_NE(cut, -1);
            const QString head = fit.left(cut), tail = fit.mid(cut + 1);
            EXPECT_TRUE(name.startsWith(head) && name.endsWith(tail));
            for (const QString& part : {head, tail}) {
                // Either side of the mark may be empty, and front() and back() must not be called
                // on an empty string.
                if (part.isEmpty()) continue;
                EXPECT_FALSE(part.front().isLowSurrogate() || part.front().category() == QChar::Mark_NonSpacing)
                    << "starts inside a character";
                EXPECT_FALSE(part.back().isHighSurrogate()) << "ends inside a character";
            }
        }
    }
}

TEST(OpenFileLines, SelectionCountOverTheReadLimitShowsTheLimit) {
    struct Case {
        int sel, gauge;
        bool over;
    };
    // The limit is 200: a selection of exactly 200 fills the gauge without being over, while 250
    // still shows its own digits with the gauge held at 200.
    for (const Case& c : {Case{0, 0, false}, Case{200, 200, false}, Case{201, 200, true}, Case{250, 200, true}}) {
        const filesets::SelCountView v = filesets::SelCountDisplay(c.sel, filesets::kReadMax100);
        EXPECT_EQ(v.Digits, QString::number(c.sel));
        EXPECT_EQ(v.GaugeValue, c.gauge);
        EXPECT_EQ(v.OverLimit, c.over);
    }
}

}  // namespace
