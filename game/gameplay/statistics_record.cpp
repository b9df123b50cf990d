/*
 * Turns the results of play into changes of the player's named counters. The store is the only
 * state between calls: frames and coins add up there, while the best pack score and the longest
 * strike run change only when beaten.
 */
#include "game/gameplay/statistics_record.h"

#include "game/gameplay/bowling.h"
#include "game/gameplay/gameplay_host.h"
#include "game/progression/statistics.h"

#include <algorithm>

namespace game {

void recordFrameStatistics(sgCounterStore& counters, int32_t result, int32_t pins) {
    // The count before this frame picks the history entry, so it is read ahead of the increment;
    // after kStatFramesKept frames the oldest entry is overwritten. A negative count is taken as
    // 0.
    int32_t slot = std::max(0, counters.counter(kStatFrames)) % kStatFramesKept;
    counters.addCounter(kStatFrames, 1);
    counters.addCounter(result == FRAME_STRIKE  ? kStatStrikes
                        : result == FRAME_SPARE ? kStatSpares
                                                : kStatOpen,
                        1);
    counters.addCounter(kStatPins, pins);
    counters.setCounter(lastPinsKey(slot), pins);
    counters.setCounter(lastKindKey(slot), result == FRAME_STRIKE  ? 0
                                           : result == FRAME_SPARE ? 1
                                                                   : 2);
    // A strike after two in a row gives 3; a spare or open frame gives 0.
    int32_t run = result == FRAME_STRIKE ? counters.counter(kStatStrikeRun) + 1 : 0;
    counters.setCounter(kStatStrikeRun, run);
    if (run > counters.counter(kStatStrikeRunMax)) {
        counters.setCounter(kStatStrikeRunMax, run);
    }
}

void recordCoinsEarned(sgCounterStore& counters, int32_t coins) {
    if (coins > 0) {
        counters.addCounter(kStatCoins, coins);
    }
}

void recordPackScore(sgCounterStore& counters, int32_t difficulty, int32_t score) {
    const char* name = difficulty == 0 ? kStatBestEasy : kStatBestHard;
    if (score > counters.counter(name)) {
        counters.setCounter(name, score);
    }
}

} // namespace game
