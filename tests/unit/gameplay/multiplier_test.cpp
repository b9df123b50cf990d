/*
 * Checks the multiplier's charge arithmetic with rates small enough to add up by hand. Level n
 * gains base − (n − 1) × reduction per action, and a threshold sums actions × gain over the levels
 * up to it. An action only adds charge; update lets charge run down with time, then derives value
 * and percent from it, so those two are current only after an update.
 */
#include "game/gameplay/multiplier.h"

#include <gtest/gtest.h>

namespace {

game::sgMultiplier multiplier(uint32_t actions, float base, float reduction) {
    game::sgMultiplier m;
    m.configure({actions, base, reduction});
    m.reset();
    return m;
}

TEST(Multiplier, ThresholdsAddTheGainsOfEveryLevel) {
    game::sgMultiplier m = multiplier(2, 4.0f, 1.0f);
    // Two actions per level with gains 4, 3 and 2: 8, then 8 + 6 = 14, then 14 + 4 = 18.
    EXPECT_FLOAT_EQ(m.threshold(0), 0.0f);
    EXPECT_FLOAT_EQ(m.threshold(1), 8.0f);
    EXPECT_FLOAT_EQ(m.threshold(2), 14.0f);
    EXPECT_FLOAT_EQ(m.threshold(3), 18.0f);
}

TEST(Multiplier, ActionsChargeAtTheValueBeforeTheNextUpdate) {
    game::sgMultiplier m = multiplier(2, 4.0f, 1.0f);
    // The second action already reaches threshold 8, yet the third still gains 4, because value
    // moves only in update.
    m.action();
    m.action();
    m.action();
    EXPECT_FLOAT_EQ(m.charge, 12.0f);
    EXPECT_EQ(m.value, 1);
    EXPECT_TRUE(m.update(1.0f / 60.0f));
    EXPECT_EQ(m.value, 2);
    float before = m.charge;
    m.action();
    EXPECT_FLOAT_EQ(m.charge, before + 3.0f);
}

TEST(Multiplier, PercentIsTheShareOfTheCurrentLevel) {
    game::sgMultiplier m = multiplier(2, 4.0f, 1.0f);
    m.value = 2;
    // Level 2 spans 8 to 14, so the share is (10 − 8) / 6. The second update returns false since
    // nothing changes.
    m.charge = 10.0f;
    EXPECT_TRUE(m.update(0.0f));
    EXPECT_EQ(m.value, 2);
    EXPECT_NEAR(m.percent, 1.0f / 3.0f, 1e-6);
    EXPECT_FALSE(m.update(0.0f));
}

TEST(Multiplier, ChargeRunsDownToLevelOneAndStops) {
    game::sgMultiplier m = multiplier(2, 4.0f, 1.0f);
    m.charge = 9.0f;
    EXPECT_TRUE(m.update(0.5f));
    EXPECT_EQ(m.value, 2);
    EXPECT_TRUE(m.update(2.0f));
    EXPECT_EQ(m.value, 1);
    m.update(100.0f);
    EXPECT_EQ(m.charge, 0.0f);
    EXPECT_FALSE(m.update(1.0f));
}

TEST(Multiplier, SearchStopsAtTheLastLevelWithAPositiveGain) {
    // gain(9) = 4 − 8 × 0.5 = 0: thresholds stop growing after level 8.
    game::sgMultiplier m = multiplier(3, 4.0f, 0.5f);
    EXPECT_EQ(m.topLevel(), 8);
    // More than enough: the top threshold is 3 × (4 + 3.5 + … + 0.5) = 54.
    for (int i = 0; i < 200; ++i) {
        m.action();
        m.update(1.0f / 60.0f);
    }
    EXPECT_EQ(m.value, 8);
    EXPECT_GT(m.gain(m.value), 0.0f);
    EXPECT_LE(m.percent, 1.0f);
}

TEST(Multiplier, SettingsCheckNamesTheFirstLevelWithoutGain) {
    struct Case {
        game::sgMultiplierRates settings;
        int32_t level;
    };
    // With 0.3, level 14 still gains 0.1 and level 15 has −0.2. No reduction gives 0, meaning no
    // such level; a base of 0 fails at level 1.
    const Case cases[] = {
        {{3, 4.0f, 0.5f}, 9}, {{2, 4.0f, 1.0f}, 5}, {{2, 4.0f, 0.3f}, 15},
        {{2, 4.0f, 0.0f}, 0}, {{2, 0.0f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::multiplierNonPositiveGainLevel(c.settings), c.level)
            << c.settings.baseCharge << " " << c.settings.chargeReduction;
    }
}

TEST(Multiplier, NoActionsPerLevelKeepsTheValueAtOne) {
    // All thresholds are 0, so percent must come out as 0 and not from a division by an empty
    // span.
    game::sgMultiplier m = multiplier(0, 4.0f, 1.0f);
    m.action();
    m.update(0.1f);
    EXPECT_EQ(m.value, 1);
    EXPECT_EQ(m.percent, 0.0f);
}

} // namespace
