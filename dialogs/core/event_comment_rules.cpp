/*
 * Moves event comments between a trace record and an editing buffer of fixed-length texts, and
 * finds the neighbouring event in display order. Loading pads each comment and storing trims it
 * again, so the padding does not reach the record. Stepping only computes an event number; the
 * caller keeps it in the buffer.
 */
#include "dialogs/core/event_comment_rules.h"

#include <algorithm>

#include "model/text_fields.h"
#include "view/core/event_order.h"

namespace dialogs {

namespace {

QString RightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end);
}

// The clamp keeps the loops of LoadComments and StoreComments inside both fixed arrays, even when
// a record carries a negative or too large count.
int EventCountOf(const model::TraceRecord& rec) { return std::clamp<int>(rec.EventCount, 0, model::kMaxEvents); }

}  // namespace

QString FitComment(const QString& text) {
    return text.left(kEventCommentChars).leftJustified(kEventCommentChars, QLatin1Char(' '));
}

QString ShownComment(const QString& entry) { return RightTrimmed(entry); }

CommentBuffer LoadComments(const model::TraceRecord& rec) {
    CommentBuffer b;
    b.CurCommentEvent = rec.CurEvent;
    for (int i = 0; i < EventCountOf(rec); ++i)
        b.CommentBuf[static_cast<std::size_t>(i)] = FitComment(model::ByteToStr(rec.Events[i].Comment));
    return b;
}

PriorNext UpdatePriorNext(const view::EventOrderState& ev, std::int16_t curCommentEvent) {
    const int n = ev.EventDispRange[1];
    const int i = curCommentEvent - 1;
    const int k =
        i >= 0 && i < static_cast<int>(ev.EventDispNo.size()) ? ev.EventDispNo[static_cast<std::size_t>(i)] : 0;
    // A single shown event has to be tested first: it is also number 1, and the next test would
    // enable Next for it.
    if (n == 1) return {false, false};
    if (k == 1) return {false, true};
    if (k == n) return {true, false};
    return {true, true};
}

std::int16_t StepCommentEvent(const view::EventOrderState& ev, std::int16_t curCommentEvent, int step) {
    const int i = curCommentEvent - 1;
    if (i < 0 || i >= static_cast<int>(ev.EventDispNo.size())) return curCommentEvent;
    // The shown number k is the 1-based table row; row k - 1 + step holds the event wanted.
    const int row = ev.EventDispNo[static_cast<std::size_t>(i)] - 1 + step;
    if (row < 0 || row >= ev.EventDispRange[1]) return curCommentEvent;
    // EventDispOrder holds 0-based event indices, hence the + 1. If event 3 is shown as number 2,
    // step 1 reads row 2; an entry of 4 there gives event 5.
    return static_cast<std::int16_t>(ev.EventDispOrder[static_cast<std::size_t>(row)] + 1);
}

void StoreComments(model::TraceRecord& rec, const CommentBuffer& buf) {
    for (int i = 0; i < EventCountOf(rec); ++i) {
        const QString text = RightTrimmed(buf.CommentBuf[static_cast<std::size_t>(i)]);
        model::EventEntry& e = rec.Events[i];
        model::StrToByte(text, e.Comment);
        // The mark follows the trimmed text, so an entry of blanks only clears it.
        e.CommentFlag = text.isEmpty() ? 0 : 1;
    }
}

}  // namespace dialogs
