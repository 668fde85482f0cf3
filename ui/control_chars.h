// Fixed-length text fields end in NUL bytes; this cuts such a text down to
// what was written into it.
#pragma once

#include <QString>

namespace ui {

// The text up to its first control character (code 0 to 31), with the
// trailing blanks removed.
inline QString CutAtControlChar(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end].unicode() >= 32) ++end;
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end);
}

}  // namespace ui
