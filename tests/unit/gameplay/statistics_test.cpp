// The statistics play adds to a profile, read back as the window and pinfall-data show them.
#include "game/gameplay/bowling.h"
#include "game/gameplay/statistics_record.h"
#include "game/progression/player_solitaire.h"
#include "game/progression/statistics.h"
#include "tests/unit/gameplay/counter_map.h"

#include <gtest/gtest.h>

namespace {

using namespace game;

// readStatistics takes a dictionary such as a player's counters(), so the plain map is copied into
// one. The copy is a snapshot: counters recorded later need a new call.
TAM::gAnyDict asDict(const testing_support::CounterMap& counters) {
    TAM::gAnyDict dict;
    for (const auto& [name, value] : counters.values) {
        dict.set(name, value);
    }
    return dict;
}

TEST(Statistics, FramesAreCountedAndTheLastTwentyKeptInOrder) {
    testing_support::CounterMap counters;
    // 25 frames: strike, strike, strike, spare, open, repeated; pins 10, 10, 10, 10, k.
    int32_t pins = 0;
    for (int32_t i = 0; i < 25; ++i) {
        // Of each five frames, 0 to 2 are strikes, 3 is a spare and 4 is open, which keeps the
        // longest run of strikes at 3.
        int32_t kind = i % 5 < 3 ? FRAME_STRIKE : i % 5 == 3 ? FRAME_SPARE : FRAME_OTHER;
        // Open frames fall on i = 4, 9, 14, 19 and 24 and so knock down 4 or 9 pins in turn.
        int32_t knocked = kind == FRAME_OTHER ? i % 10 : 10;
        pins += knocked;
        recordFrameStatistics(counters, kind, knocked);
    }
    gStatistics s = readStatistics(asDict(counters));
    EXPECT_EQ(s.frames, 25);
    EXPECT_EQ(s.strikes, 15);
    EXPECT_EQ(s.spares, 5);
    EXPECT_EQ(s.openFrames, 5);
    EXPECT_EQ(s.pins, pins);
    EXPECT_EQ(s.strikeRunMax, 3);
    ASSERT_EQ(s.last.size(), 20u);
    // The oldest kept is frame 5 (a strike), the newest frame 24 (open, 4 pins).
    EXPECT_EQ(s.last.front().kind, 0);
    EXPECT_EQ(s.last.back().kind, 2);
    EXPECT_EQ(s.last.back().pins, 4);
    // Entry 18 is frame 23 (5 + 18), a spare; kinds read back as 0 strike, 1 spare, 2 open.
    EXPECT_EQ(s.last[18].kind, 1);
}

TEST(Statistics, FewFramesShowOnlyThoseAndDamagedCountersStayInRange) {
    testing_support::CounterMap counters;
    recordFrameStatistics(counters, FRAME_SPARE, 10);
    recordFrameStatistics(counters, FRAME_OTHER, 6);
    // Written straight into the map, past the recording functions, as a damaged profile would hold
    // them. Reading limits them: 9999 pins become 30, and -5 coins become 0.
    counters.values[lastPinsKey(1)] = 9999;
    counters.values[kStatCoins] = -5;
    gStatistics s = readStatistics(asDict(counters));
    ASSERT_EQ(s.last.size(), 2u);
    EXPECT_EQ(s.last[0].kind, 1);
    EXPECT_EQ(s.last[1].pins, 30);
    EXPECT_EQ(s.coins, 0);
}

TEST(Statistics, CoinsAndBestPacksAndTheReset) {
    testing_support::CounterMap counters;
    recordCoinsEarned(counters, 40);
    // A negative amount is ignored, so the total stays 40 instead of dropping to 30.
    recordCoinsEarned(counters, -10);
    recordPackScore(counters, 0, 120);
    // A lower score leaves the best alone: 120 stays. Index 0 is the easy pack, 1 the hard one.
    recordPackScore(counters, 0, 90);
    recordPackScore(counters, 1, 60);
    gStatistics s = readStatistics(asDict(counters));
    EXPECT_EQ(s.coins, 40);
    EXPECT_EQ(s.bestEasy, 120);
    EXPECT_EQ(s.bestHard, 60);

    // resetStatistics works on a player, so the recorded counters are carried over to one first.
    gPlayer_Solitaire player;
    for (const auto& [name, value] : counters.values) {
        player.setCounter(name, value);
    }
    player.setCounter("player_joker_counter", 7);
    resetStatistics(player);
    gStatistics reset = readStatistics(player.counters());
    EXPECT_EQ(reset.coins, 0);
    EXPECT_EQ(reset.bestEasy, 0);
    EXPECT_TRUE(reset.last.empty());
    // The trophies' own count of jokers used is not a statistic to reset.
    EXPECT_EQ(player.counter("player_joker_counter"), 7);
}

TEST(Statistics, PlayedTimeReadsAsHoursOrMinutes) {
    EXPECT_EQ(playedTime(59), "0 min 59 s");
    EXPECT_EQ(playedTime(3599), "59 min 59 s");
    // 4520 s is 3600 + 15 * 60 + 20; from an hour on, the seconds are dropped.
    EXPECT_EQ(playedTime(4520), "1 h 15 min");
}

} // namespace
