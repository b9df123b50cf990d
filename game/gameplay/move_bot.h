#pragma once
// The greedy player: given what lies on the table, it picks the next move. It sees only what a
// player sees (free face-up cards, the top card of every slot, whether the stockpile has
// cards) and knows nothing of the game's objects, so the same choice serves every front: the
// level tool's simulations feed it from the real scene, the hint asks it what to show.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace game {

// A board card as the player sees it. `over` holds the ids of the cards that still lie on
// it; `under` the ids of the cards it lies on.
struct BotCard {
    int32_t id = -1;
    int32_t value = -1; // 0 to 51; 70 for a joker
    bool faceUp = false;
    bool removed = false;
    bool special = false;
    bool flying = false;
    std::vector<int32_t> under;
    std::vector<int32_t> over;
};

// The top card of one slot; value -1 when the slot is empty.
struct BotSlot {
    int32_t value = -1;
    bool flying = false;
};

struct BotView {
    std::vector<BotCard> cards;
    std::vector<BotSlot> slots;
    bool stockpileEmpty = false;
};

// Where a pressed card lies: a board card (by id) or the top of a slot (by index).
struct BotTarget {
    bool slot = false;
    int32_t index = -1; // the card's id, or the slot's index
};

struct BotMove {
    enum Kind { MATCH, DEAL } kind = DEAL;
    BotTarget first;
    BotTarget second;
};

enum class BotStrategy { GREEDY, RANDOM };

// "greedy" and "random"; false for any other name.
bool parseStrategy(const std::string& name, BotStrategy& out);

// Two values match when they have the same rank or one of them is the joker.
bool valuesMatch(int32_t a, int32_t b);

// greedy: among the pairs that match, the one that takes the most special cards, then
// uncovers the most cards, then takes the most board cards (slot cards keep); random: any
// pair that matches. Both deal (press the deck area) only when no pair is left; `rng` breaks
// ties and makes the random choice.
BotMove chooseMove(const BotView& view, BotStrategy strategy, std::mt19937& rng);

} // namespace game
