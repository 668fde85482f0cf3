// The menu table: every caption it takes from the string table is there in
// both languages, and a separator has neither caption nor routine.
#include <gtest/gtest.h>

#include "mainwindow/core/menu_table.h"
#include "platform/strings.h"

namespace {

using mainwindow::kMenuTable;

TEST(MenuTable, CaptionsAndRoutinesAreWhole) {
    for (const mainwindow::MenuItemRow& row : kMenuTable) {
        SCOPED_TRACE(testing::Message() << "array " << static_cast<int>(row.Array) << " item " << row.Index);
        if (row.StringNo != 0) {
            EXPECT_TRUE(platform::HasResString(row.StringNo));
        }
        if (row.Design == "-") {
            EXPECT_TRUE(row.Routine.empty());
            EXPECT_EQ(row.StringNo, 0);
        }
    }
}

}  // namespace
