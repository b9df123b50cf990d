/*
 * Deals card values from a shoe, owns the cards made with them and judges pairs. A drawn value
 * leaves the shoe, and the next draw from an empty shoe refills it. A press goes through
 * pressHandling, which has matchRule compare the card with the selection and, on a pair, has
 * carryOutMatch signal it and mark both cards removed. The selection, the partner and the two
 * match stacks are raw pointers to cards owned by cards_, so they are valid only while those cards
 * live.
 */
#include "game/gameplay/deck.h"

#include "game/gameplay/card_sheet.h"
#include "game/gameplay/clock.h"
#include "game/gameplay/signals.h"

#include <algorithm>
#include <cstdlib>

namespace game {

sgDeck::sgDeck(sgCardSheet* sheet, TAM::gEventHub* hub, TAM::TC_RANDOM* random,
               const sgClock* clock)
    : sheet_(sheet), hub_(hub), random_(random), clock_(clock) {
    listener_.listen(
        OPTION_FACES_CHANGED, this,
        +[](void* deck) { static_cast<sgDeck*>(deck)->onFacesChanged(); });
    listener_.listen(
        OPTION_BACK_CHANGED, this,
        +[](void* deck) { static_cast<sgDeck*>(deck)->onBackChanged(); });
    if (hub_ != nullptr) {
        hub_->addListener(&listener_);
    }
}

// The listener leaves the hub when it is destroyed; the cards go first.
sgDeck::~sgDeck() {
    cards_.clear();
}

void sgDeck::reset() {
    if (clock_ != nullptr) {
        random_->seed(clock_->milliseconds());
    }
    // The pointers cleared below refer to the cards destroyed here, so they must be dropped in the
    // same call. The emptied shoe is refilled by the next drawValue.
    cards_.clear();
    shoe_.clear();
    selected_ = nullptr;
    partner_ = nullptr;
    firstStack_.clear();
    secondStack_.clear();
}

void sgDeck::refillShoe() {
    shoe_.clear();
    for (int32_t v = 0; v < deckSize_; ++v) {
        shoe_.push_back(v);
    }
}

int32_t sgDeck::drawValue() {
    if (shoe_.empty()) {
        refillShoe();
    }
    int32_t size = static_cast<int32_t>(shoe_.size());
    int32_t index = random_->nextInt(0, size); // 0 .. size - 1
    int32_t value = shoe_[static_cast<size_t>(index)];
    shoe_.erase(shoe_.begin() + index);
    return value;
}

sgCard* sgDeck::append(std::unique_ptr<sgCard> card) {
    card->refreshPictures();
    // The cards are held by unique_ptr, so the pointer returned stays good when the vector grows.
    cards_.push_back(std::move(card));
    return cards_.back().get();
}

sgCard* sgDeck::makeCardFromState(sgCardState& state) {
    state.value = drawValue();
    auto card = std::make_unique<sgCard>(sheet_, this);
    card->layout.copyFrom(state);
    card->live.copyFrom(state);
    // The drawn value is the card's for this deal only: a restart, a replay and a reshuffle
    // draw it afresh, or a player could learn the stockpile's order.
    card->layout.value = -1;
    return append(std::move(card));
}

sgCard* sgDeck::makePlainCard() {
    int32_t value = drawValue();
    auto card = std::make_unique<sgCard>(sheet_, this);
    card->setValue(value);
    return append(std::move(card));
}

void sgDeck::redeal() {
    shoe_.clear();
    for (auto& card : cards_) {
        // The reset comes first; setValue then prefers a layout value over the drawn one, yet the
        // draw has still left the shoe.
        card->resetToLayout();
        card->setValue(drawValue());
    }
}

void sgDeck::reshuffleValues() {
    shoe_.clear();
    for (auto& card : cards_) {
        card->setValue(drawValue());
    }
}

sgCard* sgDeck::findById(int32_t id) {
    // The id is allowed even when no card is found. From then on pressHandling refuses cards whose
    // id is not listed, until a match or clearAllowedIds empties the list.
    allowedIds_.push_back(id);
    for (auto& card : cards_) {
        if (card->live.id == id) {
            return card.get();
        }
    }
    return nullptr;
}

void sgDeck::deselect() {
    if (selected_ != nullptr) {
        selected_->live.selected = false;
        selected_ = nullptr;
    }
}

int32_t sgDeck::pressHandling(sgCard* card) {
    if (!allowedIds_.empty() &&
        std::find(allowedIds_.begin(), allowedIds_.end(), card->live.id) == allowedIds_.end()) {
        return 1;
    }
    if (matchRule(card)) {
        carryOutMatch();
        return 2;
    }
    if (hub_ != nullptr) {
        raiseCard(*hub_, SIGNAL_CARD_SELECTED, card);
    }
    return 0;
}

bool sgDeck::matchRule(sgCard* card) {
    sgCard* first = selected_;
    if (first == nullptr || card == nullptr || card == first) {
        selected_ = card;
        return false;
    }
    if (first->isJoker() || card->isJoker()) {
        partner_ = card;
        return true;
    }
    // Ranks repeat every 13 values: 4 and 30 differ by 26, which 13 divides, so they pair; 5 and
    // 17 differ by 12 and do not.
    int32_t difference = std::abs(first->live.value - card->live.value);
    if (difference % sgCardSheet::kColumns == 0) {
        partner_ = card; // the same rank, whatever the suits
        return true;
    }
    first->live.selected = false;
    selected_ = card;
    return false;
}

void sgDeck::carryOutMatch() {
    // Emptied before the signal, so ids that listeners allow while it is delivered are not wiped
    // by this match.
    allowedIds_.clear();
    // The pair is kept on the stacks because a nested match leaves selected_ and partner_ null.
    firstStack_.push_back(selected_);
    secondStack_.push_back(partner_);
    if (hub_ != nullptr) {
        raiseCards(*hub_, SIGNAL_CARDS_MATCHED, selected_, partner_);
    }
    // Nested matches pushed and popped their own pairs; the tops are this match's cards.
    sgCard* first = firstStack_.back();
    sgCard* second = secondStack_.back();
    firstStack_.pop_back();
    secondStack_.pop_back();
    if (first != nullptr) {
        first->markRemoved();
    }
    if (second != nullptr) {
        second->markRemoved();
    }
    selected_ = nullptr;
    partner_ = nullptr;
}

void sgDeck::onFacesChanged() {
    for (auto& card : cards_) {
        card->refreshPictures();
    }
}

void sgDeck::onBackChanged() {
    for (auto& card : cards_) {
        card->setBackFrame(sheet_->backId);
    }
}

} // namespace game
