// The pages of the block information window without its widgets: which
// rows a page shows, their captions and values from the current trace.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"

namespace dialogs {

inline constexpr int kBlockRows = 12;
enum BlockPageKind { PageGeneral = 1, PageSupplier = 2, PageFixed1 = 3, PageFixed2 = 4 };

struct BlockRow {
    bool Shown = false;
    bool Heading = false;  // the caption alone, without colon and value
    QString Caption;
    QString Value;
};

struct BlockPage {
    std::array<BlockRow, kBlockRows> Rows;
    bool Info12Shown = false;  // the second comment line under row 11
    QString Info12;
};

// What the pages read beside the workspace: the date format in force.
struct BlockInfoContext {
    int DateFormat = 0;
};

// Page 1 to 4; any other page gives no rows (valid = false).
BlockPage ShowBlockPage(const model::Workspace& ws, const BlockInfoContext& ctx, int page, bool* valid = nullptr);

// The date of the record's date words by the date format: English names the
// month (month x 30 days after 30 December 1899), other languages number it;
// empty for a format other than 0 to 2.
QString BlockDateText(int dateFormat, int langOffset, const std::int16_t dateTime[6]);

// The list of rows 6 to 8 of the Fixed 1/2 page: at most seven entries
// joined by ", ", and ", ..." after the seventh.
QString PulseWidthList(const model::Workspace& ws, int which);

}  // namespace dialogs
