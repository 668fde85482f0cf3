// The package's zip as written: every part read back whole by libzip, with
// its headers checked against the central directory, a compressed picture
// stored and every other part deflated; a part written again under its name
// with other bytes holds those bytes; a name beyond ASCII is marked as UTF-8
// for readers that would take it for code page 437.
#include <gtest/gtest.h>
#include <zip.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <string>
#include <vector>

#include "platform/workbook/zip_parts.h"

namespace {

using workbook::detail::ZipParts;

struct ReadEntry {
    std::string Name;
    QByteArray Bytes;
    zip_uint16_t Method = 0;
};

// The archive's entries in order, read with libzip's consistency checks; an
// empty list when it cannot be opened or read.
std::vector<ReadEntry> ReadZip(const QByteArray& zip) {
    std::vector<ReadEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0, &error);
    zip_t* z = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!z) {
        if (source) zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_file_t* f = zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0
                            ? zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)
                            : nullptr;
        if (!f) return {};
        ReadEntry e{st.name, QByteArray(static_cast<qsizetype>(st.size), '\0'), st.comp_method};
        const zip_int64_t got = st.size ? zip_fread(f, e.Bytes.data(), st.size) : 0;
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size)) return {};
        entries.push_back(std::move(e));
    }
    zip_discard(z);
    return entries;
}

QByteArray Repetitive(int rows) {
    QByteArray xml = "<?xml version=\"1.0\"?><sheetData>";
    for (int r = 1; r <= rows; ++r) xml += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"s\"><v>7</v></c></row>";
    return xml + "</sheetData>";
}

TEST(ZipPartsTest, EveryPartReadsBackWholeInItsOrder) {
    QByteArray noise(70000, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::map<std::string, QByteArray> parts{
        {"[Content_Types].xml", "<Types/>"},
        {"xl/empty.xml", QByteArray()},
        {"xl/worksheets/sheet1.xml", Repetitive(5000)},
        {"xl/media/image1.PNG", noise},
        {"xl/media/data.bin", noise},
        {"xl/\xc3\xa9t\xc3\xa9.xml", "<x/>"},
    };
    const std::vector<std::string> order{"[Content_Types].xml", "xl/worksheets/sheet1.xml", "xl/empty.xml",
                                         "xl/media/image1.PNG", "xl/media/data.bin",        "xl/\xc3\xa9t\xc3\xa9.xml"};
    const QByteArray zip = ZipParts(order, parts);
    const std::vector<ReadEntry> read = ReadZip(zip);
    ASSERT_EQ(read.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(read[i].Name, order[i]);
        EXPECT_EQ(read[i].Bytes, parts.at(order[i]));
        EXPECT_EQ(read[i].Method, order[i] == "xl/media/image1.PNG" ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
    }
    // The repetitive sheet is deflated to a fraction of its size.
    EXPECT_LT(zip.size(), parts.at("xl/worksheets/sheet1.xml").size() / 4 + 2 * noise.size());
    // Equal parts give equal files.
    EXPECT_EQ(ZipParts(order, parts), zip);
}

TEST(ZipPartsTest, APartWrittenAgainWithOtherBytesHoldsThem) {
    // The same name with the same bytes, other bytes of the same size, and
    // the first bytes again, each in a package of its own.
    const QByteArray first = Repetitive(300), second = QByteArray(Repetitive(300)).replace("<v>7", "<v>8");
    ASSERT_EQ(first.size(), second.size());
    for (const QByteArray& bytes : {first, first, second, first, second}) {
        const std::map<std::string, QByteArray> parts{{"xl/styles.xml", bytes}, {"xl/other.xml", Repetitive(2)}};
        const std::vector<ReadEntry> read = ReadZip(ZipParts({"xl/styles.xml", "xl/other.xml"}, parts));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].Bytes, bytes);
        EXPECT_EQ(read[1].Bytes, Repetitive(2));
    }
}

// The general purpose flags of every local header and central directory
// entry, by name.
std::map<std::string, std::vector<zip_uint16_t>> EntryFlags(const QByteArray& zip) {
    std::map<std::string, std::vector<zip_uint16_t>> flags;
    const auto at16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    for (qsizetype at = 0; at + 46 <= zip.size(); ++at) {
        const quint32 signature = qFromLittleEndian<quint32>(zip.constData() + at);
        if (signature == 0x04034b50)  // local header: the name at 30
            flags[zip.mid(at + 30, at16(at + 26)).toStdString()].push_back(at16(at + 6));
        else if (signature == 0x02014b50)  // central directory: the name at 46
            flags[zip.mid(at + 46, at16(at + 28)).toStdString()].push_back(at16(at + 8));
    }
    return flags;
}

TEST(ZipPartsTest, ANameBeyondAsciiIsMarkedUtf8AndReadsBackThroughPythonsZipfile) {
    const std::string name = "xl/media/\xe5\x9b\xb3\xe8\xa1\xa8 \xc3\xa9t\xc3\xa9.xml";  // 図表 été
    const std::map<std::string, QByteArray> parts{{"[Content_Types].xml", "<Types/>"}, {name, "<x/>"}};
    const QByteArray zip = ZipParts({"[Content_Types].xml", name}, parts);
    const auto flags = EntryFlags(zip);
    ASSERT_EQ(flags.count(name), 1u);
    ASSERT_EQ(flags.at(name).size(), 2u);  // its local header and its directory entry
    for (const zip_uint16_t f : flags.at(name)) EXPECT_EQ(f & 0x0800, 0x0800) << "the UTF-8 flag (bit 11)";

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("book.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zip);
    file.close();
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "sys.stdout.buffer.write('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist())"
                                    ".encode('utf-8'))"),
                     file.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput().split('\n'), (QList<QByteArray>{"[Content_Types].xml", name.c_str()}));
}

}  // namespace
