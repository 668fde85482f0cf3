// A workbook package's zip written in memory: each part deflated through
// zlib at its fastest level (stored as it is for a picture format that is
// compressed already), every entry with a fixed time, so that equal
// workbooks give equal files.
#pragma once

#include <QByteArray>
#include <map>
#include <string>
#include <vector>

namespace workbook::detail {

// The zip of the parts in the given order. Throws Error when it cannot be
// made (a package too large for a zip without its 64-bit extension).
QByteArray ZipParts(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts);

}  // namespace workbook::detail
