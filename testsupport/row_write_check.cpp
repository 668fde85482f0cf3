// Built into every test program: a clear of a trace slot's point rows that
// meets values written in place without model::RowWritten fails the running
// test, as those values would stay past the end of a shorter trace.
#include <gtest/gtest.h>

#include "model/point_rows.h"

extern "C" void QlUnmarkedRowWrite(const void* at, std::size_t bytes) {
    ADD_FAILURE() << "point rows written in place without model::RowWritten: a clear leaves " << bytes << " bytes from "
                  << at << " as they were";
}
