/*
 * Checks the conversions between QString and fixed-length byte fields, the path and extension
 * helpers, the reading of numbers from text and the filter for typed keys. Most tests walk a table
 * of inputs and expected results, with SCOPED_TRACE naming the row that failed. Targets are filled
 * beforehand with a known value ('x' bytes, 77, 9.0), so a byte written too far or a refused input
 * that still stored something shows up. The key filter test installs a beep handler that refers to
 * a local counter, so it has to take the handler out again before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "model/text_fields.h"
#include "testsupport/qstring_print.h"

using namespace model;

namespace {

// A field of fieldLen bytes inside a larger buffer of 'x', so that writes
// past the field show.
struct Field {
    // Fills the whole 64 bytes whatever len is. Keep len below 64, so that at least one 'x' stands
    // behind the field.
    explicit Field(int len) : len(len) { std::memset(buf, 'x', sizeof buf); }
    // The length form of the std::string constructor keeps zeros inside the range instead of
    // stopping at the first; n may be at most 64.
    std::string Bytes(int n) const { return std::string(buf, static_cast<std::size_t>(n)); }
    char buf[64];
    int len;
};

}  // namespace

TEST(StrToByte, WritesTrimmedTextAndOneNul) {
    Field f(48);
    StrToByte(QStringLiteral("AB  "), f.buf, f.len);
    EXPECT_EQ(f.Bytes(4), std::string("AB\0x", 4));  // bytes after the 0 stay as they were
    // 2 letters, one 0 and 61 untouched bytes make up the 64: a short text is not padded out to
    // the field's 48 bytes.
    EXPECT_EQ(f.Bytes(64), std::string("AB") + '\0' + std::string(61, 'x'));
}

TEST(StrToByte, CutsAtTheFieldAndAtCharacterBoundaries) {
    struct Row {
        QString text;
        int len;
        std::string bytes;  // the field's bytes and the byte after it
    };
    // Lengths count UTF-8 bytes, not characters. The two Japanese characters take 3 bytes each: in
    // a field of 5 the second would need bytes 3 to 5, so it is dropped whole, a 0 goes to byte 3,
    // byte 4 keeps its 'x' and the sixth expected byte is the one behind the field. Expected texts
    // with a 0 inside need the explicit length, or std::string would end at it.
    const Row rows[] = {
        {QStringLiteral("ABCDEFGH"), 4, "ABCDx"},                  // longer: no 0
        {QStringLiteral("ABCD"), 4, "ABCDx"},                      // exact: no 0
        {QStringLiteral("AB\u00e9"), 4, "AB\xc3\xa9x"},            // two-byte character fits
        {QStringLiteral("AB\u00e9"), 3, std::string("AB\0x", 4)},  // dropped whole, then a 0
        {QStringLiteral("\u65e5\u672c"), 5, std::string("\xe6\x97\xa5\0xx", 6)},
        {QStringLiteral("\u65e5"), 2, std::string("\0xx", 3)},
        {QString(), 3, std::string("\0xxx", 4)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString() + " " + std::to_string(r.len));
        Field f(r.len);
        StrToByte(r.text, f.buf, f.len);
        EXPECT_EQ(f.Bytes(static_cast<int>(r.bytes.size())), r.bytes);
    }
}

// The field length comes from the array type here, so seven letters are cut to six without a 0.
// Reading back must then stop at the array's end, as no 0 marks it.
TEST(StrToByte, ArrayForm) {
    char field[6];
    std::memset(field, 'x', sizeof field);
    StrToByte(QStringLiteral("abcdefg"), field);
    EXPECT_EQ(std::string(field, 6), "abcdef");
    EXPECT_EQ(ByteToStr(field), "abcdef");
}

// Differs from StrToByte only when the text is too long: "ABCDEFG" in 4 bytes becomes "ABC" and a
// 0, where StrToByte would store "ABCD". A text that fits exactly still fills the row without a 0,
// so readers need the row length in both cases.
TEST(StrToByte2, KeepsAZeroAfterALongText) {
    struct Row {
        QString text;
        std::string row;  // the row's 4 bytes and the byte after it
    };
    const Row rows[] = {
        {QStringLiteral("ABCDEFG"), std::string("ABC\0x", 5)},  // longer: one byte less and a 0
        {QStringLiteral("ABCD"), "ABCDx"},                      // exact: no 0
        {QStringLiteral("AB   "), std::string("AB\0xx", 5)},
        {QStringLiteral("\u00e9\u00e9"), "\xc3\xa9\xc3\xa9x"},  // exact in bytes
        {QStringLiteral("A\u00e9\u00e9"), std::string("A\xc3\xa9\0x", 5)},
        {QStringLiteral("AB\u00e9X"), std::string("AB\0xx", 5)},  // cut would split the character
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        // Only the middle row is written; the rows around it show writes before or behind it.
        char table[3][4];
        std::memset(table, 'x', sizeof table);
        StrToByte2(r.text, table[1], 4);
        EXPECT_EQ(std::string(table[0], 4), "xxxx");
        // The fifth byte compared is the first byte of table[2], which follows table[1] directly.
        EXPECT_EQ(std::string(table[1], 5), r.row);
    }
}

TEST(ByteToStr, StopsAtNulOrTheFieldEnd) {
    const char withNul[6] = {'A', 'B', '\0', 'C', 'D', '\0'};
    EXPECT_EQ(ByteToStr(withNul), "AB");
    const char full[4] = {'A', 'B', 'C', 'D'};  // no 0 at all
    EXPECT_EQ(ByteToStr(full), "ABCD");
    EXPECT_EQ(ByteToStr(full, 2), "AB");
    const char empty[3] = {'\0', 'A', 'B'};
    EXPECT_EQ(ByteToStr(empty), "");
    // A null pointer counts as an empty field even with a length above zero.
    EXPECT_EQ(ByteToStr(nullptr, 4), "");
    // The first row has no 0, so only the length 3 keeps the read from running on into 'd'.
    const char rows[2][3] = {{'a', 'b', 'c'}, {'d', '\0', 'e'}};
    EXPECT_EQ(ByteToStr2(rows[0], 3), "abc");
    EXPECT_EQ(ByteToStr2(rows[1], 3), "d");
}

// A field that is not valid UTF-8 as a whole is read again as Windows-1252, one character per
// byte.
TEST(ByteToStr, DecodesUtf8AndFallsBackToWindows1252) {
    char field[32] = {};
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u65e5\u672c");
    StrToByte(text, field);
    EXPECT_EQ(ByteToStr(field), text);

    EXPECT_EQ(ByteToStr("caf\xe9", 4), QStringLiteral("caf\u00e9"));
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two fallbacks apart.
    EXPECT_EQ(ByteToStr("\x80 5\xb0", 4), QStringLiteral("\u20ac 5\u00b0"));
    EXPECT_EQ(ByteToStr("A\xe6\x97", 3), QStringLiteral("A\u00e6\u2014"));  // cut sequence
    EXPECT_EQ(ByteToStr("\xc0\xaf", 2), QStringLiteral("\u00c0\u00af"));    // overlong "/"
}

// The explicit lengths put the 0 inside the QString; without them fromUtf8 would stop there and
// leave nothing to cut.
TEST(CutNull, CutsBeforeTheFirstNul) {
    EXPECT_EQ(CutNull(QString::fromUtf8("ab\0cd", 5)), "ab");
    EXPECT_EQ(CutNull(QString::fromUtf8("\0ab", 3)), "");
    EXPECT_EQ(CutNull(QStringLiteral("abc")), "abc");
}

// The split comes after the last "/", which stays with the folder, so folder plus file name gives
// the path back in each row.
TEST(Paths, FileAndFolderNames) {
    struct Row {
        const char* path;
        const char* file;
        const char* dir;
    };
    const Row rows[] = {
        {"/home/u/trace.sor", "trace.sor", "/home/u/"},
        {"/home/u/", "", "/home/u/"},
        {"trace.sor", "trace.sor", ""},
        {"/", "", "/"},
        {"", "", ""},
        {"C:file.dat", "C:file.dat", ""},  // ":" is an ordinary character
        {"/data/a:b.sor", "a:b.sor", "/data/"},
        {"dir\\a.sor", "dir\\a.sor", ""},  // "\" is not a separator
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(GetFileName(QString::fromUtf8(r.path)), QString::fromUtf8(r.file));
        EXPECT_EQ(GetDirName(QString::fromUtf8(r.path)), QString::fromUtf8(r.dir));
    }
    // A 0 in the path ends the file name too: of "na\0me" only "na" is left.
    EXPECT_EQ(GetFileName(QString::fromUtf8("/x/na\0me", 8)), "na");
}

// Later dots go with the old extension, a name without a dot gets one appended, and an empty name
// turns into the wildcard "*".
TEST(ChangeExt, ReplacesFromTheFirstDot) {
    EXPECT_EQ(ChangeExt("a.b.c", "txt"), "a.txt");
    EXPECT_EQ(ChangeExt("", "txt"), "*.txt");
    EXPECT_EQ(ChangeExt("TRACE01", "csv"), "TRACE01.csv");
    EXPECT_EQ(ChangeExt("TRACE01.SOR", "csv"), "TRACE01.csv");
    EXPECT_EQ(ChangeExt("name.", "dat"), "name.dat");
}

// Qt labels and menus take a single "&" as a shortcut mark and show "&&" as one sign. Apply it
// once only: a text already doubled is doubled again.
TEST(DoubleAmpersand, DoublesEveryAmpersand) {
    EXPECT_EQ(DoubleAmpersand(""), "");
    EXPECT_EQ(DoubleAmpersand("plain"), "plain");
    EXPECT_EQ(DoubleAmpersand("R&D & Co&"), "R&&D && Co&&");
    EXPECT_EQ(DoubleAmpersand("&&"), "&&&&");
}

// The first comma or point is the decimal sign and a second one ends the number, so "1,5,3" gives
// 1.5. An exponent without digits is ignored. Text without a leading number gives 0, which a
// caller cannot tell from a typed 0.
TEST(ValDecimalComma, ReadsTheLeadingNumber) {
    struct Row {
        const char* text;
        double value;
    };
    const Row rows[] = {
        {"1,5", 1.5},   {"1,5,3", 1.5}, {"  2.25km", 2.25}, {"\t7", 7.0}, {"-0,5", -0.5},
        {",5", 0.5},    {"+3", 3.0},    {"1e3", 1000.0},    {"1e", 1.0},  {"2E-2x", 0.02},
        {"1.5,2", 1.5}, {"abc", 0.0},   {"", 0.0},          {"-", 0.0},   {"x1", 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_DOUBLE_EQ(ValDecimalComma(QString::fromLatin1(r.text)), r.value);
    }
}

TEST(NumKeyCheck, FiltersKeysByMode) {
    int beeps = 0;
    // The handler holds a reference to beeps, so it must be removed before this test returns.
    SetBeepHandler([&beeps] { ++beeps; });
    // Keys and whether modes 0, 1, 2, 3, 7 let them pass.
    struct Row {
        int key;
        // Same order as modes below: digits and backspace pass throughout, modes 1, 3 and 7 add
        // comma and point, modes 2, 3 and 7 add the signs.
        bool pass[5];
    };
    const Row rows[] = {
        {'0', {true, true, true, true, true}},     {'9', {true, true, true, true, true}},
        {8, {true, true, true, true, true}},       {',', {false, true, false, true, true}},
        {'.', {false, true, false, true, true}},   {'+', {false, false, true, true, true}},
        {'-', {false, false, true, true, true}},   {'a', {false, false, false, false, false}},
        {13, {false, false, false, false, false}}, {' ', {false, false, false, false, false}},
    };
    const int modes[5] = {0, 1, 2, 3, 7};
    int refused = 0;
    for (const Row& r : rows) {
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(testing::Message() << "key " << r.key << " mode " << modes[m]);
            int key = r.key;
            NumKeyCheck(modes[m], key);
            // A refused key is reported by setting the caller's variable to 0.
            EXPECT_EQ(key, r.pass[m] ? r.key : 0);
            if (!r.pass[m]) ++refused;
        }
    }
    // The table holds 23 refusals; equal counts mean one beep for each and none for a key that
    // passed.
    EXPECT_EQ(beeps, refused);
    SetBeepHandler({});
    int key = '-';
    NumKeyCheck(1, key);  // no handler: still refused, no call
    EXPECT_EQ(key, 0);
}

// The whole text must be a number, unlike in ValDecimalComma, which reads 12 from "12a" and 1 from
// "1e".
TEST(CheckInputNumber, NotANumber) {
    for (const char* text : {"", "-", ".", "-.", "abc", "1.2.3", "1e", "12a", "--1", "1 2", "+"}) {
        SCOPED_TRACE(text);
        std::int16_t i = 77;
        double d = 77.0;
        EXPECT_EQ(CheckInputNumber(QString::fromLatin1(text), &i), kInputNotANumber);
        EXPECT_EQ(CheckInputNumber(QString::fromLatin1(text), &d), kInputNotANumber);
        EXPECT_EQ(i, 77);
        EXPECT_EQ(d, 77.0);
    }
}

TEST(CheckInputNumber, IntegerTypesRoundHalfToEven) {
    struct Row {
        const char* text;
        int result;
        std::int16_t value;
    };
    // The range is checked after rounding: 32767.5 goes to the even 32768 and is refused, while
    // -32768.5 goes to the even -32768 and fits. "1e400" is well formed, so it counts as out of
    // range and not as no number.
    const Row ints[] = {
        {"40000", -1, 5},        {"-32768", 0, -32768}, {"32767", 0, 32767}, {"32767.5", -1, 5},
        {"-32768.5", 0, -32768}, {"2.5", 0, 2},         {"3.5", 0, 4},       {"-2.5", 0, -2},
        {" 12 ", 0, 12},         {"1e4", 0, 10000},     {"1e400", -1, 5},
    };
    for (const Row& r : ints) {
        SCOPED_TRACE(r.text);
        std::int16_t v = 5;
        EXPECT_EQ(CheckInputNumber(QString::fromLatin1(r.text), &v), r.result);
        EXPECT_EQ(v, r.value);
    }
    std::int32_t l = 5;
    EXPECT_EQ(CheckInputNumber("2147483647", &l), 0);
    EXPECT_EQ(l, 2147483647);
    EXPECT_EQ(CheckInputNumber("-2147483648", &l), 0);
    EXPECT_EQ(l, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(CheckInputNumber("2147483647.5", &l), -1);
    EXPECT_EQ(CheckInputNumber("2147483648", &l), -1);
    // Still the value of the last accepted input, so neither refusal above touched it.
    EXPECT_EQ(l, std::numeric_limits<std::int32_t>::min());
}

TEST(CheckInputNumber, FloatingTypes) {
    float f = 9.0f;
    EXPECT_EQ(CheckInputNumber("0", &f), 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(CheckInputNumber("-1.5", &f), 0);
    EXPECT_EQ(f, -1.5f);
    EXPECT_EQ(CheckInputNumber("3.4e38", &f), 0);
    // Too large for a float, or so small that it would turn into 0: both are out of range.
    for (const char* text : {"3.5e38", "-1e39", "1e-46", "-1e-46"}) {
        SCOPED_TRACE(text);
        f = 9.0f;
        EXPECT_EQ(CheckInputNumber(QString::fromLatin1(text), &f), -1);
        EXPECT_EQ(f, 9.0f);
    }

    double d = 9.0;
    EXPECT_EQ(CheckInputNumber("1.7976931348623157e308", &d), 0);
    EXPECT_EQ(d, std::numeric_limits<double>::max());
    EXPECT_EQ(CheckInputNumber("5e-324", &d), 0);
    EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
    // A true zero is accepted whatever its exponent; only a nonzero text that would become 0, such
    // as "-1e-400" below, is refused.
    EXPECT_EQ(CheckInputNumber("0e-400", &d), 0);
    EXPECT_EQ(d, 0.0);
    d = 9.0;
    EXPECT_EQ(CheckInputNumber("1e309", &d), -1);
    EXPECT_EQ(CheckInputNumber("-1e-400", &d), -1);
    EXPECT_EQ(d, 9.0);
}

TEST(CheckInputNumber, CurrencyKeepsFourDecimals) {
    struct Row {
        const char* text;
        int result;
        std::int64_t scaled;
    };
    // The value is kept as a 64-bit count of ten-thousandths: 1.23455 is 12345.5 and goes to the
    // even 12346, 1.23445 is 12344.5 and goes to 12344. The limits have 19 digits, more than a
    // double holds, so a way through double would miss them.
    const Row rows[] = {
        {"922337203685477.5807", 0, std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5808", 0, std::numeric_limits<std::int64_t>::min()},
        {"922337203685477.5808", -1, 1},
        {"1e15", -1, 1},
        {"1.23455", 0, 12346},  // halves to even
        {"1.23445", 0, 12344},
        {"1.234451", 0, 12345},
        {"0.00005", 0, 0},
        {"0.00015", 0, 2},
        {"0.000051", 0, 1},
        {"-0.00006", 0, -1},
        {"1e3", 0, 10000000},
        {"12.5e-1", 0, 12500},
        {"0.0000000001", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Currency c{1};
        EXPECT_EQ(CheckInputNumber(QString::fromLatin1(r.text), &c), r.result);
        EXPECT_EQ(c.Scaled, r.scaled);
    }
}

// With no place to store a value, a good number still gives -1 and a bad one -2: the text is
// judged before the type.
TEST(CheckInputNumber, OtherTypesAcceptNothing) {
    EXPECT_EQ(CheckInputNumber("1", std::monostate{}), -1);
    EXPECT_EQ(CheckInputNumber("x", std::monostate{}), -2);
}

// The cut comes first and the trimming second, so blanks in front of the control character go as
// well. Codes below 0x20 cut; 0x7f does not.
TEST(CutAtControlChar, StopsAtTheFirstControlCharacterAndTrimsBlanks) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ABC\tDEF"), QStringLiteral("ABC")},
        {QStringLiteral("AB  ") + QChar(0) + QStringLiteral("xyz"), QStringLiteral("AB")},
        {QStringLiteral("  A B"), QStringLiteral("  A B")},  // leading and inner blanks stay
        {QStringLiteral("距離 ") + QChar(0) + QChar(0), QStringLiteral("距離")},
        {QString(QChar(0)) + QStringLiteral("ABC"), QString()},
        {QStringLiteral("x\x1f"), QStringLiteral("x")},
        {QStringLiteral("x\x7f y"), QStringLiteral("x\x7f y")},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(model::CutAtControlChar(in), out) << in.toStdString();
}
