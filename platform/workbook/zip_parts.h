// A workbook package's zip written in memory through libzip: each part
// deflated at zlib's fastest level on a stream kept per thread, or taken as
// that thread last deflated it when written again with the same bytes
// (stored as it is for a picture format that is compressed already), every
// entry with a fixed time and its name marked as UTF-8, so that equal
// workbooks give equal files whatever was written before. A part still as
// it was read from a package (a template's parts in every report workbook)
// is copied from that package's entry as it is stored, not deflated again.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace workbook::detail {

// The package a workbook was read from: its bytes, and by part name the
// index of the entry that holds the part and the part's bytes as read.
struct StoredParts {
    struct Entry {
        std::uint64_t Index = 0;
        QByteArray Bytes;
    };
    QByteArray Package;
    std::map<std::string, Entry> Entries;

    // The entry of a part whose bytes are still those read from it, or null.
    const Entry* Unchanged(const std::string& name, const QByteArray& bytes) const;
};

// The zip of the parts in the given order; a part still as read from
// `stored` (when given) is copied from its entry there. Throws Error when it
// cannot be made.
QByteArray ZipParts(const std::vector<std::string>& order, const std::map<std::string, QByteArray>& parts,
                    const StoredParts* stored = nullptr);

}  // namespace workbook::detail
