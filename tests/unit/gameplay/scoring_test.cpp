/*
 * Checks the small rules around a match that need no board: its points, the drawing of a bonus,
 * the text announcing it, and the spending of jokers and reshuffles. The draws use fixed seeds, so
 * their counts are the same on each run, and the boosters work on a plain map of counters that
 * also records changes.
 */
#include "game/gameplay/boosters.h"
#include "game/gameplay/scoring.h"

#include "counter_map.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(MatchScore, KeyAndPointsTimesMultiplier) {
    // Points for no, one and two special cards. One special among the two gives 20 × 3 = 60,
    // whichever side it is on.
    game::sgScoreTable table{10, 20, 40};
    EXPECT_STREQ(game::scoreKey(true, true), "special_two");
    EXPECT_STREQ(game::scoreKey(true, false), "special_one");
    EXPECT_STREQ(game::scoreKey(false, true), "special_one");
    EXPECT_STREQ(game::scoreKey(false, false), "no_special");
    EXPECT_EQ(game::matchPoints(table, false, true, 3), 60);
    EXPECT_EQ(game::matchPoints(table, true, true, 3), 120);
    EXPECT_EQ(game::matchPoints(table, false, false, 1), 10);
}

// The chances add up to 1. Only "specials" is not a player value, which the redraw test depends
// on.
std::vector<game::sgBonusType> table() {
    return {{"player_joker_amount", 1, "bonus_joker", 0.25f},
            {"specials", 0, "bonus_specials", 0.5f},
            {"player_money", 100, "bonus_money", 0.25f}};
}

TEST(BonusChooser, SameSeedSameTypeAndChancesFollowTheTable) {
    game::sgBonusChooser chooser;
    chooser.setTypes(table());
    chooser.seed(5000);
    const game::sgBonusType* first = chooser.draw();
    chooser.seed(5000);
    // Compares pointers, so the very same table entry must come back.
    EXPECT_EQ(chooser.draw(), first);

    std::map<std::string, int> seen;
    chooser.seed(1);
    for (int i = 0; i < 4000; ++i) {
        const game::sgBonusType* type = chooser.draw();
        ASSERT_NE(type, nullptr);
        ++seen[type->type];
    }
    // 4000 draws at 0.5 give about 2000; the margin is several standard deviations wide.
    EXPECT_NEAR(seen["specials"], 2000, 200);
    EXPECT_NEAR(seen["player_money"], 1000, 150);
}

TEST(BonusChooser, RedrawTakesOnlyPlayerValuesFromTheSameGenerator) {
    game::sgBonusChooser chooser;
    chooser.setTypes(table());
    chooser.seed(7000);
    uint32_t before = chooser.random().state;
    std::map<std::string, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const game::sgBonusType* type = chooser.drawPlayerValue();
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->isPlayerValue());
        ++seen[type->type];
    }
    // The redraw must advance the chooser's own generator, not another one.
    EXPECT_NE(chooser.random().state, before);
    // The two player values have equal chances, so without "specials" each gets about half of the
    // 2000.
    EXPECT_NEAR(seen["player_joker_amount"], 1000, 150);

    // With no player value in the table the redraw answers null instead of trying forever; an
    // empty table does the same for draw.
    chooser.setTypes({{"specials", 0, "", 1.0f}});
    EXPECT_EQ(chooser.drawPlayerValue(), nullptr);
    EXPECT_NE(chooser.draw(), nullptr);
    chooser.setTypes({});
    EXPECT_EQ(chooser.draw(), nullptr);
}

TEST(BonusMessage, FillsOnlyTheOneValue) {
    struct Case {
        std::u16string format, text;
    };
    // Only the first %i or %d takes the number, with its zero padding, width and left alignment.
    // %% becomes a single percent sign; %s, %n, a later %i and a lone % at the end stay as
    // written.
    const Case cases[] = {
        {u"+%i jokers", u"+3 jokers"},
        {u"%d%% more", u"3% more"},
        {u"[%03d]", u"[003]"},
        {u"[%-3i]", u"[3  ]"},
        {u"%s and %n", u"%s and %n"},
        {u"%i then %i", u"3 then %i"},
        {u"100%", u"100%"},
        {u"no value", u"no value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::formatWithValue(c.format, 3), c.text);
    }
}

TEST(BonusMessage, FillsOnlyTheOneText) {
    struct Case {
        std::u16string format, text;
    };
    // Here %s and %ls take the text and %i stays. A width of 5 pads the three characters of "X 7"
    // with two spaces.
    const Case cases[] = {
        {u"Rolls: %s", u"Rolls: X 7"}, {u"Best: %ls!", u"Best: X 7!"}, {u"[%5s]", u"[  X 7]"},
        {u"[%-5s]", u"[X 7  ]"},       {u"%s / %s", u"X 7 / %s"},      {u"%i %n %s", u"%i %n X 7"},
        {u"50%% %", u"50% %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::formatWithText(c.format, u"X 7"), c.text);
    }
}

TEST(Boosters, JokersAndReshufflesNeverGoBelowZero) {
    testing_support::CounterMap counters;
    EXPECT_FALSE(game::hasJoker(counters));
    EXPECT_FALSE(game::spendShuffle(counters));
    // A refused spend writes nothing, not even an unchanged value.
    EXPECT_TRUE(counters.changes.empty());

    counters.values = {{"player_joker_amount", 1}, {"player_shuffle_amount", 1}};
    EXPECT_TRUE(game::hasJoker(counters));
    // Spending lowers the amount and raises the separate count of uses.
    game::spendJoker(counters);
    EXPECT_EQ(counters.counter("player_joker_amount"), 0);
    EXPECT_EQ(counters.counter("player_joker_counter"), 1);
    EXPECT_TRUE(game::spendShuffle(counters));
    EXPECT_EQ(counters.counter("player_shuffle_amount"), 0);
    EXPECT_EQ(counters.counter("player_shuffle_counter"), 1);
    // Nothing is left, so the count of uses stays at 1.
    EXPECT_FALSE(game::spendShuffle(counters));
    EXPECT_EQ(counters.counter("player_shuffle_counter"), 1);
}

} // namespace
