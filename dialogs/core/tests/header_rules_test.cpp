/*
 * Checks how a trace's header texts, data flag and title are loaded for editing and stored back,
 * down to the single byte. The tests load a setup, change some of its texts and store them against
 * that setup, then compare the record's raw bytes with the filler put there beforehand. Storing
 * without a change must write nothing, and in the fibre-end view a store also reaches traces 0 to
 * 3. Text is UTF-8 in spans of fixed size, so many cases turn on a text that fills its span and
 * leaves no room for a closing zero.
 */
#include "dialogs/core/header_rules.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "dialogs/core/tests/dialog_ws.h"
#include "model/text_fields.h"

namespace {

using namespace dialogs;

// The explicit length keeps zero bytes in the result, where a plain C string would end at the
// first one. A length of 0 gives an empty array, so cases without closing zeros compare equal.
QByteArray Bytes(const char* field, int n) { return QByteArray(field, n); }

class HeaderRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws = testing_dialogs::MakeDialogWorkspace();
        // Every header byte starts as 'x', so that untouched bytes show.
        model::TraceRecord& cur = ws->CurWaveRec();
        // Comment holds two lines of 60 bytes each, hence 120; the other fields here are one span
        // of 60.
        for (char* f : {cur.Operator, cur.Owner, cur.Customer, cur.OrgLocation, cur.TermLocation, cur.Comment})
            std::memset(f, 'x', f == cur.Comment ? 120 : 60);
        // The number fields have 64 bytes, of which a text may use the first 60. The last four
        // keep the filler and show a write that runs too far.
        for (char* f : {cur.CableID, cur.FiberID, cur.CableCode}) std::memset(f, 'x', 64);
        std::memset(cur.Title, 'x', sizeof cur.Title);
        // Traces 0 to 3 receive copies of the title in the fibre-end view, so their titles need
        // the filler too.
        for (int k = 0; k < 4; ++k) std::memset(ws->WaveRec(k).Title, 'x', sizeof cur.Title);
        for (char* f : {cur.Operator, cur.Owner, cur.Customer, cur.OrgLocation, cur.TermLocation, cur.CableID,
                        cur.FiberID, cur.CableCode, cur.Comment, cur.Comment + 60})
            f[0] = 0;  // empty texts
        std::memcpy(cur.DataFlag, "BC\0\0", 4);
        // Any kind but 7 would do for the tests that expect owner and customer to be stored;
        // KindSevenKeepsOwnerAndCustomer sets 7 itself.
        cur.FileKind = 2;
    }
    std::array<QString, kHeaderTexts> Texts() const { return LoadHeader(*ws).Texts; }

    std::unique_ptr<model::Workspace> ws;
};

// Each text gets a zero character before it is written: how many bytes and
// zeros land in the 60-byte span, for single fields and comment lines.
TEST_F(HeaderRulesTest, StoredBytesAndZerosByTextLength) {
    // Each of these characters takes three bytes, so 20 fill a span of 60 exactly. A comment line
    // holds at most 59 bytes and a closing zero: 59 / 3 leaves 19 whole characters, 57 bytes, and
    // the byte at 58 keeps its 'x'.
    const QString jp20 = QString::fromUtf8("運用者名前").repeated(4);  // 20 characters, 60 bytes
    ASSERT_EQ(jp20.toUtf8().size(), 60);
    struct Case {
        int box;
        QString text;
        QByteArray stored;  // the bytes from the start of the span
        int zeros;          // zero bytes after them inside the span
    } cases[] = {
        {0, QString(42, QLatin1Char('a')), QByteArray(42, 'a'), 2},
        {0, QStringLiteral("ab  "), QByteArray("ab  "), 2},  // typed blanks survive
        {3, QString(58, QLatin1Char('b')), QByteArray(58, 'b'), 2},
        {5, QString(59, QLatin1Char('c')), QByteArray(59, 'c'), 1},
        {5, QString(60, QLatin1Char('d')), QByteArray(60, 'd'), 0},
        {6, jp20, jp20.toUtf8(), 0},
        {8, QString(59, QLatin1Char('e')), QByteArray(59, 'e'), 1},
        {9, QString(60, QLatin1Char('f')), QByteArray(59, 'f'), 1},
        // A comment line whose 59 bytes would end inside a character keeps
        // the whole characters before it.
        {8, jp20, jp20.left(19).toUtf8(), 1},
    };
    for (const Case& c : cases) {
        // A new workspace for each case brings the filler back; otherwise bytes stored by the case
        // before could pass for untouched ones.
        SetUp();
        const HeaderSetup s = LoadHeader(*ws);
        auto texts = s.Texts;
        texts[c.box] = c.text;
        ASSERT_TRUE(StoreHeader(*ws, s, s.FlagIndex, texts));
        const model::TraceRecord& cur = ws->CurWaveRec();
        // The order must match the box numbers, 0 for Operator to 9 for the second comment line,
        // because c.box indexes both this list and the texts.
        const char* spans[] = {cur.Operator, cur.Owner,   cur.Customer,  cur.OrgLocation, cur.TermLocation,
                               cur.CableID,  cur.FiberID, cur.CableCode, cur.Comment,     cur.Comment + 60};
        const char* f = spans[c.box];
        const int n = static_cast<int>(c.stored.size());
        EXPECT_EQ(Bytes(f, n), c.stored) << c.box << " " << c.text.toStdString();
        EXPECT_EQ(Bytes(f + n, c.zeros), QByteArray(c.zeros, '\0')) << c.text.toStdString();
        // When text and zeros fill all 60 bytes, the next byte lies outside the span and says
        // nothing about this store.
        if (n + c.zeros < 60) {
            EXPECT_EQ(f[n + c.zeros], 'x') << c.text.toStdString();
        }
        // The next load shows the text without its trailing blanks.
        EXPECT_EQ(LoadHeader(*ws).Texts[c.box], QString::fromUtf8(c.stored).trimmed());
    }
}

