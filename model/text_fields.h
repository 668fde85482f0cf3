// Text in the records' fixed byte fields, path pieces, and the checks of
// typed numbers that the dialogs share.
//
// Byte fields hold UTF-8. Text is cut only at a character boundary: a
// character that does not fit whole is left out. Reading falls back to
// Windows-1252 for bytes that are not valid UTF-8 (fields read from old
// files).
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>

namespace model {

// Writes the text without its trailing blanks into the field; when it takes
// fewer bytes than the field, a 0 follows it. Bytes after that stay as they were.
void StrToByte(const QString& text, char* field, int fieldLen);
template <std::size_t N>
void StrToByte(const QString& text, char (&field)[N]) {
    StrToByte(text, field, static_cast<int>(N));
}
// The same into one row of a table of fields, except that a text longer than
// the row is cut to one byte less so that a 0 always follows it. A text of
// exactly the row's length is written without a 0.
void StrToByte2(const QString& text, char* row, int rowLen);

// The field's text up to its first 0 (the whole field when it has none).
QString ByteToStr(const char* field, int fieldLen);
template <std::size_t N>
QString ByteToStr(const char (&field)[N]) {
    return ByteToStr(field, static_cast<int>(N));
}
QString ByteToStr2(const char* row, int rowLen);

// The text up to (not including) its first NUL character.
QString CutNull(const QString& text);
// The part after the last "/", cut at its first NUL character.
QString GetFileName(const QString& path);
// The path up to and including its last "/"; empty when it has none.
QString GetDirName(const QString& path);
// The name up to and including its first "." followed by the extension;
// name + "." + ext when it has no "."; "*." + ext for an empty name.
QString ChangeExt(const QString& name, const QString& ext);
// Every "&" doubled, so that a name shows literally in a caption or menu.
QString DoubleAmpersand(const QString& text);
// The leading number of the text after its first "," has become "."; 0 when
// the text does not start with a number (leading blanks are skipped).
double ValDecimalComma(const QString& text);

// The sound of a refused key. model has no widgets: the window layer
// installs the application's beep. An empty handler makes no sound.
void SetBeepHandler(std::function<void()> handler);
// Sounds the beep through the installed handler.
void Beep();
// Key filter of numeric text boxes. Digits and Backspace (8) always pass;
// mode 1 also passes "," and ".", mode 2 "+" and "-", mode 3 and any other
// non-zero mode all four. A refused key becomes 0 and beeps.
void NumKeyCheck(int mode, int& key);

// A currency amount: the value x 10,000.
struct Currency {
    std::int64_t Scaled = 0;
    bool operator==(const Currency&) const = default;
};

// Where CheckInputNumber stores the value; the alternative chooses the type
// (Integer, Long, Single, Double, Currency). std::monostate stands for any
// other type, which accepts nothing.
using NumberTarget = std::variant<std::monostate, std::int16_t*, std::int32_t*, float*, double*, Currency*>;

inline constexpr int kInputNotANumber = -2;
inline constexpr int kInputOutOfRange = -1;
inline constexpr int kInputStored = 0;

// Checks a typed number against the target's type and stores it: 0 stored;
// -1 outside the type's range (target unchanged); -2 not a number, also the
// beginnings "", "-", "." and "-." (target unchanged). Integer types round to
// the nearest, halves to even; Currency to 4 decimals, halves to even.
int CheckInputNumber(const QString& text, NumberTarget target);

// Fixed-length text fields end in NUL bytes: the text up to its first
// control character (code 0 to 31), with the trailing blanks removed.
QString CutAtControlChar(const QString& text);

}  // namespace model
