#pragma once
// sgBoard: the board cards of a level and the stockpile area below them. It builds a level from
// its file, deals the cards in from the screen corners, flies matched cards away, uncovers the
// cards they lay on and clears the board away again.
#include "engine/core/any.h"
#include "engine/core/events.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/context.h"
#include "game/gameplay/deck.h"
#include "game/gameplay/level_file.h"
#include "game/gameplay/stockpile.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class sgBoard {
public:
    sgBoard(sgCardSheet* sheet, const sgContext& context);
    sgBoard(const sgBoard&) = delete;
    sgBoard& operator=(const sgBoard&) = delete;
    ~sgBoard();

    // Reads `cards_board` (when present) and the stockpile area's `cards_deck`.
    void loadResources(const pugi::xml_node& settingsRoot);
    void unloadResources();

    // Builds the level from its `level` element for the player (its counters). A level that
    // cannot be built is refused with the reason in error and leaves the board as it was.
    bool loadLevel(const pugi::xml_node& level, const TAM::gAnyDict* player,
                   std::string* error = nullptr);
    // deal false: the cards are built but not dealt in (a continued frame places them first).
    bool loadLevel(const sgLevelData& level, const TAM::gAnyDict* player, bool deal = true);
    // The drawing order, as a saved frame gives it back.
    void setCards(std::vector<sgCard*> cards) { cards_ = std::move(cards); }

    // Mode 1 leaves removed cards where they are; mode 0 takes every card.
    void dealIn(int32_t mode);
    void clearAway(int32_t mode);
    void clearAwayWithCallback(sgCallback callback);
    void replay();
    void restart();
    void reshuffle();
    void flyMatchedCardAway(sgCard* card);
    void recordRoll();
    int32_t specialsCollected() const;

    void draw();
    void update();
    void hoverTest();
    // The stockpile area's press, then (unless input is blocked) every board card's, lowest
    // first. True when a press led to a match.
    bool press(int32_t code);
    void release(int32_t code);
    // The board card with that id in list order (without touching the deck's allowed ids).
    sgCard* cardById(int32_t id) const;
    // The end of the given corner's flight: 0 top left, 1 top right, 2 bottom left, 3 bottom
    // right, 400 pixels outside the picture.
    TAM::TS_VECTOR2 corner(int32_t index) const;

    sgDeck& deck() { return deck_; }
    const sgDeck& deck() const { return deck_; }
    sgStockpile& stockpile() { return stockpile_; }
    const sgStockpile& stockpile() const { return stockpile_; }
    const std::vector<sgCard*>& cards() const { return cards_; }
    const TAM::gAnyDict* player() const { return player_; }
    sgCardSheet* sheet() const { return sheet_; }

    std::vector<int32_t> rolls;
    int32_t baseline = 0;
    bool active = false;
    bool allSpecials = false;
    // Set once the frame has ended: a pin still in the air, or a click on the empty deck,
    // adds no roll to a finished frame. Cleared by a new level and a restart.
    bool rollsClosed = false;
    bool inputBlocked = false;
    bool busy = false;
    int32_t levelNumber = 0;
    int32_t stockpileCount = 0;
    uint32_t bonusCount = 0;
    int32_t specialsTotal = 0;
    sgFlyProperty flyAway;
    sgFlyProperty showLevel;
    // Deal-in and clearing: landed, started, and what runs when the last one lands.
    int32_t dealDone = 0, dealStarted = 0;
    sgCallback dealCallback;
    int32_t clearDone = 0, clearStarted = 0;
    sgCallback clearCallback;

private:
    void chooseBonusCards();
    void sortCards();
    void onCardsMatched(sgCard* first, sgCard* second);
    void onMatchedCardLanded(sgCard* card);
    void dealFinished();
    void redealAndDealIn();

    TAM::gListener listener_;
    sgContext context_;
    sgCardSheet* sheet_;
    sgDeck deck_;
    sgStockpile stockpile_;
    const TAM::gAnyDict* player_ = nullptr;
    std::vector<sgCard*> cards_;
};

} // namespace game
