// The rows the report state keeps are read back by their number.
#pragma once

#include <cstddef>
#include <vector>

namespace report {

// Row n (1-based) into `out`; false, and `out` as it was, outside 1..count.
template <typename Row>
bool CopyRow(const std::vector<Row>& rows, int n, Row& out) {
    if (n < 1 || n > static_cast<int>(rows.size())) return false;
    out = rows[static_cast<std::size_t>(n - 1)];
    return true;
}

}  // namespace report
