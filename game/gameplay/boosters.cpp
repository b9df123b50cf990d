/*
 * Books the use of a joker or reshuffle: the player's stock falls while a use counter and a
 * statistic rise.
 */
#include "game/gameplay/boosters.h"

#include "game/gameplay/gameplay_host.h"
#include "game/progression/statistics.h"

namespace game {

bool hasJoker(const sgCounterStore& counters) {
    return counters.counter("player_joker_amount") != 0;
}

// Does not look at the stock: the use is counted even at 0, so hasJoker has to be asked first.
void spendJoker(sgCounterStore& counters) {
    counters.takeCounter("player_joker_amount", 1);
    counters.addCounter("player_joker_counter", 1);
    counters.addCounter(kStatJokers, 1);
}

bool spendShuffle(sgCounterStore& counters) {
    if (counters.counter("player_shuffle_amount") == 0) {
        return false;
    }
    counters.takeCounter("player_shuffle_amount", 1);
    counters.addCounter("player_shuffle_counter", 1);
    counters.addCounter(kStatReshuffles, 1);
    return true;
}

} // namespace game
