#pragma once
// sgDeck: makes every card of a level from a shoe of 52 values, owns them, holds the current
// selection and decides whether two selected cards match.
#include "engine/core/events.h"
#include "engine/service/timer.h"
#include "game/gameplay/card.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class sgCardSheet;
class sgClock;

class sgDeck {
public:
    static constexpr int32_t kDeckSize = 52;

    // None of the pointers is owned. The deck registers for the card-look option events.
    sgDeck(sgCardSheet* sheet, TAM::gEventHub* hub, TAM::TC_RANDOM* random, const sgClock* clock);
    sgDeck(const sgDeck&) = delete;
    sgDeck& operator=(const sgDeck&) = delete;
    ~sgDeck();

    // Reseeds the generator from the clock, destroys every card, empties the shoe, clears the
    // selection and the partner. The allowed ids stay.
    void reset();
    // A card whose two states are copies of state, which first gets a value from the shoe.
    sgCard* makeCardFromState(sgCardState& state);
    // A card with new states whose value comes from the shoe (a layout value set later wins).
    sgCard* makePlainCard();
    // Every card back to its layout, with fresh values.
    void redeal();
    // Fresh values only; flags, lists and places stay.
    void reshuffleValues();
    // Adds id to the allowed ids and answers the first card with that live id, or null.
    sgCard* findById(int32_t id);
    void clearAllowedIds() { allowedIds_.clear(); }
    void deselect();
    // The values still in the shoe, as a saved frame gives them back.
    void setShoe(std::vector<int32_t> shoe) { shoe_ = std::move(shoe); }

    // 1: refused (not an allowed id); 2: a match was carried out; 0: the card-selected signal
    // went out.
    int32_t pressHandling(sgCard* card);
    // True when card completes a pair with the selection (it becomes the partner); otherwise
    // the card becomes the selection.
    bool matchRule(sgCard* card);
    // Signals the selection and its partner as matched, then marks exactly that pair removed.
    // Listeners may carry out further matches while the signal is delivered.
    void carryOutMatch();

    // Refills when empty, then takes a uniformly drawn value out of the shoe.
    int32_t drawValue();
    void refillShoe();

    // Card-look option events.
    void onFacesChanged();
    void onBackChanged();

    sgCard* selected() const { return selected_; }
    sgCard* partner() const { return partner_; }
    // For the special-cards bonus and the tutorial: set the pair directly.
    void setSelected(sgCard* card) { selected_ = card; }
    void setPartner(sgCard* card) { partner_ = card; }
    const std::vector<std::unique_ptr<sgCard>>& cards() const { return cards_; }
    const std::vector<int32_t>& shoe() const { return shoe_; }
    const std::vector<int32_t>& allowedIds() const { return allowedIds_; }
    std::vector<int32_t>& allowedIds() { return allowedIds_; }
    sgCardSheet* sheet() const { return sheet_; }
    TAM::TC_RANDOM& random() const { return *random_; }
    TAM::gEventHub* hub() const { return hub_; }

private:
    sgCard* append(std::unique_ptr<sgCard> card);

    TAM::gListener listener_;
    int32_t deckSize_ = kDeckSize;
    sgCardSheet* sheet_;
    TAM::gEventHub* hub_;
    TAM::TC_RANDOM* random_;
    const sgClock* clock_;
    std::vector<int32_t> shoe_;
    std::vector<std::unique_ptr<sgCard>> cards_;
    std::vector<int32_t> allowedIds_;
    sgCard* selected_ = nullptr;
    sgCard* partner_ = nullptr;
    std::vector<sgCard*> firstStack_;
    std::vector<sgCard*> secondStack_;
};

} // namespace game
