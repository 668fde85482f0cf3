// A workbook package's zip written in memory through libzip: each part
// deflated at zlib's fastest level (stored as it is for a picture format that
// is compressed already), every entry with a fixed time and its name marked
// as UTF-8, so that equal workbooks give equal files.
#pragma once

#include <QByteArray>
#include <map>
#include <string>
#include <vector>

namespace workbook::detail {

// The zip of the parts in the given order. Throws Error when it cannot be
// made.
QByteArray ZipParts(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts);

}  // namespace workbook::detail
