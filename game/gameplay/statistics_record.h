#pragma once
// What play adds to the player's statistics (game/progression/statistics.h), through the
// counter store so that every change is broadcast like any counter's.
#include <cstdint>

namespace game {

class sgCounterStore;

// A frame ended with result (FRAME_STRIKE, FRAME_SPARE, FRAME_OTHER) and that many pins.
void recordFrameStatistics(sgCounterStore& counters, int32_t result, int32_t pins);
void recordCoinsEarned(sgCounterStore& counters, int32_t coins);
// A pack's bowling score in a difficulty (0 easy, 1 hard): kept when it is the best.
void recordPackScore(sgCounterStore& counters, int32_t difficulty, int32_t score);

} // namespace game
