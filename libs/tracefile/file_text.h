// Text of trace files: valid UTF-8 is taken as it is, anything else is read
// as Windows-1252 (the code page of most instruments' PC software).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tracefile::detail {

// The bytes up to their first NUL as text.
QString DecodeFileText(std::string_view bytes);

// Into a record field (UTF-8, cut at a character boundary).
void StoreText(std::string_view fileBytes, char* field, int fieldLen);
template <std::size_t N>
void StoreText(std::string_view fileBytes, char (&field)[N]) {
    StoreText(fileBytes, field, static_cast<int>(N));
}

// A record field's text as UTF-8 bytes for a file.
std::string FieldText(const char* field, int fieldLen);
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return FieldText(field, static_cast<int>(N));
}

}  // namespace tracefile::detail
