// Text boxes over a record's fixed byte field: besides the characters a box
// takes, typed text may not need more bytes than the field holds, so that
// storing it never cuts a character.
#pragma once

class QLineEdit;

namespace dialogs {

// Limits the box to maxChars characters and maxBytes bytes of UTF-8. A
// longer text put in by code stays whole; it may be shortened but not grown.
void LimitFieldBox(QLineEdit* box, int maxChars, int maxBytes);

}  // namespace dialogs
