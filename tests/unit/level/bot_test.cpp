// The simulate bot's choices: which pair the greedy player takes, and when it deals.
#include "tools/level/bot.h"

#include <gtest/gtest.h>

namespace {

using namespace level_tool;

// Both lists hold card ids: under names the cards this one covers, over names those that cover it.
// A card is face up exactly when nothing lies over it, so the tests set only the lists.
BotCard card(int32_t id, int32_t value, std::vector<int32_t> under = {},
             std::vector<int32_t> over = {}) {
    BotCard c;
    c.id = id;
    c.value = value;
    c.under = std::move(under);
    c.over = std::move(over);
    // This reads the member, since the parameter has already been moved from.
    c.faceUp = c.over.empty();
    return c;
}

// A slot value of -1 means an empty slot, and by default both are empty.
BotView view(std::vector<BotCard> cards, std::vector<int32_t> slots = {-1, -1}) {
    BotView v;
    v.cards = std::move(cards);
    for (int32_t value : slots) {
        v.slots.push_back({value, false});
    }
    return v;
}

// The order of the two cards in a move does not matter. A target is a slot position when slot is
// true, otherwise a card id and not an index into the view.
bool takes(const BotMove& move, BotTarget a, BotTarget b) {
    auto same = [](BotTarget x, BotTarget y) { return x.slot == y.slot && x.index == y.index; };
    return move.kind == BotMove::MATCH && ((same(move.first, a) && same(move.second, b)) ||
                                           (same(move.first, b) && same(move.second, a)));
}

TEST(Bot, ValuesMatchByRankOrJoker) {
    struct Case {
        int32_t a, b;
        // Values 13 apart share a rank: 3, 16 and 42 match, as do 12 and 25, while 0 and 51 have
        // ranks 0 and 12. The value 70 is a joker and matches anything.
        bool match;
    } cases[] = {{3, 3, true},   {3, 16, true}, {3, 42, true},  {3, 4, false},
                 {0, 51, false}, {70, 9, true}, {70, 70, true}, {12, 25, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(valuesMatch(c.a, c.b), c.match) << c.a << " " << c.b;
    }
}

TEST(Bot, GreedyTakesSpecialsFirstThenUncovers) {
    std::mt19937 rng(1);
    // 1 and 2 (threes) free a covered card; 3 and 4 (fives) free nothing but 4 is a pin.
    BotCard pin = card(4, 18);
    pin.special = true;
    BotView v = view({card(1, 3, {9}), card(2, 16, {9}), card(3, 5), pin, card(9, 30, {}, {1, 2})});
    EXPECT_TRUE(takes(chooseMove(v, BotStrategy::GREEDY, rng), {false, 3}, {false, 4}));

    // Without the pin, the fives bring nothing, while taking the threes frees card 9.
    v.cards[3].special = false;
    EXPECT_TRUE(takes(chooseMove(v, BotStrategy::GREEDY, rng), {false, 1}, {false, 2}));
}

TEST(Bot, GreedyKeepsSlotCardsWhenABoardPairIsAsGood) {
    std::mt19937 rng(2);
    // 7, 20 and 33 all have the same rank, so the slot card could be used too, yet the board pair
    // is preferred.
    BotView v = view({card(1, 7), card(2, 20)}, {33, -1});
    EXPECT_TRUE(takes(chooseMove(v, BotStrategy::GREEDY, rng), {false, 1}, {false, 2}));
}

TEST(Bot, DealsOnlyWhenNoPairIsFree) {
    std::mt19937 rng(3);
    // Face-down, removed and flying cards are out of reach; so is a slot card in flight.
    BotCard down = card(2, 16, {}, {5});
    BotCard gone = card(3, 29);
    gone.removed = true;
    BotCard flying = card(4, 42);
    flying.flying = true;
    BotView v = view({card(1, 3), down, gone, flying, card(5, 8, {2})}, {1, 3});
    v.slots[1].flying = true;
    for (BotStrategy s : {BotStrategy::GREEDY, BotStrategy::RANDOM}) {
        EXPECT_EQ(chooseMove(v, s, rng).kind, BotMove::DEAL);
    }
    // Once the slot card has landed, it pairs with card 1 and is the only possible match, so even
    // the random player must take it.
    v.slots[1].flying = false;
    EXPECT_TRUE(takes(chooseMove(v, BotStrategy::RANDOM, rng), {false, 1}, {true, 1}));
}

} // namespace