TEST_F(HeaderRulesTest, NumberPartWordsAndUnusedBytesAreNeverWritten) {
    model::TraceRecord& cur = ws->CurWaveRec();
    // The whole record is copied as raw bytes before the load, so a stray write into any field is
    // found, not only into those named here.
    const QByteArray before = Bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
    HeaderSetup s = LoadHeader(*ws);
    std::array<QString, kHeaderTexts> texts;
    texts.fill(QString(42, QLatin1Char('z')));
    // These three fill their 60 bytes without a closing zero, the case in which a zero written
    // after the text would land in the unused bytes 60 to 63.
    texts[5] = texts[6] = texts[7] = QString(60, QLatin1Char('n'));
    StoreHeader(*ws, s, 3, texts);
    StoreTitle(*ws, QString(32, QLatin1Char('t')));
    EXPECT_EQ(Bytes(cur.DataFlag, 4), QByteArray("OT\0\0", 4));
    for (const char* f : {cur.CableID, cur.FiberID, cur.CableCode}) EXPECT_EQ(Bytes(f + 60, 4), QByteArray(4, 'x'));
    // 32 characters and one zero take bytes 0 to 32 of the title, so bytes 33 to 39 must still be
    // filler.
    EXPECT_EQ(Bytes(cur.Title + 33, 7), QByteArray(7, 'x'));
    // Nothing outside the header's spans changed.
    const QByteArray after = Bytes(reinterpret_cast<const char*>(&cur), sizeof cur);
    EXPECT_EQ(after.left(52), before.left(52));
    EXPECT_EQ(after.mid(716), before.mid(716));
}

TEST_F(HeaderRulesTest, OkWithoutAChangeWritesNothingEvenInTheFiberEndView) {
    ws->SelState.DispMode[1] = model::ViewFiberEnd;
    // Trace 2 gets a text of its own, which a copy from the current trace would replace. It must
    // survive because a store without a change returns before copying.
    model::StrToByte(QStringLiteral("other"), ws->WaveRec(2).Operator);
    const HeaderSetup s = LoadHeader(*ws);
    EXPECT_FALSE(StoreHeader(*ws, s, s.FlagIndex, s.Texts));
    EXPECT_EQ(model::ByteToStr(ws->WaveRec(2).Operator), QStringLiteral("other"));
    EXPECT_EQ(Bytes(ws->CurWaveRec().Operator + 1, 59), QByteArray(59, 'x'));
}

