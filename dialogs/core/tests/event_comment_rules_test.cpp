// The event comments' rules: the buffer's fixed texts, Prior and Next over
// the table's rows (also a table sorted otherwise than by index), and OK
// writing the comments and their marks within the field's bytes.
#include <gtest/gtest.h>

#include "dialogs/core/event_comment_rules.h"
#include "model/text_fields.h"
#include "view/core/event_order.h"

namespace {

using namespace dialogs;

// A table showing the events in `order` (event indexes, row by row).
view::EventOrderState Table(std::initializer_list<int> order) {
    view::EventOrderState ev;
    int row = 0;
    for (int e : order) {
        ev.EventDispOrder[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(e);
        ev.EventDispNo[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(row + 1);
        ++row;
    }
    ev.EventDispRange[1] = static_cast<std::int16_t>(row);
    return ev;
}

TEST(EventCommentRules, PriorAndNextFollowTheTableRows) {
    // Sorted by splice loss: rows show events 3, 1, 4, 2 (1-based).
    const view::EventOrderState ev = Table({2, 0, 3, 1});
    std::int16_t e = 3;
    EXPECT_FALSE(UpdatePriorNext(ev, e).Prior);
    EXPECT_TRUE(UpdatePriorNext(ev, e).Next);
    std::vector<int> seen{e};
    for (int i = 0; i < 3; ++i) seen.push_back(e = StepCommentEvent(ev, e, 1));
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4, 2}));
    EXPECT_TRUE(UpdatePriorNext(ev, e).Prior);
    EXPECT_FALSE(UpdatePriorNext(ev, e).Next);
    EXPECT_EQ(StepCommentEvent(ev, e, -1), 4);
    const PriorNext middle = UpdatePriorNext(ev, 1);
    EXPECT_TRUE(middle.Prior && middle.Next);

    const PriorNext single = UpdatePriorNext(Table({0}), 1);
    EXPECT_FALSE(single.Prior || single.Next);
}

TEST(EventCommentRules, BufferKeepsSixtyCharactersAndOkDropsTrailingBlanks) {
    model::TraceRecord r{};
    r.EventCount = 3;
    r.CurEvent = 2;
    model::StrToByte(QStringLiteral("kept"), r.Events[0].Comment);
    CommentBuffer b = LoadComments(r);
    EXPECT_EQ(b.CurCommentEvent, 2);
    EXPECT_EQ(b.CommentBuf[0].size(), kEventCommentChars);
    EXPECT_EQ(ShownComment(b.CommentBuf[0]), QStringLiteral("kept"));

    const QString sixty = QStringLiteral("0123456789").repeated(6);
    b.CommentBuf[1] = FitComment(sixty + QStringLiteral("X"));
    b.CommentBuf[2] = FitComment(QStringLiteral("blanks   "));
    r.Events[0].CommentFlag = 1;
    b.CommentBuf[0] = FitComment(QString());
    StoreComments(r, b);
    EXPECT_EQ(model::ByteToStr(r.Events[1].Comment), sixty);
    EXPECT_EQ(r.Events[1].Comment[60], '\0');
    EXPECT_EQ(QByteArray(r.Events[2].Comment, 7), QByteArray("blanks\0", 7));
    EXPECT_EQ(r.Events[0].CommentFlag, 0);
    EXPECT_EQ(r.Events[1].CommentFlag, 1);
    EXPECT_EQ(r.Events[2].CommentFlag, 1);
}

TEST(EventCommentRules, JapaneseCommentStaysWithinTheFieldAndWholeCharacters) {
    model::TraceRecord r{};
    r.EventCount = 1;
    CommentBuffer b;
    // 30 three-byte characters: 90 bytes, of which 20 whole characters fit.
    b.CommentBuf[0] = FitComment(QString(30, QChar(0x6E2C)));
    StoreComments(r, b);
    const QByteArray stored(r.Events[0].Comment, 62);
    EXPECT_EQ(model::ByteToStr(r.Events[0].Comment), QString(20, QChar(0x6E2C)));
    EXPECT_EQ(stored.at(60), '\0');
}

}  // namespace
