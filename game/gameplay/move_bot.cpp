/*
 * Picks the bot's next pair. freeCards() lists what can be played, and chooseMove() tries each
 * pair of them that valuesMatch() accepts and keeps the one with the highest key. The greedy key
 * puts special cards first, then cards uncovered, then board cards used, with a random number to
 * break ties; the random strategy uses that number alone.
 */
#include "game/gameplay/move_bot.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace game {

namespace {

constexpr int32_t kJoker = 70;
constexpr int32_t kRanks = 13;

struct Free {
    BotTarget target;
    int32_t value;
    // Points into the view's own card list, so the view must stay unchanged while these entries
    // are in use.
    const BotCard* card; // null for a slot card
};

// Cards in flight or with a negative value are left out. Board cards come before slots, so in a
// mixed pair the board card is the first target.
std::vector<Free> freeCards(const BotView& view) {
    std::vector<Free> out;
    for (const BotCard& card : view.cards) {
        if (card.faceUp && !card.removed && !card.flying && card.value >= 0) {
            out.push_back({{false, card.id}, card.value, &card});
        }
    }
    for (size_t k = 0; k < view.slots.size(); ++k) {
        const BotSlot& slot = view.slots[k];
        if (slot.value >= 0 && !slot.flying) {
            out.push_back({{true, static_cast<int32_t>(k)}, slot.value, nullptr});
        }
    }
    return out;
}

// The cards by id, made once per choice: the pairs look cards up by the thousand.
using CardIndex = std::unordered_map<int32_t, const BotCard*>;

CardIndex indexCards(const BotView& view) {
    CardIndex index;
    index.reserve(view.cards.size());
    for (const BotCard& card : view.cards) {
        index.emplace(card.id, &card); // a repeated id keeps the first, as a search would
    }
    return index;
}

const BotCard* findCard(const CardIndex& index, int32_t id) {
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

// How many cards turn face up when both cards of the pair leave the board.
int32_t uncovered(const CardIndex& index, const Free& a, const Free& b) {
    // Slot cards add nothing here, so a pair of two slot cards uncovers 0.
    std::vector<int32_t> leaving;
    for (const Free* f : {&a, &b}) {
        if (f->card != nullptr) {
            leaving.push_back(f->card->id);
        }
    }
    // A card lying under both leaving cards is met twice but must count once.
    std::unordered_set<int32_t> seen;
    int32_t count = 0;
    for (int32_t id : leaving) {
        // Found without a null check, as the leaving ids come from the same view the index was
        // built from.
        const BotCard* card = findCard(index, id);
        for (int32_t below : card->under) {
            const BotCard* lower = findCard(index, below);
            if (lower == nullptr || lower->removed || !seen.insert(below).second) {
                continue;
            }
            // Freed when nothing but the leaving pair lies on it: the first other card ends
            // the look, so a card under many others costs little.
            bool freed = std::all_of(lower->over.begin(), lower->over.end(), [&](int32_t o) {
                return std::find(leaving.begin(), leaving.end(), o) != leaving.end();
            });
            // all_of is true for an empty list, so that case is ruled out here. With cards 1 and 2
            // leaving, a lower card with over {1, 2} counts; one with over {1, 2, 5} does not.
            if (freed && !lower->over.empty()) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

// Names must match exactly, in lower case; on false, out is left untouched.
bool parseStrategy(const std::string& name, BotStrategy& out) {
    if (name == "greedy") {
        out = BotStrategy::GREEDY;
        return true;
    }
    if (name == "random") {
        out = BotStrategy::RANDOM;
        return true;
    }
    return false;
}

bool valuesMatch(int32_t a, int32_t b) {
    if (a == kJoker || b == kJoker) {
        return true;
    }
    // Equal ranks differ by a multiple of 13: 3 and 16 match, 5 and 44 match (39), 5 and 17 do not
    // (12).
    int32_t d = a > b ? a - b : b - a;
    return d % kRanks == 0;
}

BotMove chooseMove(const BotView& view, BotStrategy strategy, std::mt19937& rng) {
    std::vector<Free> cards = freeCards(view);
    CardIndex index;
    if (strategy == BotStrategy::GREEDY) {
        index = indexCards(view);
    }
    using Key = std::tuple<int32_t, int32_t, int32_t, uint32_t>;
    bool found = false;
    Key best{};
    BotMove move;
    for (size_t i = 0; i < cards.size(); ++i) {
        // Starting after i gives each pair once and never pairs a card with itself.
        for (size_t j = i + 1; j < cards.size(); ++j) {
            const Free& a = cards[i];
            const Free& b = cards[j];
            if (!valuesMatch(a.value, b.value)) {
                continue;
            }
            // One number is drawn per matching pair under either strategy. For random play the
            // first three parts stay 0, so the highest draw wins.
            Key key{0, 0, 0, static_cast<uint32_t>(rng())};
            if (strategy == BotStrategy::GREEDY) {
                int32_t specials = (a.card != nullptr && a.card->special ? 1 : 0) +
                                   (b.card != nullptr && b.card->special ? 1 : 0);
                int32_t board = (a.card != nullptr ? 1 : 0) + (b.card != nullptr ? 1 : 0);
                // Tuples compare from the left, so one special card outweighs any number of
                // uncovered ones: {1, 0, 1} beats {0, 5, 2}.
                key = Key{specials, uncovered(index, a, b), board, std::get<3>(key)};
            }
            // The first matching pair is taken whatever its key. If none matches, the move is
            // returned as it was default-made.
            if (!found || key > best) {
                found = true;
                best = key;
                move.kind = BotMove::MATCH;
                move.first = a.target;
                move.second = b.target;
            }
        }
    }
    return move;
}

} // namespace game