TEST_F(HeaderRulesTest, FiberEndViewCopiesTheWholeHeaderToTheFourTraces) {
    ws->SelState.DispMode[1] = model::ViewFiberEnd;
    // All five traces start with a customer and a flag unlike the current trace's. Only the
    // operator is edited below, so finding "shared" and "BC" in traces 0 to 3 proves that the
    // entire header is copied, and trace 4 shows where the copying stops.
    for (int k = 0; k < 5; ++k) {
        model::StrToByte(QStringLiteral("own %1").arg(k), ws->WaveRec(k).Customer);
        std::memcpy(ws->WaveRec(k).DataFlag, "RC", 2);
    }
    model::StrToByte(QStringLiteral("shared"), ws->CurWaveRec().Customer);
    const HeaderSetup s = LoadHeader(*ws);
    auto texts = s.Texts;
    texts[0] = QStringLiteral("Op");
    ASSERT_TRUE(StoreHeader(*ws, s, s.FlagIndex, texts));
    for (int k = 0; k < 4; ++k) {
        const model::TraceRecord& r = ws->WaveRec(k);
        EXPECT_EQ(model::ByteToStr(r.Operator, 60), QStringLiteral("Op")) << k;
        EXPECT_EQ(model::ByteToStr(r.Customer, 60), QStringLiteral("shared")) << k;
        EXPECT_EQ(Bytes(r.DataFlag, 2), QByteArray("BC")) << k;
    }
    EXPECT_EQ(model::ByteToStr(ws->WaveRec(4).Customer), QStringLiteral("own 4"));

    // Outside the fibre-end view only the current trace.
    ws->SelState.DispMode[1] = model::ViewOtdr;
    texts[0] = QStringLiteral("Op2");
    ASSERT_TRUE(StoreHeader(*ws, LoadHeader(*ws), 0, texts));
    EXPECT_EQ(model::ByteToStr(ws->WaveRec(0).Operator, 60), QStringLiteral("Op"));
}

// A flag outside the list: shown as index 0 and corrected only by OK, then
// to "CC" alone when nothing else changed.
TEST_F(HeaderRulesTest, InvalidDataFlag) {
    struct Case {
        QByteArray stored;
        QString message;
    } cases[] = {
        {QByteArray("XY\0\0", 4), QStringLiteral("Error: Invalid Value.\rGeneral.Gdatflg...XY")},
        {QByteArray(4, '\0'), QStringLiteral("Error: Invalid Value.\rGeneral.Gdatflg...")},
    };
    for (const Case& c : cases) {
        model::TraceRecord& cur = ws->CurWaveRec();
        std::memcpy(cur.DataFlag, c.stored.constData(), 4);
        // Loading cuts this text at the tab and shows "keep". Storing the shown text would lose
        // the rest, so correcting the flag must not write texts that were left unchanged.
        model::StrToByte(QStringLiteral("keep\tthis"), cur.Operator);
        const HeaderSetup s = LoadHeader(*ws);
        EXPECT_TRUE(s.FlagInvalid);
        EXPECT_EQ(s.FlagIndex, 0);
        EXPECT_EQ(InvalidDataFlagMessage(s.StoredFlag), c.message);
        EXPECT_EQ(Bytes(cur.DataFlag, 4), c.stored) << "loading corrects nothing";
        // Index and texts are exactly as loaded, yet the store reports a change, because the
        // stored flag is not in the list and index 0 stands for "CC".
        ASSERT_TRUE(StoreHeader(*ws, s, 0, s.Texts));
        EXPECT_EQ(Bytes(cur.DataFlag, 4), QByteArray("CC") + c.stored.mid(2));
        EXPECT_EQ(model::ByteToStr(cur.Operator), QStringLiteral("keep\tthis")) << "only the flag is corrected";
    }
}

TEST_F(HeaderRulesTest, KindSevenKeepsOwnerAndCustomer) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.FileKind = 7;
    model::StrToByte(QStringLiteral("The owner"), cur.Owner);
    model::StrToByte(QStringLiteral("The customer"), cur.Customer);
    const HeaderSetup s = LoadHeader(*ws);
    EXPECT_FALSE(s.OwnerCustomerInUse);
    EXPECT_TRUE(s.Texts[kHeaderOwner].isEmpty());
    EXPECT_TRUE(s.Texts[kHeaderCustomer].isEmpty());
    // Owner and customer are loaded as empty for this kind. The edited operator forces a real
    // store, which would erase both names if the empty texts were written too.
    auto texts = s.Texts;
    texts[0] = QStringLiteral("changed");
    ASSERT_TRUE(StoreHeader(*ws, s, s.FlagIndex, texts));
    EXPECT_EQ(model::ByteToStr(cur.Owner), QStringLiteral("The owner"));
    EXPECT_EQ(model::ByteToStr(cur.Customer), QStringLiteral("The customer"));
    EXPECT_EQ(model::ByteToStr(cur.Operator, 60), QStringLiteral("changed"));
}

