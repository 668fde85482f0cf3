// The pair choice's bookkeeping and captions, and the measurement mode
// dialog's option table, with plain values.
#include <gtest/gtest.h>

#include "dialogs/core/trace_pair_rules.h"
#include "dialogs/core/meas_mode_rules.h"
#include "model/sel_state.h"

namespace {

using dialogs::ModeOptions;
using dialogs::PairChoice;

// ChkWaveClicked keeps the two chosen boxes in the order they were checked and returns the box the
// window has to uncheck, or -1 if there is none. Checking 1, 4 and 6 drops 1 and leaves 4 and 6.
TEST(PairChoice, AThirdCheckDropsTheOldestAndUncheckingMovesTheSecondUp) {
    PairChoice p;
    EXPECT_EQ(dialogs::ChkWaveClicked(p, 1, true), -1);
    EXPECT_FALSE(p.Complete());
    EXPECT_EQ(dialogs::ChkWaveClicked(p, 4, true), -1);
    EXPECT_TRUE(p.Complete());
    EXPECT_EQ(dialogs::ChkWaveClicked(p, 6, true), 1) << "box 1 is unchecked by the window";
    EXPECT_EQ(p.SelNo1, 4);
    EXPECT_EQ(p.SelNo2, 6);

    // Removing the first choice moves 6 into its place, so a single choice is held in SelNo1 with
    // SelNo2 at -1.
    EXPECT_EQ(dialogs::ChkWaveClicked(p, 4, false), -1);
    EXPECT_EQ(p.SelNo1, 6);
    EXPECT_EQ(p.SelNo2, -1);
    EXPECT_FALSE(p.Complete());
    dialogs::ChkWaveClicked(p, 2, true);
    dialogs::ChkWaveClicked(p, 2, false);  // the second one unchecked
    EXPECT_EQ(p.SelNo1, 6);
    EXPECT_EQ(p.SelNo2, -1);
    dialogs::ChkWaveClicked(p, 6, false);
    EXPECT_EQ(p.SelNo1, -1);
}

// Every character 7 pixels wide.
int Fixed(const QString& s) { return 7 * static_cast<int>(s.size()); }

// The caption is the trace number counted from 1, a point and, if the flag is set, the name. The
// width function is passed in, so the cut can be worked out with fixed numbers instead of a real
// font.
TEST(SelWaveCaption, NumberPointAndNameCutToTwoLines) {
    EXPECT_EQ(dialogs::SelWaveCaption(2, false, QString(), 200, Fixed), QStringLiteral("3."));
    EXPECT_EQ(dialogs::SelWaveCaption(2, true, QStringLiteral("a.sor"), 200, Fixed), QStringLiteral("3.a.sor"));

    // Two lines of 174 pixels hold 49 characters of 7 (343 < 348).
    const QString name(60, QLatin1Char('x'));
    // The full text is 64 characters: "1.", "ab" and 60 more. A fiftieth character would make 350
    // pixels, over the 348 of two lines.
    const QString cut = dialogs::SelWaveCaption(0, true, QStringLiteral("ab") + name, 200, Fixed);
    EXPECT_EQ(cut.size(), 49);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("1.abx")));
    // Nothing fits: the number and the point stay.
    EXPECT_EQ(dialogs::SelWaveCaption(7, true, name, 27, Fixed), QStringLiteral("8."));

    // Shown as two lines: what fits the first, then the rest.
    const QString lines = dialogs::SelWaveCaptionLines(cut, 200, Fixed);
    // 24 characters take 168 of the 174 pixels, and a 25th would need 175.
    EXPECT_EQ(lines.indexOf(QLatin1Char('\n')), 24);
    // The break is only inserted and replaces no character, so removing it gives the caption back.
    EXPECT_EQ(QString(lines).remove(QLatin1Char('\n')), cut);
    EXPECT_EQ(dialogs::SelWaveCaptionLines(QStringLiteral("3.a.sor"), 200, Fixed), QStringLiteral("3.a.sor"));
}

// The fourth option needs two traces and view 0 in normal mode, but is on in both-ends mode.
// Multi-fibre mode leaves only the second option set.
TEST(SelectDlgOptions, ShowDispModeTable) {
    struct Case {
        const char* name;
        std::int16_t mode, view, count;
        ModeOptions want;
    } cases[] = {
        {"normal, two traces", 0, 0, 2, {true, true, true, true}},
        {"normal, one trace", 0, 0, 1, {true, true, true, false}},
        {"normal, dispersion view", 0, 2, 3, {true, true, true, false}},
        {"both ends", 1, 0, 2, {true, false, true, true}},
        {"multi-fibre", 2, 0, 5, {false, true, false, false}},
    };
    for (const Case& k : cases) EXPECT_EQ(dialogs::ShowDispMode(k.mode, k.view, k.count), k.want) << k.name;
}

// Index 1 clears all four flags. Index 0 sets them again, and the second flag stays off only where
// the fourth comes back on; with one trace, another view or multi-fibre in effect it is set, which
// selects normal mode.
TEST(SelectDlgOptions, OptModeClickFromEachMode) {
    struct Case {
        const char* name;
        std::int16_t inEffect, view, count;
        int index;
        ModeOptions before, want;
    } cases[] = {
        {"multi-fibre chosen", 0, 0, 2, 1, {true, false, true, true}, {false, false, false, false}},
        {"back to emulation keeps both ends", 0, 0, 2, 0, {false, false, false, false}, {true, false, true, true}},
        {"from multi-fibre only emulation", 2, 0, 5, 0, {false, false, false, false}, {true, true, true, false}},
        {"one trace", 0, 0, 1, 0, {false, false, false, false}, {true, true, true, false}},
        {"dispersion view", 0, 1, 2, 0, {false, false, false, false}, {true, true, true, false}},
        {"in both ends", 1, 0, 2, 0, {false, false, false, false}, {true, false, true, true}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(dialogs::OptModeClicked(k.before, k.index, k.inEffect, k.view, k.count), k.want) << k.name;
}

TEST(SelectDlgOptions, ChosenModeAndTheFirstTwoLoadedSlots) {
    // The first flag off means multi-fibre; with it on, the second flag decides between normal and
    // both ends.
    EXPECT_EQ(dialogs::ChosenMode({true, true, true, true}), model::ModeNormal);
    EXPECT_EQ(dialogs::ChosenMode({true, false, true, true}), model::ModeBothEnds);
    EXPECT_EQ(dialogs::ChosenMode({false, false, false, false}), model::ModeMultiFiber);

    model::MeasStateTable state{};
    // Loaded is -1 for a loaded slot and 0 for an empty one. Three slots are loaded here, so the
    // result also shows that the search stops at the second.
    state[2].Loaded = -1;
    state[5].Loaded = -1;
    state[7].Loaded = -1;
    EXPECT_EQ(dialogs::FirstTwoLoaded(state), std::make_pair(2, 5));
    state[5].Loaded = 0;
    state[7].Loaded = 0;
    // With only slot 2 left there is no second trace, and -1 says so; a caller has to test for it
    // before using it as an index.
    EXPECT_EQ(dialogs::FirstTwoLoaded(state).second, -1);
}

}  // namespace
