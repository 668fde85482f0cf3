// The package's zip as written: every part read back whole by libzip, with
// its headers checked against the central directory, a compressed picture
// stored and every other part deflated; a part written again under its name
// with other bytes holds those bytes; a name beyond ASCII is marked as UTF-8
// for readers that would take it for code page 437; a part still as read
// from a package is copied from its entry there as it is stored.
#include <gtest/gtest.h>
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/workbook/workbook.h"
#include "platform/workbook/zip_parts.h"
#include "one_sheet_package.h"

namespace {

using workbook::detail::ZipParts;

struct ReadEntry {
    std::string Name;
    QByteArray Bytes;
    zip_uint16_t Method = 0;
};

// The archive's entries in order, read with libzip's consistency checks
// (stored: their bytes as stored, not inflated); an empty list when it cannot
// be opened or read.
std::vector<ReadEntry> ReadZip(const QByteArray& zip, bool stored = false) {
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
                            ? zip_fopen_index(z, static_cast<zip_uint64_t>(i), stored ? ZIP_FL_COMPRESSED : 0)
                            : nullptr;
        if (!f) return {};
        const zip_uint64_t size = stored ? st.comp_size : st.size;
        ReadEntry e{st.name, QByteArray(static_cast<qsizetype>(size), '\0'), st.comp_method};
        const zip_int64_t got = size ? zip_fread(f, e.Bytes.data(), size) : 0;
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(size)) return {};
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

// The zip libzip itself makes of the parts, each deflated at level 1 (a
// picture stored) with the writer's fixed time and UTF-8 names; empty when
// it cannot be made.
QByteArray LibzipsOwn(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* z = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!z) return {};
    zip_source_keep(buffer);
    for (const std::string& name : order) {
        const QByteArray& bytes = parts.at(name);
        const bool store = name.ends_with(".png");
        zip_source_t* s = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t i = s ? zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0 || zip_file_set_dostime(z, static_cast<zip_uint64_t>(i), 0, ((2020 - 1980) << 9) | (1 << 5) | 1, 0) ||
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     store ? 0 : 1))
            return {};
    }
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_close(z) == 0 && zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        if (zip_source_read(buffer, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

// Parts are deflated on a stream each thread keeps, and a part written again
// with the same bytes takes its deflated bytes from the last time: the zip is
// byte for byte the one libzip makes deflating them itself (the same data,
// checksums, sizes and "fastest level" flags), whatever that thread or
// another wrote before.
TEST(ZipPartsTest, PartsDeflatedOnTheThreadsStreamGiveTheZipLibzipMakes) {
    QByteArray noise(40000, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 11);
    const std::map<std::string, QByteArray> parts{
        {"[Content_Types].xml", "<Types/>"}, {"xl/worksheets/sheet1.xml", Repetitive(20000)},
        {"xl/empty.xml", QByteArray()},      {"xl/media/image1.png", noise},
        {"xl/media/data.bin", noise},        {"xl/\xc3\xa9t\xc3\xa9.xml", Repetitive(3)},
    };
    const std::vector<std::string> order{"[Content_Types].xml", "xl/worksheets/sheet1.xml", "xl/empty.xml",
                                         "xl/media/image1.png", "xl/media/data.bin",        "xl/\xc3\xa9t\xc3\xa9.xml"};
    const QByteArray expected = LibzipsOwn(order, parts);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ZipParts(order, parts), expected) << "written first";
    // Other parts written first, on this thread and on another one.
    ZipParts({"a.xml", "b.bin"}, {{"a.xml", Repetitive(40000)}, {"b.bin", noise}});
    EXPECT_EQ(ZipParts(order, parts), expected) << "after other parts";
    QByteArray fromThread;
    std::thread([&] {
        ZipParts({"a.xml"}, {{"a.xml", Repetitive(7)}});
        fromThread = ZipParts(order, parts);
    }).join();
    EXPECT_EQ(fromThread, expected) << "on another thread";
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

// Each entry of a zip as it is stored (deflated or not) with its method, by
// name; empty when the zip cannot be read.
std::map<std::string, std::pair<QByteArray, zip_uint16_t>> StoredEntries(const QByteArray& zip) {
    std::map<std::string, std::pair<QByteArray, zip_uint16_t>> entries;
    for (ReadEntry& e : ReadZip(zip, true)) entries[e.Name] = {std::move(e.Bytes), e.Method};
    return entries;
}

// A workbook's parts that a save leaves as they were read (here the root
// relationships and a theme, carried as they are) are copied from the
// package's entries as stored there, deflated at another level than the
// writer's, in the book and in its copies; a part stored there without
// deflating, and every part changed, are deflated anew; all read back whole.
TEST(ZipPartsTest, PartsStillAsReadAreCopiedAsStoredInThePackageTheyWereReadFrom) {
    std::string theme = "<theme>";
    for (int i = 0; i < 400; ++i)
        theme += "<colour n=\"" + std::to_string(i * 7 % 13) + "\" v=\"" + std::to_string(i) + "\"/>";
    theme += "</theme>";
    std::vector<testsupport::ZipItem> items = OneSheetPackage("<sheetData/>");
    items.push_back({"xl/theme/theme1.xml", theme});
    items.push_back({"xl/theme/plain.xml", theme});
    // The package, its parts deflated at zlib's best level but the plain one
    // stored as it is.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.xlsx"));
    int error = 0;
    zip_t* z = zip_open(source.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z);
    for (const testsupport::ZipItem& item : items) {
        zip_source_t* s = zip_source_buffer(z, item.Content.data(), item.Content.size(), 0);
        const zip_int64_t i = s ? zip_file_add(z, item.Name.c_str(), s, 0) : -1;
        ASSERT_GE(i, 0);
        const bool plain = item.Name == "xl/theme/plain.xml";
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), plain ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                           plain ? 0 : 9),
                  0);
    }
    ASSERT_EQ(zip_close(z), 0);
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const auto stored = StoredEntries(in.readAll());
    ASSERT_EQ(stored.size(), items.size());

    workbook::Application app;
    workbook::Workbook book = app.Open(source);
    workbook::Workbook copy = app.OpenCopy(book);
    for (workbook::Workbook* wb : {&book, &copy}) {
        SCOPED_TRACE(wb == &book ? "the book" : "its copy");
        wb->Worksheets("S").Cells(1, 1).SetValue(wb == &book ? 1.0 : 2.0);
        const QString out = dir.filePath(wb == &book ? QStringLiteral("book.xlsx") : QStringLiteral("copy.xlsx"));
        wb->SaveAs(out);
        QFile saved(out);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray zip = saved.readAll();
        const auto written = StoredEntries(zip);
        for (const char* unchanged : {"_rels/.rels", "xl/theme/theme1.xml"}) {
            SCOPED_TRACE(unchanged);
            ASSERT_EQ(written.count(unchanged), 1u);
            EXPECT_TRUE(written.at(unchanged) == stored.at(unchanged));
        }
        EXPECT_EQ(written.at("xl/theme/plain.xml").second, ZIP_CM_DEFLATE);
        EXPECT_NE(written.at("xl/sheet.xml"), stored.at("xl/sheet.xml"));
        // Every part reads back whole, its checksum checked.
        const std::vector<ReadEntry> read = ReadZip(zip);
        ASSERT_EQ(read.size(), items.size() + 2);  // and the styles and shared strings made
        for (const ReadEntry& e : read)
            for (const testsupport::ZipItem& item : items) {
                const std::string& name = item.Name;
                if (e.Name == name && name != "xl/sheet.xml" && name != "xl/workbook.xml" &&
                    name != "[Content_Types].xml" && name != "xl/_rels/workbook.xml.rels") {
                    EXPECT_EQ(e.Bytes.toStdString(), item.Content) << name;
                }
            }
        EXPECT_EQ(app.Open(out).Worksheets("S").Cells(1, 1).Number(), wb == &book ? 1.0 : 2.0);
    }
}

}  // namespace
