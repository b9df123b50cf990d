#pragma once
// The boosters as amounts and counters on the player: jokers and reshuffles are spent one at a
// time, and each use is counted for the trophies.
#include <cstdint>

namespace game {

class sgCounterStore;

bool hasJoker(const sgCounterStore& counters);
// One joker used: the amount goes down (never below 0) and the use is counted.
void spendJoker(sgCounterStore& counters);
// One reshuffle used when the player has one; false (and nothing changes) otherwise.
bool spendShuffle(sgCounterStore& counters);

} // namespace game
