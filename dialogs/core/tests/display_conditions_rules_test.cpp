// The display conditions' change mask and date example.
#include <gtest/gtest.h>

#include "dialogs/core/display_conditions_rules.h"

namespace {

using namespace dialogs;

// Fields in order weigh 1, 2, 4 and 8: changing the first and fourth gives 1 + 8 = 9. The size of
// a change does not matter, as 3 and 4 both set bit 1.
TEST(DispChangeMask, OneBitPerSetting) {
    const DisplayConditions before{0, 0, 0, 0};
    const struct {
        DisplayConditions after;
        std::int16_t mask;
    } cases[] = {
        {{0, 0, 0, 0}, 0}, {{3, 0, 0, 2}, 9}, {{0, 0, 1, 0}, 4}, {{0, 1, 0, 0}, 2}, {{4, 1, 1, 1}, 15},
    };
    for (const auto& c : cases) EXPECT_EQ(DispChangeMaskOf(before, c.after), c.mask);
}

// Only offset 10000 prints month numbers; 0 gives names like 20000. An unknown format yields empty
// text.
TEST(DateExample, MonthNameInEnglishNumberInJapanese) {
    const QDate d(2024, 3, 12);
    const struct {
        int format, langOffset;
        const char* text;
    } cases[] = {
        {1, 20000, "Mar-12-2024"}, {1, 10000, "03-12-2024"}, {0, 20000, "12-Mar-2024"}, {0, 10000, "12-03-2024"},
        {2, 20000, "2024-Mar-12"}, {2, 10000, "2024-03-12"}, {0, 0, "12-Mar-2024"},     {3, 20000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateExampleText(c.format, c.langOffset, d), QString::fromLatin1(c.text))
            << c.format << " " << c.langOffset;
    // A one-digit day is padded.
    EXPECT_EQ(DateExampleText(1, 20000, QDate(2025, 12, 1)), QStringLiteral("Dec-01-2025"));
}

}  // namespace
