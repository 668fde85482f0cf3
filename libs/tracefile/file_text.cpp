#include "libs/tracefile/file_text.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>

#include "model/text_fields.h"

namespace tracefile::detail {

QString DecodeFileText(std::string_view bytes) {
    // The same rule as a record field: up to the first NUL, UTF-8 when valid,
    // else Windows-1252.
    return model::ByteToStr(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
}

void StoreText(std::string_view fileBytes, char* field, int fieldLen) {
    model::StrToByte(DecodeFileText(fileBytes), field, fieldLen);
}

std::string FieldText(const char* field, int fieldLen) {
    const QByteArray b = model::ByteToStr(field, fieldLen).toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace tracefile::detail
