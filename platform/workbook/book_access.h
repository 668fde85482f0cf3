// What the workbook's builder reaches inside the object model's handles: the
// book, sheet and cell area a Workbook, Worksheet or Range stands for.
#pragma once

#include <memory>

#include "platform/workbook/book.h"
#include "platform/workbook/workbook.h"

namespace workbook::detail {

struct Access {
    static std::shared_ptr<Book> BookOf(const Workbook& w) { return w.book_; }
    static std::shared_ptr<Book> BookOf(const Worksheet& w) { return w.book_; }
    static int SheetOf(const Worksheet& w) { return w.sheet_; }
    static std::shared_ptr<Book> BookOf(const Range& r) { return r.book_; }
    static int SheetOf(const Range& r) { return r.sheet_; }
    static Rect RectOf(const Range& r) { return {r.r1_, r.c1_, r.r2_, r.c2_}; }
};

}  // namespace workbook::detail
