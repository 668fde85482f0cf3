// Parts of a package that are not XML (pictures, other binary parts): only
// those carried into the workbook are read, and together they are capped
// before any is read; a part dropped on reading (macros) costs nothing. A
// part to be parsed is judged by its stated size before it is read, whatever
// its name, and the carried parts are read only once the sheets are parsed.
#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/workbook/book.h"
#include "platform/workbook/workbook.h"
#include "testsupport/qt_app.h"
#include "zip_entry.h"

namespace {

using namespace workbook;

constexpr zip_uint64_t kMiB = zip_uint64_t{1} << 20;

// A part of `size` zero bytes, produced as libzip reads it.
zip_int64_t Zeros(void* user, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    // [0]: the bytes left to read, [1]: the part's size.
    auto* left = static_cast<zip_uint64_t*>(user);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: left[0] = left[1]; return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min(length, left[0]);
        std::memset(data, 0, n);
        left[0] -= n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = left[1];
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete[] left; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

class CarriedPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(tmp.isValid());
        path = tmp.path() + "/book.xlsx";
        Workbook wb = app.Add();
        wb.Worksheets(1).Cells(1, 1).SetValue("kept");
        wb.SaveAs(path);
    }

    // Adds the parts (name, size in bytes) of zeros, deflated (or stored),
    // and replaces the named parts' texts.
    bool Add(const std::vector<std::pair<std::string, zip_uint64_t>>& zeros,
             const std::vector<std::pair<std::string, std::string>>& texts = {}, zip_int32_t method = ZIP_CM_DEFLATE) {
        int error = 0;
        zip_t* z = zip_open(path.toUtf8().constData(), 0, &error);
        if (!z) return false;
        bool ok = true;
        for (const auto& [name, size] : zeros) {
            auto* state = new zip_uint64_t[2]{0, size};
            zip_source_t* s = zip_source_function(z, Zeros, state);
            if (!s) delete[] state;
            const zip_int64_t i = s ? zip_file_add(z, name.c_str(), s, 0) : -1;
            ok = ok && i >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(i), method, 1) == 0;
        }
        for (const auto& [name, text] : texts) {
            zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
            ok = ok && s && zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE) >= 0;
        }
        if (!ok) {
            zip_discard(z);
            return false;
        }
        return zip_close(z) == 0;
    }

    // Spoils the first byte of a stored part's data, so that reading it
    // fails its checksum: a part read at all makes the package "damaged".
    bool Spoil(const std::string& name) {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite)) return false;
        const QByteArray bytes = f.readAll();
        const QByteArray header = QByteArray("PK\x03\x04", 4);
        for (qsizetype at = bytes.indexOf(header); at >= 0; at = bytes.indexOf(header, at + 4)) {
            const auto u16 = [&](qsizetype k) {
                return (static_cast<unsigned char>(bytes[at + k + 1]) << 8) | static_cast<unsigned char>(bytes[at + k]);
            };
            if (bytes.mid(at + 30, u16(26)) != QByteArray::fromStdString(name)) continue;
            f.seek(at + 30 + u16(26) + u16(28));
            return f.write("\x01", 1) == 1;
        }
        return false;
    }
    // Makes the part state `size` bytes (uncompressed) in both its headers,
    // whatever it holds.
    bool StateSize(const std::string& name, std::uint32_t size) {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite)) return false;
        const QByteArray bytes = f.readAll();
        const QByteArray sizeBytes(reinterpret_cast<const char*>(&size), 4);  // little-endian, as zip is
        int patched = 0;
        // The local header's size at 22, its name's length at 26 and the
        // name at 30; the central one's at 24, 28 and 46.
        for (const auto& [signature, sizeAt, lengthAt, nameAt] :
             {std::tuple{QByteArray("PK\x03\x04", 4), 22, 26, 30},
              std::tuple{QByteArray("PK\x01\x02", 4), 24, 28, 46}}) {
            for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
                const int length = (static_cast<unsigned char>(bytes[at + lengthAt + 1]) << 8) |
                                   static_cast<unsigned char>(bytes[at + lengthAt]);
                if (bytes.mid(at + nameAt, length) != QByteArray::fromStdString(name)) continue;
                if (!f.seek(at + sizeAt) || f.write(sizeBytes) != 4) return false;
                ++patched;
            }
        }
        return patched == 2;
    }
    // Opens the package and gives the refusal's message.
    std::string Refusal() {
        try {
            app.Open(path);
        } catch (const Error& e) {
            return e.Message().toStdString();
        }
        return "opened";
    }

    Application app;
    QTemporaryDir tmp;
    QString path;
};

const std::string kRelsOfSheet =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/SHEET\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";

std::string RelsOfSheet(const std::string& sheet) {
    std::string rels = kRelsOfSheet;
    return rels.replace(rels.find("SHEET"), 5, sheet);
}

