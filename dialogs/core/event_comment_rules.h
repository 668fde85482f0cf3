// The rules of the "Event Comments" dialog without its window: the comment
// buffer the dialog edits, stepping through the events in the event table's
// order with the Prior and Next states, and OK writing every comment back.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/trace_record.h"

namespace view {
struct EventOrderState;
}

namespace dialogs {

// A comment box takes 60 characters, and no more bytes than the record's
// 62-byte comment field holds.
inline constexpr int kEventCommentChars = 60;
inline constexpr int kEventCommentBytes = 62;

// The text fitted to the buffer's fixed length: padded with blanks or cut
// to 60 characters.
QString FitComment(const QString& text);
// A buffer entry as the box shows it: without its trailing blanks.
QString ShownComment(const QString& entry);

struct CommentBuffer {
    // One fixed text per event index.
    std::array<QString, model::kMaxEvents> CommentBuf;
    // The 1-based event whose comment the box shows.
    std::int16_t CurCommentEvent = 0;
};
// The comments of the record's events, starting at the selected event.
CommentBuffer LoadComments(const model::TraceRecord& rec);

// Enabled states of Prior and Next for the event shown.
struct PriorNext {
    bool Prior = false;
    bool Next = false;
};
PriorNext UpdatePriorNext(const view::EventOrderState& ev, std::int16_t curCommentEvent);

// The 1-based event of the next (step 1) or previous (step -1) table row;
// the event itself when there is no such row.
std::int16_t StepCommentEvent(const view::EventOrderState& ev, std::int16_t curCommentEvent, int step);

// OK: every event's comment from the buffer (trailing blanks dropped, cut at
// a character boundary within the field) with its comment mark set when the
// comment is not empty.
void StoreComments(model::TraceRecord& rec, const CommentBuffer& buf);

}  // namespace dialogs
