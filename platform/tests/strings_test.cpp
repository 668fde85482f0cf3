/*
 * Exercises the string table embedded in the program: lookup by number plus a language offset,
 * 20000 for English and 10000 for Japanese, and the parser for its tab-separated source. Lookups
 * are compared with a full parse of the same resource, so the two ways of reading a text have to
 * agree. A scan of the source tree then checks that the numbers found in the code exist in the
 * table, and a last test compares buffer addresses across threads to show that decoded texts are
 * shared.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>
#include <thread>

using platform::LoadResString;

TEST(StringTable, EmbeddedTableLoadsAndAnswersBothLanguages) {
    ASSERT_TRUE(platform::StringTableError().isEmpty()) << platform::StringTableError().toStdString();
    EXPECT_EQ(LoadResString(20000 + 8113), QStringLiteral("Trouble occer in file system"));
    EXPECT_EQ(LoadResString(10000 + 8113), QStringLiteral("ファイルシステムで障害が発生しました"));
    EXPECT_EQ(LoadResString(20000 + 8044), QStringLiteral(" "));  // blanks are part of a text
    // QString compares a null and an empty string as equal, so these two lines accept either for
    // an unknown number.
    EXPECT_EQ(LoadResString(8113), QString());                    // no language offset
    EXPECT_EQ(LoadResString(29999), QString());                   // no such number
    for (int n : platform::ResStringNumbers()) {
        EXPECT_FALSE(LoadResString(20000 + n).isEmpty()) << n;
        EXPECT_FALSE(LoadResString(10000 + n).isEmpty()) << n;
    }
    // Every text as the whole table parses it, escapes and all.
    QFile f(QStringLiteral(":/strings.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<platform::StringEntry> all;
    ASSERT_TRUE(platform::ParseStringTable(f.readAll(), all, nullptr));
    // The loop below walks the parsed entries only; equal counts keep a number that is listed but
    // not parsed from going unnoticed.
    ASSERT_EQ(all.size(), platform::ResStringNumbers().size());
    for (const platform::StringEntry& e : all) {
        EXPECT_EQ(LoadResString(20000 + e.Number), e.English) << e.Number;
        EXPECT_EQ(LoadResString(10000 + e.Number), e.Japanese) << e.Number;
    }
}

TEST(StringTable, ParsesEscapesAndRejectsMalformedLines) {
    std::vector<platform::StringEntry> out;
    QString error;
    // Real tabs split the fields, while the doubled backslashes reach the parser as escapes. The
    // comment and the blank line give no entry, and the carriage return ending the last line is
    // not part of the Japanese text.
    ASSERT_TRUE(platform::ParseStringTable("# comment\n\n12\tA\\r\\nB \\\\\tJ\\t\r\n", out, &error));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Number, 12);
    EXPECT_EQ(out[0].English, QStringLiteral("A\r\nB \\"));
    EXPECT_EQ(out[0].Japanese, QStringLiteral("J\t"));

    // In order: too few fields, too many, a number that is not one, a number of five digits, a
    // repeated number, an unknown escape, and a backslash with nothing to escape before the tab.
    const char* bad[] = {"1\tonly two\n",      "1\ta\tb\tc\n", "x\ta\tb\n",  "10000\ta\tb\n",
                         "1\ta\tb\n1\tc\td\n", "1\ta\\q\tb\n", "1\ta\\\tb\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(platform::ParseStringTable(text, out, &error)) << text;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line "))) << text;
    }
}

// Every string number the program's sources ask for is in the table.
TEST(StringTable, EveryNumberTheSourcesUseExists) {
    const QString root = QStringLiteral(QL_SOURCE_DIR);
    // Group 1 holds the number in each pattern. The closing \b or parenthesis stops a five-digit
    // number from matching by its first four digits, and the third pattern wants a name before the
    // plus, so calls here such as LoadResString(20000 + 8113) are not counted.
    const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"(\bLangOffset\s*\+\s*(\d{1,4})\b)")),
        QRegularExpression(QStringLiteral(R"(\bResString\s*\(\s*[^,()]+,\s*(\d{1,4})\s*\))")),
        QRegularExpression(QStringLiteral(R"(\bLoadResString\s*\(\s*[A-Za-z_][\w.]*\s*\+\s*(\d{1,4})\s*\))")),
    };
    std::map<int, QString> used;  // number -> first place that uses it
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(root.size() + 1);
        if (rel.startsWith(QLatin1String("build")) || rel.startsWith(QLatin1Char('.'))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const auto& re : patterns) {
            for (auto m = re.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const int line = static_cast<int>(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
                used.emplace(match.captured(1).toInt(), rel + QLatin1Char(':') + QString::number(line));
            }
        }
    }
    // With a wrong root the map would be empty and the loop below would pass without checking
    // anything.
    ASSERT_TRUE(used.count(8113)) << "the scan found none of the file messages' strings";
    for (const auto& [n, where] : used)
        EXPECT_TRUE(platform::HasResString(n))
            << "string " << n << " (" << where.toStdString() << ") is missing from resources/strings.tsv";
}

// A text is decoded once, at its first request, and then handed out shared:
// the report's rows ask for their texts in their loops, from several worker
// threads at once.
TEST(StringTable, EachTextIsDecodedOnceForEveryThread) {
    const std::vector<int> numbers = platform::ResStringNumbers();
    ASSERT_FALSE(numbers.empty());
    // Sized before the threads start, so that each one appends to its own list and the references
    // they hold stay valid.
    std::vector<std::vector<QString>> got(4);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < got.size(); ++k)
        threads.emplace_back([&numbers, &out = got[k]] {
            for (int n : numbers) {
                out.push_back(LoadResString(20000 + n));
                out.push_back(LoadResString(10000 + n));
            }
        });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < got[0].size(); ++i) {
        for (std::size_t k = 1; k < got.size(); ++k) {
            ASSERT_EQ(got[k][i], got[0][i]) << i;
            // Copies of a QString share one buffer until modified, and constData() does not
            // detach, so equal addresses mean the same decoded text.
            EXPECT_EQ(got[k][i].constData(), got[0][i].constData()) << i;  // one decoded copy
        }
    }
    EXPECT_EQ(LoadResString(20000 + 8113).constData(), LoadResString(20000 + 8113).constData());
}
