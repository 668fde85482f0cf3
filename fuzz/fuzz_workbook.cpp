// Fuzz target of workbook packages: any bytes are read as a workbook or
// refused with a workbook error; what is read saves, and what is saved reads
// again with the same sheets.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/workbook/book.h"
#include "platform/workbook/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using workbook::detail::Book;
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Book book;
    try {
        workbook::detail::LoadPackage(book, file);
    } catch (const workbook::Error&) {
        return 0;
    }
    const QByteArray saved = workbook::detail::SavePackage(book, (size & 1) != 0);
    Book again;
    try {
        workbook::detail::LoadPackage(again, saved);
    } catch (const workbook::Error& e) {
        std::fprintf(stderr, "the saved workbook does not read again: %s\n", e.what());
        __builtin_trap();
    }
    if (again.sheets.size() != book.sheets.size()) __builtin_trap();
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (again.sheets[i]->name != book.sheets[i]->name) __builtin_trap();
    return 0;
}
