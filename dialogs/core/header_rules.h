// The rules of the header and title dialogs without their widgets: the
// texts shown from the record's fixed fields, the data flag codes, the
// length limits of the boxes, and OK writing the texts back.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"

namespace dialogs {

// The header's ten texts: operator, owner, customer, originating and
// terminating location, cable ID, fibre ID, cable code, comment lines 1, 2.
inline constexpr int kHeaderTexts = 10;
inline constexpr int kHeaderOwner = 1;
inline constexpr int kHeaderCustomer = 2;
inline constexpr int kHeaderCommentLine1 = 8;
// Each text uses the first 60 bytes of its field; a box takes at most 42
// characters and no more bytes than that span.
inline constexpr int kHeaderSpan = 60;
inline constexpr int kHeaderMaxChars = 42;
// The title takes the first 33 bytes of its 40-byte field; its box at most
// 32 characters.
inline constexpr int kTitleSpan = 33;
inline constexpr int kTitleMaxChars = 32;

// The two-letter codes of the data flag list, in list order.
inline constexpr std::array<const char*, 4> kDataFlagCodes = {"CC", "BC", "RC", "OT"};
// The list index of a stored flag (its first two bytes); -1 for any other.
int DataFlagIndex(const char* dataFlag);
// The stored flag as text (its first two bytes up to a zero byte).
QString StoredDataFlag(const model::TraceRecord& rec);
// The message for a flag outside the list.
QString InvalidDataFlagMessage(const QString& storedFlag);

// Whether a box may hold the text: at most maxChars characters and maxBytes
// bytes. A text that is already longer (read from a file) may still be
// shortened: an edit is refused only when it exceeds a limit and grows the
// count that exceeds it beyond `before`.
bool TextFitsBox(const QString& text, int maxChars, int maxBytes, const QString& before = QString());

struct HeaderSetup {
    int FlagIndex = 0;         // the list index selected
    bool FlagInvalid = false;  // the stored flag is none of the four codes
    QString StoredFlag;
    bool OwnerCustomerInUse = true;           // false for file kind 7: boxes empty and disabled
    std::array<QString, kHeaderTexts> Texts;  // as the boxes show them at load
};
// The header of the current trace as the dialog loads it: each text cut
// before its first control character and right-trimmed.
HeaderSetup LoadHeader(const model::Workspace& ws);

// OK. Nothing is written when no text and not the flag changed; a flag that
// was invalid at load is then corrected to "CC" alone. Otherwise the flag
// and every text in use are written to the current trace and, in the
// fibre-end view, to the four traces of the set. Each text gets a zero
// character before it is written, so that trailing blanks survive: up to
// 58 bytes are followed by two zero bytes, 59 by one, 60 by none; a comment
// line keeps 59 bytes and a zero. The bytes after the 60th of the 64-byte
// fields (the number-part words) are never written. Returns whether anything
// was written.
bool StoreHeader(model::Workspace& ws, const HeaderSetup& setup, int flagIndex,
                 const std::array<QString, kHeaderTexts>& texts);

// The title as the title dialog shows it: its first 33 bytes up to a zero
// byte, right-trimmed.
QString LoadTitle(const model::TraceRecord& rec);
// OK of the title dialog: the title without trailing blanks into the first
// 33 bytes of the current trace (and of the four traces of the set in the
// fibre-end view), a zero byte after it when it is shorter.
void StoreTitle(model::Workspace& ws, const QString& title);

}  // namespace dialogs