TEST_F(HeaderRulesTest, AControlCharacterCutsTheTextShown) {
    model::TraceRecord& cur = ws->CurWaveRec();
    // The text ends at the first control character and then loses its trailing blanks, so both the
    // tab and the two blanks before it go. A text that starts with a control character shows as
    // empty.
    model::StrToByte(QStringLiteral("Tokyo  \tEast"), cur.OrgLocation);
    model::StrToByte(QStringLiteral("line 1\nline 2"), cur.Comment, 60);
    model::StrToByte(QStringLiteral("\x1f"), cur.FiberID, 60);
    const auto t = Texts();
    EXPECT_EQ(t[3], QStringLiteral("Tokyo"));
    EXPECT_EQ(t[8], QStringLiteral("line 1"));
    EXPECT_EQ(t[6], QString());
}

TEST(HeaderBoxLimits, CharactersAndBytes) {
    const QString jp11 = QString::fromUtf8("日本語のタイトルです。");  // 11 characters, 33 bytes
    struct Case {
        QString text;
        int chars, bytes;
        // The text in the box before the edit. It matters only when the new text is over a limit:
        // 50 characters after 51 pass although the limit is 42, 52 after 51 do not.
        QString before;
        bool fits;
    } cases[] = {
        {QString(42, QLatin1Char('a')), 42, 60, {}, true},
        {QString(43, QLatin1Char('a')), 42, 60, {}, false},
        {QString(20, QChar(0x65E5)), 42, 60, {}, true},   // 60 bytes
        {QString(21, QChar(0x65E5)), 42, 60, {}, false},  // 63 bytes
        {jp11, 32, 33, {}, true},
        {jp11 + QLatin1Char('a'), 32, 33, jp11, false},
        // A longer text put in by code may be shortened, not grown.
        {QString(50, QLatin1Char('a')), 42, 60, QString(51, QLatin1Char('a')), true},
        {QString(52, QLatin1Char('a')), 42, 60, QString(51, QLatin1Char('a')), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFitsBox(c.text, c.chars, c.bytes, c.before), c.fits) << c.text.toStdString();
}

// A title may use 33 of its 40 bytes: 32 letters and a zero, or 11 three-byte characters with no
// zero at all. In that second case byte 33 is still 'x', so the load has to stop by length to
// return the right title.
TEST_F(HeaderRulesTest, TitleBytes) {
    const QString jp11 = QString::fromUtf8("日本語のタイトルです。");
    struct Case {
        QString title;
        QByteArray stored;
        int zeros;
    } cases[] = {
        {QString(32, QLatin1Char('T')), QByteArray(32, 'T'), 1},
        {QStringLiteral("A&B   "), QByteArray("A&B"), 1},  // trailing blanks dropped
        {QString(), QByteArray(), 1},
        {jp11, jp11.toUtf8(), 0},
        {jp11 + QString::fromUtf8("長"), jp11.toUtf8(), 0},  // the 12th character does not fit whole
    };
    for (const Case& c : cases) {
        SetUp();
        // In this view the store copies to the four traces, so one case checks the current record
        // and traces 0 and 3 together.
        ws->SelState.DispMode[1] = model::ViewFiberEnd;
        StoreTitle(*ws, c.title);
        for (const model::TraceRecord* r : {&ws->CurWaveRec(), &ws->WaveRec(0), &ws->WaveRec(3)}) {
            const int n = static_cast<int>(c.stored.size());
            EXPECT_EQ(Bytes(r->Title, n), c.stored) << c.title.toStdString();
            EXPECT_EQ(Bytes(r->Title + n, c.zeros), QByteArray(c.zeros, '\0'));
            EXPECT_EQ(Bytes(r->Title + n + c.zeros, 40 - n - c.zeros), QByteArray(40 - n - c.zeros, 'x'))
                << "the rest of the old title stays";
            EXPECT_EQ(LoadTitle(*r), QString::fromUtf8(c.stored));
        }
    }
}

}  // namespace
