/*
 * Lists the sheets a report template has to contain and the cell names expected on the report
 * sheets. The tables are fixed at build time and handed out as spans, without copying.
 * TemplateCheck walks them in the order given and stops at the first sheet or name it cannot find,
 * while the sheet writers address the same cells by name. A name therefore has to agree in three
 * places: here, in the writer and in the template.
 */
#include "excel/core/template_names.h"

#include <array>

namespace excel {

namespace {

// "RP01.FIBERNAME" is filled by the Both Ends Measurement writer, so the
// check asks for it too (after the names of the sheet's own table).
constexpr std::array<const char*, 26> kBothEnds{"RP01.OUTPUTDATE",
                                                "RP01.FIBERNO",
                                                "RP01.CABLE",
                                                "RP01.WL",
                                                "RP01.FILENAME.A_B",
                                                "RP01.SITE.A_B",
                                                "RP01.A.EVTPOS.UNIT",
                                                "RP01.A.FIBERLOSS.UNIT",
                                                "RP01.A.RETURNLOSS.ITEM",
                                                "RP01.A.TABULATE.ORIGIN",
                                                "RP01.A.CAVG.SPLICE",
                                                "RP01.A.CAVG.LOSS",
                                                "RP01.A.TOTALLOSS",
                                                "RP01.A.TRL",
                                                "RP01.FILENAME.B_A",
                                                "RP01.SITE.B_A",
                                                "RP01.B.EVTPOS.UNIT",
                                                "RP01.B.FIBERLOSS.UNIT",
                                                "RP01.B.RETURNLOSS.ITEM",
                                                "RP01.B.TABULATE.ORIGIN",
                                                "RP01.B.CAVG.SPLICE",
                                                "RP01.B.CAVG.LOSS",
                                                "RP01.B.TOTALLOSS",
                                                "RP01.B.TRL",
                                                "RP01.AB.CAVG.SPLICE",
                                                "RP01.FIBERNAME"};
// The array size is written out by hand. With more entries than the size the code does not
// compile; with fewer it does, and the remaining elements are null pointers that the check would
// then take as names. Change the number together with the list.
constexpr std::array<const char*, 5> kTraceSummary{"RP02.OUTPUTDATE", "RP02.CABLE", "RP02.RANGE.UNIT",
                                                   "RP02.FIBERLEN.UNIT", "RP02.TABULATE.ORIGIN"};
// This sheet has two table origins, told apart by the 1 and 2 after the prefix, and the template
// must define both. The order of the names has no effect on the result, only on which missing name
// ends the check first.
constexpr std::array<const char*, 10> kFiberAcceptance{
    "RP03.OUTPUTDATE",       "RP03.WL",           "RP03.CABLE",
    "RP03.SITE.A",           "RP03.SITE.B",       "RP03.FIBERNAME",
    "RP03.AVGLEN.UNIT",      "RP03.AVGLOSS.UNIT", "RP03.1.TABULATE.ORIGIN",
    "RP03.2.TABULATE.ORIGIN"};
// SpliceSummarySheet puts these names together at run time from the prefix "RP04." and a suffix,
// so a search for a full name such as RP04.WL does not lead to the code that fills the cell.
// Search for the suffix instead.
constexpr std::array<const char*, 10> kBothSpliceSummary{"RP04.OUTPUTDATE",
                                                         "RP04.WL",
                                                         "RP04.CABLE",
                                                         "RP04.SITE.A_B",
                                                         "RP04.FIBERNAME",
                                                         "RP04.VERT.TABULATE.ORIGIN",
                                                         "RP04.HORI.TABULATE.ORIGIN",
                                                         "RP04.ACC.RIGHT.ORIGIN",
                                                         "RP04.ACC.BOTTOM.ORIGIN",
                                                         "RP04.ACC.SUM.ORIGIN"};
// The same ten suffixes as in the RP04 list, in the same order. One writer fills both sheets and
// swaps only the prefix, so a cell it starts to use on both needs an entry in each list and a
// defined name on each template sheet.
constexpr std::array<const char*, 10> kSpliceSummary{"RP05.OUTPUTDATE",
                                                     "RP05.WL",
                                                     "RP05.CABLE",
                                                     "RP05.SITE.A_B",
                                                     "RP05.FIBERNAME",
                                                     "RP05.VERT.TABULATE.ORIGIN",
                                                     "RP05.HORI.TABULATE.ORIGIN",
                                                     "RP05.ACC.RIGHT.ORIGIN",
                                                     "RP05.ACC.BOTTOM.ORIGIN",
                                                     "RP05.ACC.SUM.ORIGIN"};
// The strings are looked up exactly as spelled here. Changing one without changing the defined
// name in the template makes CheckTemplateFile return 0 for a template that passed before.
constexpr std::array<const char*, 11> kBothSpliceLoss{"RP06.OUTPUTDATE",
                                                      "RP06.SPLICENO",
                                                      "RP06.WL",
                                                      "RP06.CABLE",
                                                      "RP06.SITE.A",
                                                      "RP06.SITE.B",
                                                      "RP06.SPLICE_AITEA",
                                                      "RP06.SPLICE_SITEB",
                                                      "RP06.A.FIBERNAME",
                                                      "RP06.A.TABULATE.ORIGIN",
                                                      "RP06.A.AVEMINMAX.ORIGIN"};
// Two names for the whole sheet, then 21 for side A and 21 for side B, which makes the 44 of the
// array size. The sides run in parallel, so a cell added for both raises the size by two.
constexpr std::array<const char*, 44> kEventTable{"RP07.OUTPUTDATE",
                                                  "RP07.CABLE",
                                                  "RP07.A.FILENAME",
                                                  "RP07.A.DATE",
                                                  "RP07.A.WL",
                                                  "RP07.A.RANGE",
                                                  "RP07.A.PULSE",
                                                  "RP07.A.SPLICELOSS",
                                                  "RP07.A.RETURNLOSS",
                                                  "RP07.A.FIBEREND",
                                                  "RP07.A.TIME",
                                                  "RP07.A.SS",
                                                  "RP07.A.SE",
                                                  "RP07.A.SR",
                                                  "RP07.A.IOR",
                                                  "RP07.A.AVG",
                                                  "RP07.A.BSL",
                                                  "RP07.A.TOTALLOSS",
                                                  "RP07.A.TR",
                                                  "RP07.A.EVTPOS.UNIT",
                                                  "RP07.A.RETURNLOSS.ITEM",
                                                  "RP07.A.EVTLOSS.UNIT",
                                                  "RP07.A.TABULATE.ORIGIN",
                                                  "RP07.B.FILENAME",
                                                  "RP07.B.DATE",
                                                  "RP07.B.WL",
                                                  "RP07.B.RANGE",
                                                  "RP07.B.PULSE",
                                                  "RP07.B.SPLICELOSS",
                                                  "RP07.B.RETURNLOSS",
                                                  "RP07.B.FIBEREND",
                                                  "RP07.B.TIME",
                                                  "RP07.B.SS",
                                                  "RP07.B.SE",
                                                  "RP07.B.SR",
                                                  "RP07.B.IOR",
                                                  "RP07.B.AVG",
                                                  "RP07.B.BSL",
                                                  "RP07.B.TOTALLOSS",
                                                  "RP07.B.TRL",
                                                  "RP07.B.EVTPOS.UNIT",
                                                  "RP07.B.RETURNLOSS.ITEM",
                                                  "RP07.B.EVTLOSS.UNIT",
                                                  "RP07.B.TABULATE.ORIGIN"};

// Pairs the sheet names with their lists, and the order is the order of checking. The names must
// equal those the writers open: SpliceSummarySheet uses "B-SpliceLossSummary" and
// "SpliceLossSummary" from its own layouts, so renaming a sheet means changing both files and the
// template. The outer braces belong to std::array and the inner ones to the array within it. A new
// entry also needs the 7 raised.
const std::array<TemplateSheetNames, 7> kReportSheets{{
    {"BothEndsMeasurement", kBothEnds},
    {"TraceSummary", kTraceSummary},
    {"FiberAcceptance", kFiberAcceptance},
    {"B-SpliceLossSummary", kBothSpliceSummary},
    {"SpliceLossSummary", kSpliceSummary},
    {"B-SpliceLossReport", kBothSpliceLoss},
    {"EventTable", kEventTable},
}};

// For these sheets the check only selects them by name; no cell names are asked for. A sheet that
// gains required cells would have to move to kReportSheets with a list of its own, which also
// makes it known to the CheckTemplateSheet overload that takes a string.
constexpr std::array<const char*, 4> kPlainSheets{"Template", "FileNameMatchTable", "WaveOnly", "ErrorFileList"};

}  // namespace

// The span points into a constant with static storage, so callers may keep it as long as the
// program runs, but it must not be used by other static objects that are initialised earlier than
// this table.
std::span<const TemplateSheetNames> ReportSheetNames() { return kReportSheets; }

// Also a view of static storage. Its elements are plain C strings, which the check turns into
// QString before selecting the sheet.
std::span<const char* const> PlainTemplateSheets() { return kPlainSheets; }

}  // namespace excel
