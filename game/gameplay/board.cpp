/*
 * Builds a level's cards, flies them in and out, and turns collected special cards into rolls.
 * Loading makes the cards through the deck and starts the deal; after that, update advances the
 * flights and their landings drive the rest, the last one clearing busy and running a one-shot
 * callback that leads to the next phase, such as clear, redeal, deal in. Matches arrive as a hub
 * signal, and the check for a finished set waits until a matched card lands. The card list holds
 * plain pointers in drawing order, so hovering walks it backwards, and loops whose calls may sort
 * it work on a copy.
 */
#include "game/gameplay/board.h"

#include "game/gameplay/signals.h"

#include <algorithm>
#include <iostream>

namespace game {

using namespace TAM;

// deck_ is declared before stockpile_ in the class, so the deck is already built when the
// stockpile area takes its address.
sgBoard::sgBoard(sgCardSheet* sheet, const sgContext& context)
    : context_(context), sheet_(sheet), deck_(sheet, context.hub, context.random, context.clock),
      stockpile_(&deck_, context) {
    // The unary plus turns each lambda into a plain function pointer, so the board travels as the
    // void pointer. That address stays valid because a board cannot be copied or moved.
    listener_.listen(SIGNAL_CARDS_MATCHED,
                     sgCardsClosure{this, +[](void* self, sgCard* a, sgCard* b) {
                                        static_cast<sgBoard*>(self)->onCardsMatched(a, b);
                                    }});
    listener_.listen(
        SIGNAL_STOCKPILE_EMPTY_CLICKED,
        gPlainClosure{this, +[](void* self) { static_cast<sgBoard*>(self)->recordRoll(); }});
    // After the stockpile area, which registered when it was made.
    if (context_.hub != nullptr) {
        context_.hub->addListener(&listener_);
    }
}

// Only the pointers are dropped here; the cards came from deck_, and clearing the list deletes
// none of them.
sgBoard::~sgBoard() {
    cards_.clear();
}

void sgBoard::loadResources(const pugi::xml_node& settingsRoot) {
    pugi::xml_node cardsBoard = settingsRoot.child("cards_board");
    if (cardsBoard) {
        flyAway.readXml(cardsBoard.child("card_fly_away"));
        showLevel.readXml(cardsBoard.child("cards_fly_show_level"));
    }
    stockpile_.loadResources(settingsRoot.child("cards_deck"));
}

void sgBoard::unloadResources() {
    stockpile_.unloadResources();
}

bool sgBoard::loadLevel(const pugi::xml_node& level, const gAnyDict* player, std::string* error) {
    sgLevelData data;
    std::string reason;
    if (!readLevel(level, data, reason)) {
        // Refused before anything changes: the board keeps the level it had.
        std::cerr << "level refused: " << reason << "\n";
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    return loadLevel(data, player);
}

bool sgBoard::loadLevel(const sgLevelData& level, const gAnyDict* player, bool deal) {
    player_ = player;
    stockpile_.setPlayer(player);
    stockpile_.clear();
    // Flights of the last level die with its cards: what waited for them goes too.
    dealCallback = nullptr;
    clearCallback = nullptr;
    stockpile_.finalCallback = nullptr;
    stockpile_.abyss.completion = nullptr;
    stockpile_.abyss.cards.clear();
    deck_.reset();
    cards_.clear();

    levelNumber = level.levelNumber;
    bonusCount = level.numberOfBonusCards;
    stockpileCount = level.numberOfCardsInStockPile;
    specialsTotal = 0;
    for (const sgLevelCard& element : level.cards) {
        sgCard* card = deck_.makePlainCard();
        cards_.push_back(card);
        // Both states are filled: layout is the place the card is dealt to and returns to, live is
        // what moves and changes during play.
        element.fillStates(card->layout, card->live);
        // The states came with a plain transform: the pictures centre it again.
        card->refreshPictures();
        if (card->live.special) {
            ++specialsTotal;
        }
    }
    // Bonus cards are drawn while the list still has the level's own order, so the card an index
    // picks does not depend on the sort by layer.
    chooseBonusCards();
    sortCards();
    stockpile_.build(stockpileCount);
    rolls.clear();
    rollsClosed = false;
    // With deal false SIGNAL_BOARD_SHOWN is not raised from here, though SIGNAL_LEVEL_STARTED
    // still is.
    if (deal) {
        dealIn(0);
    }
    active = true;
    baseline = 0;
    // A new level has all its pins standing; without this the last pin of the next level
    // after a cleared one would never end the frame.
    allSpecials = false;
    if (context_.hub != nullptr) {
        context_.hub->raise(SIGNAL_LEVEL_STARTED, true);
    }
    return true;
}

void sgBoard::chooseBonusCards() {
    // Drawn without repeating among all board cards; special cards drawn are passed over. A
    // level asking for more bonus cards than it has ordinary cards gets all of them.
    std::vector<sgCard*> candidates = cards_;
    uint32_t marked = 0;
    // Each draw takes a card out of the candidates, marked or not, so the loop ends even when the
    // wish cannot be met: 10 cards with 4 special ones and bonusCount 8 give 10 draws and 6 marks.
    while (marked < bonusCount && !candidates.empty()) {
        int32_t size = static_cast<int32_t>(candidates.size());
        int32_t index = deck_.random().nextInt(0, size);
        sgCard* card = candidates[static_cast<size_t>(index)];
        candidates.erase(candidates.begin() + index);
        if (!card->live.special) {
            card->markBonus();
            ++marked;
        }
    }
}

void sgBoard::sortCards() {
    // Lower layers come first and are drawn first. The sort is stable, so cards on the same layer
    // keep their order and do not swap places on screen after a match.
    std::stable_sort(cards_.begin(), cards_.end(), [](const sgCard* a, const sgCard* b) {
        return a->live.zLayer < b->live.zLayer;
    });
}

TS_VECTOR2 sgBoard::corner(int32_t index) const {
    float w = context_.screenWidth, h = context_.screenHeight;
    // The mask keeps the low two bits, so an index beyond 3 wraps round. In a 1024 x 768 picture
    // corner 3 is (1424, 1168).
    switch (index & 3) {
    case 0:
        return {-400.0f, -400.0f};
    case 1:
        return {w + 400.0f, -400.0f};
    case 2:
        return {-400.0f, h + 400.0f};
    default:
        return {w + 400.0f, h + 400.0f};
    }
}

void sgBoard::dealFinished() {
    busy = false;
    // The callback is moved out and the member emptied before the call, so it runs once and may
    // itself store a new callback or start another deal.
    sgCallback callback = std::move(dealCallback);
    dealCallback = nullptr;
    if (callback) {
        callback();
    }
    if (context_.hub != nullptr) {
        context_.hub->raise(SIGNAL_BOARD_SHOWN, true);
    }
}

void sgBoard::dealIn(int32_t mode) {
    busy = true;
    dealDone = 0;
    dealStarted = 0;
    std::vector<sgCard*> dealt = cards_;
    for (size_t i = 0; i < dealt.size(); ++i) {
        sgCard* card = dealt[i];
        if (mode == 1 && card->live.removed) {
            continue;
        }
        // The corner follows the place in the list, skipped cards included: cards 0, 4 and 8 come
        // from the top left, 1, 5 and 9 from the top right.
        TS_VECTOR2 start = corner(static_cast<int32_t>(i % 4));
        const TS_VECTOR3& turn = showLevel.transform.rotation;
        card->setRotation(turn.x, turn.y, turn.z);
        card->setPosition(start.x, start.y);
        // showLevel gives the time and delays, while its rotation serves as the starting pose; the
        // end of the flight is the card's own place in the layout.
        sgFlyProperty flight = showLevel;
        flight.transform = card->layout.transform;
        ++dealStarted;
        card->fly(flight, [this](sgCard* landed) {
            ++dealDone;
            landed->turnByOverList();
            // This works because every flight is queued before the first landing; were a card to
            // land inside the loop, 1 landed of 1 started would end the deal too early.
            if (dealDone == dealStarted) {
                dealFinished();
            }
        });
    }
    // With no card to fly no landing would ever come, so the deal is ended here; otherwise busy
    // would stay set.
    if (dealStarted == 0) {
        dealFinished();
    } else {
        context_.playSound("card_fly");
    }
}

void sgBoard::clearAway(int32_t mode) {
    busy = true;
    clearDone = 0;
    clearStarted = 0;
    deck_.deselect();
    std::vector<sgCard*> leaving = cards_;
    for (size_t i = 0; i < leaving.size(); ++i) {
        sgCard* card = leaving[i];
        if (mode == 1 && card->live.removed) {
            continue;
        }
        // Only the position is replaced. The rotation stays that of showLevel, the pose in which
        // dealIn starts its cards.
        sgFlyProperty flight = showLevel;
        TS_VECTOR2 end = corner(static_cast<int32_t>(i % 4));
        flight.transform.position = {end.x, end.y, 0.0f};
        ++clearStarted;
        card->fly(flight, [this](sgCard*) {
            if (++clearDone == clearStarted) {
                busy = false;
                sgCallback callback = std::move(clearCallback);
                clearCallback = nullptr;
                if (callback) {
                    callback();
                }
            }
        });
    }
    if (clearStarted == 0) {
        sgCallback callback = std::move(clearCallback);
        clearCallback = nullptr;
        if (callback) {
            callback();
        }
        busy = false;
    } else {
        context_.playSound("card_fly");
    }
}

void sgBoard::clearAwayWithCallback(sgCallback callback) {
    // Stored before clearAway, which runs it at once when no card has to leave.
    clearCallback = std::move(callback);
    clearAway(1);
    stockpile_.recallAll();
}

void sgBoard::redealAndDealIn() {
    deck_.redeal();
    // The sort follows the redeal so that it works on the layers the redeal leaves, not on those
    // of the last try.
    sortCards();
    dealIn(0);
    if (context_.hub != nullptr) {
        context_.hub->raise(SIGNAL_LEVEL_STARTED, true);
    }
}

// Clears only the cards still on the board, then deals all of them in again. The rolls so far are
// kept, so the next ones join the same frame; restart empties them.
void sgBoard::replay() {
    clearCallback = [this] { redealAndDealIn(); };
    clearAway(1);
    stockpile_.recallAll();
    allSpecials = false;
    baseline = 0;
}

void sgBoard::restart() {
    replay();
    rolls.clear();
    rollsClosed = false;
}

void sgBoard::reshuffle() {
    context_.playSound("reshuffle_use");
    // The values change only once the cards have left the picture. Removed cards stay out, and
    // rolls and baseline are untouched, so pins already collected still count.
    clearCallback = [this] {
        deck_.reshuffleValues();
        dealIn(1);
    };
    clearAway(1);
    stockpile_.returnSlots();
}

sgCard* sgBoard::cardById(int32_t id) const {
    for (sgCard* card : cards_) {
        if (card->live.id == id) {
            return card;
        }
    }
    return nullptr;
}

void sgBoard::flyMatchedCardAway(sgCard* card) {
    // The cards below are uncovered as the flight is queued, not when it lands. If card 7 lies
    // under 3 and 5, matching 3 leaves 5 in its list, and matching 5 empties the list and turns
    // card 7.
    for (int32_t id : card->live.under) {
        if (sgCard* below = cardById(id)) {
            below->removeFromOver(card->live.id);
        }
    }
    card->setZLayer(500);
    sgFlyProperty flight = flyAway;
    TS_VECTOR2 end = corner(deck_.random().nextInt(0, 4));
    flight.transform.position = {end.x, end.y, 0.0f};
    card->fly(flight, [this](sgCard* landed) { onMatchedCardLanded(landed); });
}

void sgBoard::onCardsMatched(sgCard* first, sgCard* second) {
    flyMatchedCardAway(first);
    flyMatchedCardAway(second);
    // Flying cards are drawn on top.
    sortCards();
}

int32_t sgBoard::specialsCollected() const {
    return static_cast<int32_t>(std::count_if(cards_.begin(), cards_.end(), [](const sgCard* c) {
        return c->live.special && c->live.removed;
    }));
}

void sgBoard::onMatchedCardLanded(sgCard* card) {
    if (!card->live.special) {
        return;
    }
    // Special cards alone get this far, so a level without them never raises the signal.
    // allSpecials keeps another special card landing after the set is complete from recording a
    // second roll.
    if (specialsCollected() >= specialsTotal && !allSpecials) {
        allSpecials = true;
        recordRoll();
        if (context_.hub != nullptr) {
            context_.hub->raise(SIGNAL_ALL_SPECIALS_COLLECTED, true);
        }
    }
}

void sgBoard::recordRoll() {
    if (rollsClosed) {
        return;
    }
    // A roll is what was collected since the last one: 4 special cards give roll 4 and baseline 4,
    // and 10 in all later give roll 6 and baseline 10.
    int32_t roll = specialsCollected() - baseline;
    baseline += roll;
    rolls.push_back(roll);
}

void sgBoard::draw() {
    if (!active) {
        return;
    }
    for (sgCard* card : cards_) {
        card->draw();
    }
    stockpile_.draw();
}

void sgBoard::update() {
    if (!active) {
        return;
    }
    stockpile_.update();
    // A landing may sort the list again: advance every card once, from a snapshot.
    std::vector<sgCard*> cards = cards_;
    for (sgCard* card : cards) {
        card->update();
    }
}

void sgBoard::hoverTest() {
    if (!active) {
        return;
    }
    stockpile_.hoverTest();
    // Cards are drawn in list order: only the last one under the pointer, the one seen on
    // top, takes it. Otherwise one click could select a card and match it with the one below.
    bool taken = false;
    for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) {
        // Cards below the taken one are not tested, so a hover left from an earlier frame is
        // cleared here.
        if (taken) {
            (*it)->live.hovered = false;
        } else if ((*it)->hoverTest()) {
            taken = true;
        }
    }
}

bool sgBoard::press(int32_t code) {
    if (!active) {
        return false;
    }
    bool matched = stockpile_.press(code);
    if (inputBlocked) {
        return matched;
    }
    // Every card gets the press, whatever the earlier ones did; a match sorts the list again.
    std::vector<sgCard*> cards = cards_;
    for (sgCard* card : cards) {
        // The call stands left of the ||; the other way round an earlier match would skip it, and
        // the later cards would miss the press.
        matched = card->press(code) || matched;
    }
    return matched;
}

void sgBoard::release(int32_t code) {
    if (!active) {
        return;
    }
    for (sgCard* card : cards_) {
        card->release(code);
    }
}

} // namespace game
