// The options dialog's rules without widgets: total-loss presets and
// caption, stored texts and flags, the adjust width and the caption limit.
#include <gtest/gtest.h>

#include <cstring>

#include "batch/core/option_rules.h"
#include "model/settings_block.h"
#include "model/text_fields.h"

namespace {

using namespace batch;

// The preset is worked out from the stored start and connection. The connection is a sum of 1 for
// the front and 2 for the back.
TEST(OptionRules, PresetAStoredStartAndConnectionOpenWith) {
    struct Case {
        std::int16_t start, connection;
        int preset;
    };
    // With start 0 the front bit is ignored, so connections 0 and 1 both open as total loss, while
    // the back bit makes the choice custom. Start 2 has a preset for neither bit and for both.
    // Start 1 and a start outside the range are custom.
    const Case cases[] = {
        {0, 0, PresetTotalLoss}, {0, 1, PresetTotalLoss}, {0, 2, PresetCustom}, {0, 3, PresetCustom},
        {2, 0, PresetFiberLoss}, {2, 3, PresetBothEnds},  {2, 1, PresetCustom}, {2, 2, PresetCustom},
        {1, 0, PresetCustom},    {1, 3, PresetCustom},    {5, 0, PresetCustom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLossPresetFor(c.start, c.connection), c.preset) << c.start << "/" << c.connection;
}

TEST(OptionRules, PresetsSetTheControlsAndTheCaption) {
    const QString def = QStringLiteral("T.Loss(dB)"), custom = QStringLiteral("Custom"), typed = QStringLiteral("Sum");
    // "Total Loss": from 0, the front box disabled with its tick kept, back cleared.
    TLossControls c{2, true, true, true};
    ApplyTLossPreset(PresetTotalLoss, c);
    EXPECT_EQ(c, (TLossControls{0, true, false, false}));
    EXPECT_EQ(TLossConnectionOf(c), 1);  // the disabled front box still counts
    // Continues from the state the total-loss preset left, so this also checks that the front box
    // is enabled again.
    ApplyTLossPreset(PresetFiberLoss, c);
    EXPECT_EQ(c, (TLossControls{2, false, true, false}));
    ApplyTLossPreset(PresetBothEnds, c);
    EXPECT_EQ(c, (TLossControls{2, true, true, true}));
    EXPECT_EQ(TLossConnectionOf(c), 3);
    // A combination none of the other presets sets, so any change made by the custom choice would
    // show.
    const TLossControls before{1, false, true, true};
    c = before;
    ApplyTLossPreset(PresetCustom, c);
    EXPECT_EQ(c, before);

    // Total loss replaces even a caption the user typed. The other choices replace the default
    // caption only and leave typed text alone.
    EXPECT_EQ(CaptionAfterPreset(PresetTotalLoss, typed, def, custom), def);
    for (int k : {PresetFiberLoss, PresetBothEnds, PresetCustom}) {
        EXPECT_EQ(CaptionAfterPreset(k, def, def, custom), custom) << k;
        EXPECT_EQ(CaptionAfterPreset(k, typed, def, custom), typed) << k;
    }
}

// Loads a block with irregular values, checks the normalised copy, then stores it and loads it
// again.
TEST(OptionRules, WorkingCopyFromAndToTheSettingsBlock) {
    // Zero-filled, so the fields not set below read as flag 0 and empty text.
    model::SettingsBlock ini{};
    ini.GraphColor[0] = 2;
    ini.GraphColor[1] = 7;  // outside 0..2: kept as stored
    ini.GraphMarker[0] = 1;
    ini.GraphXMarker[1] = -1;
    ini.PrintEventNo = 5;
    ini.EventMark[1] = 1;
    ini.PrintFileName = 9;
    std::memcpy(ini.CantCalcText[0], "**.***    ", 10);  // blank-padded
    // Copies ten bytes and leaves out the literal's closing 0, so reading must stop at the end of
    // the row by itself.
    std::memcpy(ini.FiberEndText[1], "ABCDEFGHIJ", 10);  // the whole row, no 0 byte
    model::StrToByte2(QStringLiteral("END"), ini.FiberEndText[0], 10);

    const OptionWork w = LoadOptionWork(ini);
    EXPECT_EQ(w.GraphColor[0], 2);
    EXPECT_EQ(w.GraphColor[1], 7);
    // Any flag other than 0 loads as -1: here 1, and 5 for the event number below.
    EXPECT_EQ(w.GraphMarker[0], -1);
    EXPECT_EQ(w.GraphMarker[1], 0);
    EXPECT_EQ(w.GraphXMarker[1], -1);
    EXPECT_EQ(w.PrintEventNo, -1);
    EXPECT_EQ(w.EventMark[1], -1);
    EXPECT_EQ(w.PrintFileName, 9);
    EXPECT_EQ(w.CantCalcText[0], QStringLiteral("**.***"));
    EXPECT_EQ(w.CantCalcText[1], QString());
    EXPECT_EQ(w.FiberEndText[0], QStringLiteral("END"));
    EXPECT_EQ(w.FiberEndText[1], QStringLiteral("ABCDEFGHIJ"));

    model::SettingsBlock out{};
    StoreOptionWork(w, out);
    // Compares working copies and not blocks, because flags and padding are written back in normal
    // form and need not match the original bytes.
    EXPECT_EQ(LoadOptionWork(out), w);
    EXPECT_EQ(out.GraphColor[1], 7);
    EXPECT_EQ(out.GraphMarker[0], -1);
    EXPECT_EQ(QByteArray(out.FiberEndText[1], 10), QByteArray("ABCDEFGHIJ"));

    // A text longer than its row keeps what fits, cut at a character boundary.
    OptionWork longer = w;
    longer.CantCalcText[0] = QStringLiteral("ÄÄÄÄÄÄ");  // 12 bytes
    StoreOptionWork(longer, out);
    EXPECT_EQ(LoadOptionWork(out).CantCalcText[0], QStringLiteral("ÄÄÄÄ"));
}

TEST(OptionRules, AdjustWidthChecksSpinsAndStores) {
    EXPECT_EQ(CheckAdjustWidth(QString()), AdjustWidthState::Empty);
    // A zero counts as a number out of range, not as an empty text, however many digits it has.
    for (const char* t : {"0", "00"}) EXPECT_EQ(CheckAdjustWidth(QString::fromLatin1(t)), AdjustWidthState::OutOfRange);
    for (const char* t : {"1", "8", "99"}) EXPECT_EQ(CheckAdjustWidth(QString::fromLatin1(t)), AdjustWidthState::Valid);

    struct Case {
        const char* text;
        int delta;
        const char* result;
        bool beep;
    };
    // An empty text counts as 0. One step up gives 1 without a beep, and one step down would leave
    // the range, so it gives 1 with a beep. At 1 and 99 the text stays and the beep tells why.
    const Case spins[] = {{"1", -1, "1", true}, {"99", +1, "99", true}, {"", -1, "1", true},
                          {"", +1, "1", false}, {"8", -1, "7", false},  {"98", +1, "99", false}};
    for (const Case& c : spins) {
        const SpinStep s = SpinAdjustWidth(QString::fromLatin1(c.text), c.delta);
        EXPECT_EQ(s.Text, QString::fromLatin1(c.result)) << c.text << c.delta;
        EXPECT_EQ(s.Beep, c.beep) << c.text << c.delta;
    }
    // A text that is no number from 1 to 99 is stored as 8.
    for (const char* t : {"0", "", "100", "x"}) EXPECT_EQ(StoredAdjustWidth(QString::fromLatin1(t)), 8) << t;
    EXPECT_EQ(StoredAdjustWidth(QStringLiteral("42")), 42);
}

TEST(OptionRules, CaptionWidthLimitFollowsTheSizeFactor) {
    // 1005 twips are 67 pixels at size factor 1.0 and 83.75 at 1.25.
    EXPECT_TRUE(CaptionFits(65, 1.0));
    // The edge lies just below the limit: at 1.0 a width of 65 fits and 66 does not, and at 1.25
    // the edge is between 82 and 83.
    EXPECT_FALSE(CaptionFits(66, 1.0));
    EXPECT_TRUE(CaptionFits(82, 1.25));
    EXPECT_FALSE(CaptionFits(83, 1.25));
}

}  // namespace
