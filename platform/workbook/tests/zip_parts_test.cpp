// The package's zip as written: every part read back whole by libzip, with
// its headers checked against the central directory, a compressed picture
// stored and every other part deflated; a part written again under its name
// with other bytes holds those bytes.
#include <gtest/gtest.h>
#include <zip.h>

#include <QByteArray>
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

}  // namespace