// A sheet part under a name other than XML's, larger than a part may be to
// be parsed, is refused by its stated size: it is never read (were it read,
// its spoilt bytes would make the package damaged).
TEST_F(CarriedPartsTest, ASheetPartOfAnyNameIsJudgedByItsSizeBeforeReading) {
    ASSERT_TRUE(Add({{"xl/worksheets/sheet1.bin", 65 * kMiB}},
                    {{"xl/_rels/workbook.xml.rels", RelsOfSheet("sheet1.bin")}}, ZIP_CM_STORE));
    ASSERT_TRUE(Spoil("xl/worksheets/sheet1.bin"));
    const std::string why = Refusal();
    EXPECT_NE(why.find("is larger than"), std::string::npos) << why;
    EXPECT_EQ(app.WorkbookCount(), 0);
}

// A sheet over the parse budget beside carried parts is refused before any
// carried part is read.
TEST_F(CarriedPartsTest, ARefusedSheetCostsNoReadingOfTheCarriedParts) {
    std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int i = 0; i < 2000001; ++i) sheet += "<b/>";
    sheet += "</sheetData></worksheet>";
    ASSERT_TRUE(Add({{"xl/media/big.bin", 8 * kMiB}}, {{"xl/worksheets/sheet1.xml", sheet}}, ZIP_CM_STORE));
    ASSERT_TRUE(Spoil("xl/media/big.bin"));
    const std::string why = Refusal();
    EXPECT_NE(why.find("tags and attributes"), std::string::npos) << why;
    EXPECT_EQ(app.WorkbookCount(), 0);
}

TEST_F(CarriedPartsTest, CarriedPartsOverTheCapTogetherAreRefusedBeforeReading) {
    ASSERT_TRUE(Add({{"xl/media/a.bin", 129 * kMiB}, {"xl/media/b.bin", 129 * kMiB}}));
    try {
        app.Open(path);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.Message().contains("parts other than XML")) << e.Message().toStdString();
    }
    EXPECT_EQ(app.WorkbookCount(), 0);
}

// A macro project is dropped on reading: it is neither read nor counted, and
// the small part beside it is carried byte for byte.
TEST_F(CarriedPartsTest, APartDroppedOnReadingIsNotCounted) {
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
        "Target=\"vbaProject.bin\"/></Relationships>";
    ASSERT_TRUE(Add({{"xl/vbaProject.bin", 255 * kMiB}, {"xl/media/small.bin", 2 * kMiB}},
                    {{"xl/_rels/workbook.xml.rels", rels}}));
    Workbook wb = app.Open(path);
    EXPECT_EQ(wb.Worksheets(1).Cells(1, 1).Text(), "kept");
    wb.SaveAs(tmp.path() + "/saved.xlsx");
    EXPECT_TRUE(ZipEntry(tmp.path() + "/saved.xlsx", "xl/vbaProject.bin").isEmpty());
    EXPECT_EQ(ZipEntry(tmp.path() + "/saved.xlsx", "xl/media/small.bin"), QByteArray(2 * kMiB, '\0'));
}

}  // namespace

// An XML part with more tags and attributes than a part may have to be parsed
// is refused wherever it is parsed (a relationships part is parsed to drop
// links to outside the package), and carried byte for byte where nothing
// parses it.
TEST_F(CarriedPartsTest, AnXmlPartOverTheMarkupOfAPartIsRefusedOnlyWhereItIsParsed) {
    std::string markup;
    for (int i = 0; i < 2000001; ++i) markup += "<b/>";
    const std::string notes = "<notes>" + markup + "</notes>";
    ASSERT_TRUE(Add({}, {{"xl/notes.xml", notes}}));
    Workbook wb = app.Open(path);
    EXPECT_EQ(wb.Worksheets(1).Cells(1, 1).Text(), "kept");
    wb.SaveAs(tmp.path() + "/saved.xlsx");
    EXPECT_EQ(ZipEntry(tmp.path() + "/saved.xlsx", "xl/notes.xml"), QByteArray::fromStdString(notes));

    ASSERT_TRUE(Add({}, {{"xl/worksheets/_rels/sheet1.xml.rels", "<Relationships>" + markup + "</Relationships>"}}));
    const std::string why = Refusal();
    EXPECT_NE(why.find("xl/worksheets/_rels/sheet1.xml.rels holds more than 2000000 tags and attributes"),
              std::string::npos)
        << why;
}

// A part that states more bytes than a part's markup can fill, yet holds far
// more, is inflated no further than its stated size and one byte: the
// package is damaged, found without inflating the rest.
TEST_F(CarriedPartsTest, APartHoldingMoreThanItStatesIsInflatedToItsStatedSizeAndOneByte) {
    std::uint64_t before = detail::InflatedBytes();
    EXPECT_EQ(app.Open(path).Worksheets(1).Cells(1, 1).Text(), "kept");
    const std::uint64_t others = detail::InflatedBytes() - before;  // the book's own parts, whole
    constexpr std::uint32_t kStated = 3000000;
    ASSERT_TRUE(Add({{"xl/notes.xml", 64 * kMiB - 1}}));
    ASSERT_TRUE(StateSize("xl/notes.xml", kStated));
    before = detail::InflatedBytes();
    const std::string why = Refusal();
    const std::uint64_t inflated = detail::InflatedBytes() - before;
    EXPECT_NE(why.find("damaged"), std::string::npos) << why;
    EXPECT_GE(inflated, kStated + 1u);
    EXPECT_LE(inflated, others + kStated + 1u);
}
