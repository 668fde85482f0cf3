// The per-distance word of the loss results.
#include <gtest/gtest.h>

#include <memory>

#include "mainwindow/core/meas_rules.h"

namespace {

// Checks that PerDistWord divides a loss word by a distance, 1500 / 1.0 = 1500, and gives kNoValue
// for zero distance, missing input or an unstorable quotient.
TEST(PerDistWord, RoundsAndRefusesWhatCannotBeStored) {
    EXPECT_EQ(mainwindow::PerDistWord(1500, 1.0), 1500);
    EXPECT_EQ(mainwindow::PerDistWord(1501, 2.0), 750) << "halves to even";
    EXPECT_EQ(mainwindow::PerDistWord(1500, 0.0), model::kNoValue);
    EXPECT_EQ(mainwindow::PerDistWord(model::kNoValue, 1.0), model::kNoValue);
    EXPECT_EQ(mainwindow::PerDistWord(2000000000, 1e-6), model::kNoValue);
}

}  // namespace
