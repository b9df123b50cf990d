// The gameplay scene's frame as a whole: taking it and putting it back (the saved frame and
// undo share it), the undo history of the try, and the hint.
#include "game/gameplay/gameplay.h"

#include "engine/gui/window.h"
#include "game/gameplay/board.h"
#include "game/gameplay/move_bot.h"
#include "game/progression/player_solitaire.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <unordered_map>

namespace game {

namespace {

// Far more than a try ever has: an endless history is never kept.
constexpr size_t kMaxHistory = 512;
// And never more memory than this: a level whose cards each lie on hundreds of others makes
// states of megabytes, and a try can take back only the newest of them.
constexpr size_t kHistoryBytes = size_t{64} << 20;

size_t stateBytes(const sgFrameState& state) {
    size_t bytes = sizeof state + state.cards.size() * sizeof(sgFrameCard);
    for (const sgFrameCard& card : state.cards) {
        bytes += (card.under.size() + card.over.size()) * sizeof(int32_t);
    }
    return bytes;
}
constexpr float kHintSeconds = 2.0f;

void storeTransform(const TAM::TS_TRANSFORM3& t, float* out) {
    const TAM::TS_VECTOR3* parts[] = {&t.hotSpot, &t.rotation, &t.scale, &t.position};
    for (int i = 0; i < 4; ++i) {
        out[i * 3] = parts[i]->x;
        out[i * 3 + 1] = parts[i]->y;
        out[i * 3 + 2] = parts[i]->z;
    }
}

void loadTransform(const float* in, TAM::TS_TRANSFORM3& t) {
    TAM::TS_VECTOR3* parts[] = {&t.hotSpot, &t.rotation, &t.scale, &t.position};
    for (int i = 0; i < 4; ++i) {
        *parts[i] = {in[i * 3], in[i * 3 + 1], in[i * 3 + 2]};
    }
}

} // namespace

// --- the frame, whole ----------------------------------------------------------------------

sgFrameState sgGameplay::captureFrame() const {
    sgFrameState state;
    state.levelFile = levelFile_;
    state.levelDigest = levelDigest_;
    state.levelIndex = host_.currentLevelIndex();
    if (gPlayer_Solitaire* player = host_.currentPlayer()) {
        state.difficulty = player->difficulty();
    }
    state.random = context_.random != nullptr ? context_.random->state : 0;
    const sgDeck& deck = board_->deck();
    std::unordered_map<const sgCard*, int32_t> index;
    for (const auto& card : deck.cards()) {
        index[card.get()] = static_cast<int32_t>(state.cards.size());
        sgFrameCard saved;
        saved.id = card->live.id;
        saved.zLayer = card->live.zLayer;
        saved.value = card->live.value;
        saved.layoutValue = card->layout.value;
        saved.special = card->live.special;
        saved.bonus = card->live.bonus;
        saved.layoutBonus = card->layout.bonus;
        saved.removed = card->live.removed;
        storeTransform(card->live.transform, saved.transform);
        saved.under = card->live.under;
        saved.over = card->live.over;
        state.cards.push_back(std::move(saved));
    }
    auto indices = [&index](const std::vector<sgCard*>& cards) {
        std::vector<int32_t> out;
        for (const sgCard* card : cards) {
            out.push_back(index.at(card));
        }
        return out;
    };
    const sgStockpile& stockpile = board_->stockpile();
    state.board = indices(board_->cards());
    state.stockpile = indices(stockpile.stockpile);
    for (const sgSlot& slot : stockpile.slots) {
        state.slots.push_back(indices(slot.cards));
    }
    state.abyss = indices(stockpile.abyss.cards);
    state.shoe = deck.shoe();
    state.rolls = board_->rolls;
    state.baseline = board_->baseline;
    state.allSpecials = board_->allSpecials;
    state.tryNumber = stockpile.tryNumber;
    state.scoreStart = scoreStart();
    state.scoreEarned = scoreEarned();
    if (sgCounterStore* counters = host_.counters()) {
        state.money = counters->counter("player_money");
    }
    state.multiplierValue = multiplier_.value;
    state.multiplierPercent = multiplier_.percent;
    state.multiplierCharge = multiplier_.charge;
    state.jokerArmed = jokerArmed_;
    return state;
}

bool sgGameplay::applyFrame(const sgFrameState& state, bool dealIn) {
    sgDeck& deck = board_->deck();
    sgStockpile& stockpile = board_->stockpile();
    size_t boardCount = board_->cards().size();
    // A state from another level (or another version of it) is refused before anything moves.
    if (state.cards.size() != deck.cards().size() || state.board.size() != boardCount ||
        state.slots.size() < stockpile.slots.size()) {
        return false;
    }
    for (size_t i = 0; i < state.cards.size(); ++i) {
        bool onBoard = std::find(state.board.begin(), state.board.end(), static_cast<int32_t>(i)) !=
                       state.board.end();
        if (state.cards[i].id != deck.cards()[i]->live.id || onBoard != (i < boardCount)) {
            return false;
        }
    }
    clearHint();
    deck.deselect();
    for (size_t i = 0; i < state.cards.size(); ++i) {
        const sgFrameCard& saved = state.cards[i];
        sgCard& card = *deck.cards()[i];
        card.live.zLayer = saved.zLayer;
        card.live.special = saved.special;
        card.live.bonus = saved.bonus;
        card.live.removed = saved.removed;
        card.live.selected = false;
        card.live.hovered = false;
        card.live.under = saved.under;
        card.live.over = saved.over;
        card.layout.value = saved.layoutValue;
        card.layout.bonus = saved.layoutBonus;
        card.takeValue(saved.value);
        loadTransform(saved.transform, card.live.transform);
        card.refreshHitPolygon();
    }
    auto cards = [&deck](const std::vector<int32_t>& indices) {
        std::vector<sgCard*> out;
        for (int32_t i : indices) {
            out.push_back(deck.cards()[static_cast<size_t>(i)].get());
        }
        return out;
    };
    board_->setCards(cards(state.board));
    if (state.slots.size() > stockpile.slots.size()) {
        stockpile.addSlots(static_cast<int32_t>(state.slots.size() - stockpile.slots.size()));
    }
    stockpile.stockpile = cards(state.stockpile);
    for (size_t k = 0; k < state.slots.size(); ++k) {
        stockpile.slots[k].cards = cards(state.slots[k]);
    }
    stockpile.abyss.cards = cards(state.abyss);
    stockpile.tryNumber = state.tryNumber;
    stockpile.setTriesLabel(stockpile.maxTryCount - state.tryNumber);
    stockpile.layOut();
    deck.setShoe(state.shoe);
    board_->rolls = state.rolls;
    board_->baseline = state.baseline;
    board_->allSpecials = state.allSpecials;
    if (context_.random != nullptr) {
        context_.random->state = state.random;
    }
    setValue("score_start", state.scoreStart);
    setValue("score_earned", state.scoreEarned);
    if (!dealIn) {
        // Undo gives the coins of the moves it takes back; a continued frame finds them in
        // the players file, saved with it.
        if (sgCounterStore* counters = host_.counters()) {
            counters->setCounter("player_money", state.money);
        }
    }
    multiplier_.value = state.multiplierValue;
    multiplier_.percent = state.multiplierPercent;
    multiplier_.charge = state.multiplierCharge;
    refreshMultiplierValues();
    jokerArmed_ = state.jokerArmed;
    frameEnded_ = false;
    lastResult_ = -1;
    // The pins panel shows the rolls so far and the one in progress.
    refreshRollValues();
    if (dealIn) {
        board_->dealIn(1);
    }
    return true;
}

int32_t sgGameplay::continueLevel(const std::string& path, const sgFrameState& state) {
    pugi::xml_document document;
    if (!host_.openLevelFile(path, document)) {
        return -1;
    }
    // Built without its deal-in, so nothing flies to where the frame has no card.
    if (!loadLevelDocument(document, false)) {
        return -1;
    }
    levelFile_ = path;
    // The level's start is told now, before the frame is put back: told later, it would wind
    // the multiplier and the pins panel back to a fresh frame.
    hub_.dispatchPending();
    if (state.levelFile != levelFile_ || state.levelDigest != levelDigest_ ||
        !applyFrame(state, true)) {
        board_->dealIn(0);
        return 0;
    }
    return 1;
}

bool sgGameplay::settled() const {
    if (board_->busy || board_->stockpile().busy) {
        return false;
    }
    for (const auto& card : board_->deck().cards()) {
        if (card->live.flying || card->flightsQueued() > 0) {
            return false;
        }
    }
    return true;
}

// --- saving and the undo history -------------------------------------------------------------

void sgGameplay::frameChanged(bool endsUndo) {
    frameDirty_ = true;
    undoBarrier_ = undoBarrier_ || endsUndo;
}

void sgGameplay::settleFrame() {
    if (!loaded || !board_->active || !settled()) {
        return;
    }
    if (!frameDirty_ && !needBase_) {
        // While nothing moves the multiplier still runs down: the state a move would take
        // back is the one just before it.
        if (!history_.empty() && !frameEnded_) {
            history_.back() = captureFrame();
        }
        return;
    }
    if (board_->allSpecials && !frameEnded_) {
        // The last pin has landed and the frame's end is still to be told: a frame kept now
        // would never end.
        return;
    }
    bool changed = frameDirty_;
    frameDirty_ = false;
    needBase_ = false;
    if (frameEnded_) {
        history_.clear();
        return;
    }
    sgFrameState state = captureFrame();
    if (undoBarrier_) {
        history_.clear();
        undoBarrier_ = false;
    }
    if (undoAllowed()) {
        history_.push_back(state);
        size_t bytes = 0;
        for (const sgFrameState& kept : history_) {
            bytes += stateBytes(kept);
        }
        // The oldest go first; the state shown now and the one before it always stay.
        size_t drop = 0;
        while (history_.size() - drop > 2 &&
               (history_.size() - drop > kMaxHistory || bytes > kHistoryBytes)) {
            bytes -= stateBytes(history_[drop]);
            ++drop;
        }
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    // The tutorial's first frame is led step by step: it is not one to continue later.
    if (changed && host_.passedTutorial()) {
        host_.saveFrame(state);
    }
}

bool sgGameplay::undoAllowed() const {
    const gPlayer_Solitaire* player = host_.currentPlayer();
    return player == nullptr || player->difficulty() == 0;
}

bool sgGameplay::helpAllowed() const {
    // The tutorial's steps name the moves themselves; a move taken back or hinted would leave
    // them behind.
    return host_.passedTutorial();
}

bool sgGameplay::canUndo() const {
    return undoAllowed() && helpAllowed() && history_.size() >= 2 && !frameDirty_ &&
           !undoBarrier_ && !frameEnded_ && !jokerArmed_ && board_->active && takesInput() &&
           settled();
}

void sgGameplay::saveBeforeClosing() {
    if (!loaded || !board_->active || frameEnded_) {
        return;
    }
    // A move whose cards are still in the air is kept as it will land.
    float frame = TAM::g_frameDelta;
    TAM::g_frameDelta = 1.0f / 60.0f;
    for (int32_t i = 0; i < 1200 && !(settled() && hub_.pending().empty()); ++i) {
        board_->update();
        hub_.dispatchPending();
    }
    TAM::g_frameDelta = frame;
    settleFrame();
}

bool sgGameplay::undo() {
    // The last move is in the history once everything it moved has landed.
    settleFrame();
    if (!canUndo()) {
        return false;
    }
    history_.pop_back();
    if (!applyFrame(history_.back(), false)) {
        history_.clear();
        return false;
    }
    host_.playSound("card_fly");
    host_.saveFrame(history_.back());
    return true;
}

void sgGameplay::refreshUndoButton() {
    TAM::G_WINDOW* window = hud_->find("HUD_UNDO");
    if (window == nullptr) {
        return;
    }
    // Every frame counts in hard mode: there is no button to take a move back.
    if (!undoAllowed()) {
        window->gui().hideButton(1);
        return;
    }
    window->gui().showButton(1);
    if (TAM::TC_GUI_OBJECT* button = window->gui().find(1)) {
        button->setEnabled(canUndo());
    }
}

// --- the hint --------------------------------------------------------------------------------

sgHint sgGameplay::findHint() const {
    sgHint hint;
    const sgStockpile& stockpile = board_->stockpile();
    BotView view;
    for (const sgCard* card : board_->cards()) {
        BotCard seen;
        seen.id = card->live.id;
        seen.value = card->live.value;
        // Only what the player sees: a card face up with nothing on it.
        seen.faceUp = card->showsFace() && card->live.over.empty();
        seen.removed = card->live.removed;
        seen.special = card->live.special;
        seen.flying = card->live.flying;
        seen.under = card->live.under;
        seen.over = card->live.over;
        view.cards.push_back(std::move(seen));
    }
    for (const sgSlot& slot : stockpile.slots) {
        BotSlot seen;
        if (!slot.cards.empty()) {
            seen.value = slot.cards.back()->live.value;
            seen.flying = slot.cards.back()->live.flying;
        }
        view.slots.push_back(seen);
    }
    view.stockpileEmpty = stockpile.stockpile.empty();
    // Ties are broken the same way every time: the same table shows the same hint.
    std::mt19937 rng(1);
    BotMove move = chooseMove(view, BotStrategy::GREEDY, rng);
    if (move.kind == BotMove::MATCH) {
        hint.kind = sgHint::CARDS;
        for (const BotTarget& target : {move.first, move.second}) {
            if (target.slot) {
                hint.cards.push_back(
                    stockpile.slots[static_cast<size_t>(target.index)].cards.back());
            } else {
                hint.cards.push_back(board_->cardById(target.index));
            }
        }
    } else if (!stockpile.stockpile.empty()) {
        hint.kind = sgHint::DECK;
        hint.cards.push_back(stockpile.stockpile.back());
    } else {
        hint.kind = sgHint::END_TRY;
    }
    return hint;
}

bool sgGameplay::showHint() {
    if (!loaded || !board_->active || frameEnded_ || !takesInput() || !helpAllowed()) {
        return false;
    }
    if (!undoAllowed()) {
        sgCounterStore* counters = host_.counters();
        if (counters == nullptr || counters->counter("player_money") < hintCost_) {
            host_.showNotice(formatWithValue(host_.text("hud_hint_no_coins"), hintCost_));
            return false;
        }
        counters->takeCounter("player_money", hintCost_);
    }
    clearHint();
    hint_ = findHint();
    for (sgCard* card : hint_.cards) {
        card->live.hinted = true;
    }
    if (hint_.kind == sgHint::END_TRY) {
        host_.showNotice(host_.text("hud_hint_end_try"));
    }
    hintTime_ = kHintSeconds;
    host_.playSound("card_select");
    return true;
}

void sgGameplay::clearHint() {
    for (sgCard* card : hint_.cards) {
        card->live.hinted = false;
    }
    hint_ = {};
    hintTime_ = 0.0f;
}

void sgGameplay::updateHint(float dt) {
    if (hintTime_ <= 0.0f) {
        return;
    }
    hintTime_ -= dt;
    if (hintTime_ <= 0.0f) {
        clearHint();
    }
}

} // namespace game
