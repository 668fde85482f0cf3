// Every heading of the report templates against the printed report's
// heading of the same column, in both languages: the template's cells of a
// column (its lines top to bottom) read as the printed heading's lines, the
// blanks and line breaks aside. Units the writers fill in are left out.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "excel/core/tests/excel_fixture.h"
#include "mainwindow/core/settings.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/workbook/workbook.h"
#include "report/core/report_state.h"
#include "slots/slot_ops.h"

namespace {

using TemplateHeadingsTest = excel_testing::ExcelTest;

// Both sides of a comparison go through this, so a heading wrapped at another place still matches:
// "Splice\n Loss" and "Splice Loss" both become "SpliceLoss". The text is copied first because
// remove changes the string it is called on.
QString Squeezed(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).remove(blanks);
}

// No separator is put between the lines, and an empty line adds nothing, which is how a unit line
// is dropped below.
QString Joined(std::initializer_list<QString> lines) {
    QString out;
    for (const QString& l : lines) out += l;
    return out;
}

// For each language the test first gathers pairs of a template range and a printed heading, then
// compares them all at the end. The report state is changed while gathering, so a heading must be
// fetched while the settings it belongs to are in force, and its text is kept by value.
TEST_F(TemplateHeadingsTest, EveryHeadingReadsAsThePrintedReportsInBothLanguages) {
    for (const int lang : {platform::kLangEnglish, platform::kLangJapanese}) {
        const bool japanese = lang == platform::kLangJapanese;
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        workbook::Application app;
        const workbook::Workbook book = app.Open(Template(japanese));
        // The texts of a sheet's range, top to bottom and left to right.
        const auto cells = [&](const char* sheet, const QString& range) {
            const workbook::Worksheet s = book.Worksheets(QString::fromLatin1(sheet));
            const workbook::Range r = s.GetRange(range);
            QString out;
            for (int row = r.Row(); row <= r.LastRow(); ++row)
                for (int column = r.Column(); column <= r.LastColumn(); ++column) out += s.Cells(row, column).Text();
            return out;
        };

        model::Workspace ws;
        model::RegisterDisplaySlots(ws);
        // This and the template opened above must follow the same lang, or the headings of one
        // language would be compared with the cells of the other.
        ws.LangOffset = static_cast<std::int16_t>(lang);
        ws.Units.DistUnit = 0;
        model::SetUnitFormat(ws);
        mainwindow::MainSettingsState settings;
        report::ReportState st(ws, settings);

        // The sheet is a bare pointer that the list does not own; it stays valid because only
        // string literals are put there. The range and the printed text are copies, so they
        // outlive the heading arrays, which are local to the blocks below.
        struct Check {
            const char* sheet;
            QString range;
            QString printed;
        };
        std::vector<Check> checks;
        // Return loss (method 0) and reflectance (method 1) headings.
        const auto byMethod = [&](int method, const std::function<void()>& add) {
            ws.WaveRec(0).MeasMethod = static_cast<std::int16_t>(method);
            ws.WaveRec(4).MeasMethod = static_cast<std::int16_t>(method);
            add();
        };

        // Kind 1: the A->B group in C-G, the B->A group in H-L.
        for (const int method : {0, 1}) {
            byMethod(method, [&] {
                report::BothEndsMeasHeadings h;
                st.GetBothEndsMeasHeadings(0, h);
                // The Template sheet has one cell for each method, A1 for method 1 and A2 for
                // method 0. Kind 7 checks the same two cells against its own headings.
                const char* item = method == 1 ? "A1" : "A2";
                // The item cell holds the heading without its unit, so the unit is cut from the
                // printed text; a blank left before it goes when the text is squeezed.
                checks.push_back({"Template", item, Joined({h[6][0], h[6][1]}).remove(QStringLiteral("(dB)"))});
                // The cells of the sheet itself are compared with the method 0 headings only, so
                // method 1 has nothing more to add.
                if (method == 1) return;
                checks.push_back({"BothEndsMeasurement", "B7:B9", Joined({h[1][0], h[1][1]})});
                for (const char* r : {"C8:C9", "H8:H9"}) checks.push_back({"BothEndsMeasurement", r, h[3][0]});
                for (const char* r : {"D8", "I8"}) checks.push_back({"BothEndsMeasurement", r, h[2][0]});
                for (const char* r : {"E8:E9", "J8:J9"})
                    checks.push_back({"BothEndsMeasurement", r, Joined({h[4][0], h[4][1]})});
                for (const char* r : {"F8", "K8"}) checks.push_back({"BothEndsMeasurement", r, h[7][0]});
                // The two groups differ in their last column, h[6] in G and h[5] in L, so these
                // cannot share a loop as the columns before them do.
                checks.push_back({"BothEndsMeasurement", "G8:G9", Joined({h[6][0], h[6][1]})});
                checks.push_back({"BothEndsMeasurement", "L8:L9", Joined({h[5][0], h[5][1]})});
                checks.push_back({"BothEndsMeasurement", "M7:M9", Joined({h[8][0], h[8][1]})});
            });
        }
        report::BothEndsMeasTotalLabels totals;
        st.GetBothEndsMeasTotalLabels(totals);
        for (int i = 0; i < 3; ++i)
            checks.push_back({"BothEndsMeasurement", i == 0 ? "B12" : i == 1 ? "B13" : "B14", totals[i][0]});

        // Kind 2: ten columns of three lines; the distance units are filled in.
        {
            std::array<QString, 31> h;
            st.GetTraceSummaryHeadings(h);
            const char* columns[10] = {"B4:B6", "C4:C6", "D4:D5", "E4:E6", "F4:F6",
                                       "G4:G6", "H4:H6", "I4:I5", "J4:J6", "K4:K6"};
            // Column k takes three lines from h[3k + 1] on, so h[0] is passed over and k = 9 ends
            // at h[30], the last one. For k = 2 the range stops at D5 and h[9] is dropped, leaving
            // h[7] and h[8].
            for (std::size_t k = 0; k < 10; ++k) {
                const bool unitFilled = k == 2 || k == 7;
                checks.push_back({"TraceSummary", columns[k],
                                  Joined({h[3 * k + 1], h[3 * k + 2], unitFilled ? QString() : h[3 * k + 3]})});
            }
        }

        // Kind 3: nine columns of two lines and a unit.
        {
            std::array<QString, 35> h;
            st.GetFiberAcceptanceHeadings(h);
            checks.push_back({"FiberAcceptance", "C6", h[31]});
            checks.push_back({"FiberAcceptance", "I6", h[34]});
            const char* columns[9] = {"C7:C8", "D7:D8", "E7:E8", "F7:F8", "G7", "H7", "I7:I8", "J7:J8", "K7:K8"};
            for (std::size_t c = 0; c < 9; ++c) {
                // These are G7 and H7, one cell each, whose third line is dropped. For c = 4,
                // h[16] and h[17] are both read from G7.
                const bool unitFilled = c == 4 || c == 5;
                checks.push_back({"FiberAcceptance", columns[c],
                                  Joined({h[4 + 3 * c], h[5 + 3 * c], unitFilled ? QString() : h[6 + 3 * c]})});
            }
        }

        // Kinds 4 and 5.
        {
            std::array<QString, 19> h;
            st.GetSpliceLossSummaryHeadings(h);
            std::array<QString, 19> both;
            st.GetBothEndsMeasSpliceLossSummaryHeadings(both);
            // The two sheets share one layout, so the same cells and indexes serve both. Each
            // literal becomes a const char* in its pair, which gives both pairs one type and lets
            // them stand in one list.
            for (const auto& [sheet, hd] :
                 {std::pair{"SpliceLossSummary", h}, std::pair{"B-SpliceLossSummary", both}}) {
                checks.push_back({sheet, "B7", hd[3]});
                checks.push_back({sheet, "D8", hd[6]});
                checks.push_back({sheet, "E8", hd[8]});
                checks.push_back({sheet, "F8", hd[10]});
            }
        }

        // Kind 6.
        {
            std::array<QString, 10> h;
            st.GetBothEndsMeasSpliceLossHeadings(h);
            // Cell i takes h[i + 3], from h[3] for B6 to h[9] for E10. That is the last of the
            // ten, so a further cell here would read past the array.
            const char* cells[] = {"B6", "B7", "C9", "C10", "D10", "E9", "E10"};
            for (std::size_t i = 0; i < std::size(cells); ++i)
                checks.push_back({"B-SpliceLossReport", cells[i], h[i + 3]});
        }

        // Kind 7: block A in B-H, block B in J-P, the same headings.
        for (const int method : {0, 1}) {
            byMethod(method, [&] {
                report::EventTableHeadings h;
                st.GetEventTableHeadings(0, h);
                const char* item = method == 1 ? "A1" : "A2";
                // The unit line h[12] is left out here, while the column check of F13:F15 below
                // includes it.
                checks.push_back({"Template", item, Joined({h[10], h[11]})});
                if (method == 1) return;
                const std::pair<const char*, QString> columns[] = {
                    {"B13:B15", Joined({h[0], h[1]})},          {"C13", h[2]},
                    {"D13:D15", Joined({h[5], h[6]})},          {"E13:E15", Joined({h[7], h[8], h[9]})},
                    {"F13:F15", Joined({h[10], h[11], h[12]})}, {"H13:H15", Joined({h[15], h[16], h[17]})}};
                for (const auto& [range, printed] : columns) {
                    checks.push_back({"EventTable", QString::fromLatin1(range), printed});
                    // Block B: eight columns right.
                    QString b = QString::fromLatin1(range);
                    // Only the column letters move: "B13:B15" becomes "J13:J15" and "H13:H15"
                    // becomes "P13:P15", as digits and the colon are not upper case. This holds
                    // for single letters up to R, which becomes Z.
                    for (QChar& ch : b)
                        if (ch.isUpper()) ch = QChar(ch.unicode() + 8);
                    checks.push_back({"EventTable", b, printed});
                }
            });
        }
        {
            report::EventTableTraceInfoLabels labels;
            st.GetEventTableTraceInfoLabels(labels);
            // Both lists run in the order of the labels, and each cell of b lies eight columns
            // right of its partner in a, such as C9 and K9. The loop runs to labels.size(), so the
            // lists must be at least that long.
            const char* a[17] = {"B3", "B4", "B5", "B6", "B7", "C9",  "C10", "C11", "F4",
                                 "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
            const char* b[17] = {"J3", "J4", "J5", "J6", "J7", "K9",  "K10", "K11", "N4",
                                 "N5", "N6", "N7", "N8", "N9", "N10", "N11", "N12"};
            for (std::size_t i = 0; i < labels.size(); ++i) {
                checks.push_back({"EventTable", a[i], labels[i]});
                checks.push_back({"EventTable", b[i], labels[i]});
            }
        }

        // The fibre-name item labels of kinds 1 to 9 (Template rows 4-12).
        for (int kind = 1; kind <= 9; ++kind) {
            report::ReportOutputParamVars& p = st.ReportOutputParam;
            // Kinds 1 and 2 are chosen by the select item alone; kinds 3 to 9 share select item 2
            // and are told apart by an id of 1 to 7. Kind 5 gives 2 and 3, and its label is looked
            // for in A8.
            p.FiberNameSelectItem = static_cast<std::int16_t>(kind == 1 ? 0 : kind == 2 ? 1 : 2);
            p.ItemUsedId = static_cast<std::int16_t>(kind >= 3 ? kind - 2 : 0);
            // If the settings gave another kind, the heading would be compared with the wrong row,
            // so the test stops first.
            ASSERT_EQ(st.GetFiberNameKind(), kind);
            static const char* rows[] = {"A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12"};
            checks.push_back({"Template", rows[kind - 1], st.GetFiberNameHeading()});
        }

        for (const Check& c : checks) {
            // An empty printed heading would match an empty template cell and pass unnoticed. This
            // stops the whole test, the second language included, while a mismatch below is
            // reported and the remaining checks still run.
            ASSERT_FALSE(Squeezed(c.printed).isEmpty()) << c.sheet << " " << c.range.toStdString();
            EXPECT_EQ(Squeezed(cells(c.sheet, c.range)), Squeezed(c.printed))
                << c.sheet << " " << c.range.toStdString();
        }
    }
}

}  // namespace
