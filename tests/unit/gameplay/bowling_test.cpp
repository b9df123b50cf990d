/*
 * Checks the bowling rules that turn a frame's list of rolls into a result, a decision whether the
 * frame is over, a text, strike counters and a record. A list holds the pins of each roll in
 * order, and an empty one means nothing was bowled. The functions under test are free functions;
 * the two that keep counters read and write them through a map standing in for the player. Most
 * tests walk a table of cases and print the rolls when one fails.
 */
#include "game/gameplay/bowling.h"

#include "counter_map.h"

#include <gtest/gtest.h>

namespace {

using Rolls = std::vector<int32_t>;

TEST(FrameResult, StrikeSpareOrOther) {
    struct Case {
        Rolls rolls;
        // specials is the size of the full rack and tryNumber tells a strike from a spare: 6 and 4
        // fill a rack of 10 on try 2. Rolls of 10 and 3 sum to 13, no multiple of 10, and give
        // FRAME_OTHER outside the tenth frame.
        int32_t specials, tryNumber;
        bool tenth;
        int32_t result;
    };
    const Case cases[] = {
        {{10}, 10, 1, false, game::FRAME_STRIKE},
        {{6, 4}, 10, 2, false, game::FRAME_SPARE},
        {{6, 3}, 10, 2, false, game::FRAME_OTHER},
        {{}, 10, 1, false, game::FRAME_OTHER},
        {{0}, 10, 3, false, game::FRAME_OTHER},
        // A level without special cards has no pins: no division, result 2.
        {{0}, 0, 1, false, game::FRAME_OTHER},
        {{}, 0, 1, false, game::FRAME_OTHER},
        // The tenth frame restarts its sum after each full rack that another roll follows.
        {{10, 3}, 10, 1, true, game::FRAME_OTHER},
        {{10, 10}, 10, 1, true, game::FRAME_STRIKE},
        {{10, 3, 7}, 10, 2, true, game::FRAME_SPARE},
        {{10, 3}, 10, 1, false, game::FRAME_OTHER},
        {{5, 5}, 5, 1, false, game::FRAME_STRIKE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::frameResult(c.rolls, c.specials, c.tryNumber, c.tenth), c.result)
            << ::testing::PrintToString(c.rolls) << " specials " << c.specials;
    }
}

TEST(FrameOver, TenthFrameGetsItsReplays) {
    struct Case {
        Rolls rolls;
        // Counted from 0, so 9 is the tenth frame. Earlier frames end on a full rack or after two
        // rolls; in the tenth, 5 and 3 end it, while a strike or 5 and 5 earn a third roll.
        int32_t levelIndex;
        bool over;
    };
    const Case cases[] = {
        {{10}, 0, true},       {{6}, 0, false},      {{6, 3}, 0, true},       {{0, 0}, 3, true},
        {{10}, 9, false},      {{5}, 9, false},      {{5, 5}, 9, false},      {{5, 3}, 9, true},
        {{10, 3, 4}, 9, true}, {{10, 10}, 9, false}, {{10, 10, 10}, 9, true}, {{}, 9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::frameOver(c.rolls, c.levelIndex), c.over)
            << ::testing::PrintToString(c.rolls) << " level " << c.levelIndex;
    }
}

// A strike mark needs the full rack on a fresh set of pins: 0 then 10 reads "0 /", as the ten came
// on the second roll. After a strike the rack is fresh again, hence "X 3 /".
TEST(RollText, MarksStrikesSparesAndPins) {
    struct Case {
        Rolls rolls;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{0}, "0"},
        {{10}, "X"},
        {{6, 4}, "6 /"},
        {{6, 3}, "6 3"},
        {{10, 3, 7}, "X 3 /"},
        {{10, 10, 10}, "X X X"},
        {{0, 10}, "0 /"},
        {{4, 0}, "4 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::rollText(c.rolls, " "), c.text) << ::testing::PrintToString(c.rolls);
        // The expected wide text is made by widening each char, which works because the texts in
        // the table are plain ASCII. The separator in the last check is not, so its result is
        // written out.
        EXPECT_EQ(game::rollTextWide(c.rolls, u" "),
                  std::u16string(c.text, c.text + std::char_traits<char>::length(c.text)));
    }
    EXPECT_EQ(game::rollTextWide({10, 3, 7}, u" · "), u"X · 3 · /");
}

// The best run rises only when the current run passes it: 4 becomes 5 along with the run, but a
// run going from 2 to 3 leaves a best of 7 alone. Spares and other results clear the run and keep
// the best.
TEST(StrikeCounters, RunAndBestRun) {
    testing_support::CounterMap counters;
    counters.values = {{"player_strike_counter", 4}, {"player_strike_counter_max", 4}};
    game::updateStrikeCounters(counters, game::FRAME_STRIKE);
    EXPECT_EQ(counters.counter("player_strike_counter"), 5);
    EXPECT_EQ(counters.counter("player_strike_counter_max"), 5);

    counters.values = {{"player_strike_counter", 2}, {"player_strike_counter_max", 7}};
    game::updateStrikeCounters(counters, game::FRAME_STRIKE);
    EXPECT_EQ(counters.counter("player_strike_counter"), 3);
    EXPECT_EQ(counters.counter("player_strike_counter_max"), 7);

    for (int32_t result : {game::FRAME_SPARE, game::FRAME_OTHER}) {
        counters.values = {{"player_strike_counter", 5}, {"player_strike_counter_max", 5}};
        game::updateStrikeCounters(counters, result);
        EXPECT_EQ(counters.counter("player_strike_counter"), 0);
        EXPECT_EQ(counters.counter("player_strike_counter_max"), 5);
    }
}

// Runs read off the pack's sheet: frames 4, 5 and 5 again are two in a row, not three; a row
// the frame joins in the middle counts whole for the best run.
TEST(StrikeCounters, RunsAreRowsOfTheSheet) {
    using Sheet = std::vector<std::vector<int32_t>>;
    struct Case {
        Sheet sheet;
        int32_t index;
        int32_t maxBefore;
        // run counts the strikes in a row that end at index, while best also sees the frames after
        // it. Bowling frame 2 of a sheet with strikes at 2, 3 and 4 gives a run of 1 and a best of
        // 3.
        int32_t run;
        int32_t best;
    };
    const Sheet replayed = {{6, 3}, {}, {}, {10}, {10}, {}, {}, {}, {}, {}};
    const Case cases[] = {
        {{{10}, {}, {}}, 0, 0, 1, 1},
        {replayed, 4, 0, 2, 2},
        // The same frame bowled once more: still two in a row.
        {replayed, 4, 2, 2, 2},
        {{{10}, {6, 4}, {10}, {10}, {10}}, 2, 1, 1, 3},
        {{{10}, {10}, {4, 3}, {10}}, 2, 2, 0, 2},
        {{{10}, {10}, {10, 10, 10}}, 2, 0, 3, 3},
    };
    for (const Case& c : cases) {
        testing_support::CounterMap counters;
        // The run starts at 9, which no case expects, so a counter merely raised or left as it was
        // would show up.
        counters.values = {{"player_strike_counter", 9},
                           {"player_strike_counter_max", c.maxBefore}};
        game::updateStrikeStreak(counters, c.sheet, c.index, 10);
        EXPECT_EQ(counters.counter("player_strike_counter"), c.run) << c.index;
        EXPECT_EQ(counters.counter("player_strike_counter_max"), c.best) << c.index;
    }
}

// The first list is the new attempt and the second the record. More pins win, and with equal pins
// fewer rolls do: {10} beats {6, 4}. An exact tie does not replace the record.
TEST(Record, MorePinsOrFewerRollsWin) {
    EXPECT_TRUE(game::betterRolls({3, 2}, {}));
    EXPECT_TRUE(game::betterRolls({6, 1}, {3, 2}));
    EXPECT_FALSE(game::betterRolls({9}, {6, 4}));
    EXPECT_FALSE(game::betterRolls({2, 7}, {5, 4}));
    EXPECT_FALSE(game::betterRolls({0, 0}, {0}));
    EXPECT_TRUE(game::betterRolls({10}, {6, 3}));
    EXPECT_TRUE(game::betterRolls({10}, {6, 4}));
    EXPECT_FALSE(game::betterRolls({6, 4}, {10}));
    EXPECT_FALSE(game::betterRolls({6, 4}, {6, 4}));
    EXPECT_FALSE(game::betterRolls({5, 3}, {6, 3}));
    // A frame without a pin still beats no record: the level was played.
    EXPECT_TRUE(game::betterRolls({0, 0}, {}));
    EXPECT_TRUE(game::betterRolls({1}, {}));
    EXPECT_FALSE(game::betterRolls({}, {}));
    EXPECT_TRUE(game::betterRolls({0}, {0, 0}));
}

TEST(Trophies, NamedValuesThatDriveThem) {
    EXPECT_EQ(game::trophiesForValue("player_money"),
              (std::vector<std::string>{"tr_money_1", "tr_money_2", "tr_money_3"}));
    EXPECT_EQ(game::trophiesForValue("player_slots_amount"), std::vector<std::string>{"tr_slots"});
    EXPECT_EQ(game::trophiesForValue("player_strike_counter_max").size(), 3u);
    // The current run drives no trophy; the best run does. A name without trophies gives an empty
    // list.
    EXPECT_TRUE(game::trophiesForValue("player_strike_counter").empty());
    EXPECT_TRUE(game::trophiesForValue("score_earned").empty());
}

} // namespace
