/*
 * Writes a line-by-line account of the game to stdout for a program or person following it from
 * outside. frame() compares windows, trophies and the board with what it last saw and prints only
 * differences, while focus() does the same for the focused item. The board is described by
 * boardLine(), which stays silent until all cards are at rest, so positions in a printed line are
 * settled ones. The remembered states live in the gTrace object, so one object must serve
 * successive frames.
 */
#include "game/app/trace.h"

#include "engine/gui/window_manager.h"
#include "game/gameplay/board.h"
#include "game/gameplay/card.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_host.h"
#include "game/gameplay/key_focus.h"
#include "game/gameplay/stockpile.h"
#include "game/progression/trophies.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace game {

namespace {

// A card waiting between two flights counts as moving too, or a line could be printed in the
// middle of a sequence.
bool moving(const sgCard& card) {
    return card.live.flying || card.flightsQueued() > 0;
}

bool anythingMoves(const sgBoard& board) {
    const sgStockpile& stockpile = board.stockpile();
    std::vector<const std::vector<sgCard*>*> groups = {&board.cards(), &stockpile.stockpile,
                                                       &stockpile.abyss.cards};
    for (const sgSlot& slot : stockpile.slots) {
        groups.push_back(&slot.cards);
    }
    for (const std::vector<sgCard*>* group : groups) {
        for (const sgCard* card : *group) {
            if (moving(*card)) {
                return true;
            }
        }
    }
    return false;
}

// Writes id:value:x,y, with the value reduced modulo 13: card 12 with value 27 at (340.7, 210.2)
// becomes "12:1:340,210". Values outside 0 to 51 are shown as "*". The caller shares first between
// board cards and slots, so one run of semicolons joins them.
void entry(std::ostringstream& out, bool& first, const std::string& id, const sgCard& card,
           TAM::TS_VECTOR2 p) {
    out << (first ? "" : ";") << id << ':';
    if (card.live.value >= 0 && card.live.value < 52) {
        out << card.live.value % 13;
    } else {
        out << '*';
    }
    out << ':' << static_cast<int>(p.x) << ',' << static_cast<int>(p.y);
    first = false;
}

void print(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line, since stdout to a pipe is usually buffered and a reader would
    // otherwise get the lines late.
    std::fflush(stdout);
}

} // namespace

bool gTrace::enabled() {
    // The environment is read once, on the first call; later changes to the variable have no
    // effect. Only the exact value "1" turns tracing on.
    static const bool on = [] {
        const char* value = std::getenv("PINFALL_TRACE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return on;
}

// The glowing hint: its cards (board ids, sK for the top of slot K), "deck", "end" or "-".
static std::string hintField(const sgGameplay& gameplay) {
    const sgHint& hint = gameplay.shownHint();
    if (hint.kind == sgHint::DECK) {
        return "deck";
    }
    if (hint.kind == sgHint::END_TRY) {
        return "end";
    }
    const sgStockpile& stockpile = gameplay.board().stockpile();
    std::string out;
    for (const sgCard* card : hint.cards) {
        // The id is the default and is replaced when the card is the last one in a slot. A hint of
        // board card 7 and the top of slot 0 gives "7,s0".
        std::string name = std::to_string(card->live.id);
        for (size_t k = 0; k < stockpile.slots.size(); ++k) {
            if (!stockpile.slots[k].cards.empty() && stockpile.slots[k].cards.back() == card) {
                name = "s" + std::to_string(k);
            }
        }
        out += (out.empty() ? "" : ",") + name;
    }
    return out.empty() ? "-" : out;
}

std::string gTrace::boardLine(const sgGameplay& gameplay, sgGameplayHost& host) {
    const sgBoard& board = gameplay.board();
    // An empty result means "nothing to report now", and frame() keeps its last line in that case.
    if (!gameplay.loaded || !board.active || anythingMoves(board)) {
        return {};
    }
    const sgStockpile& stockpile = board.stockpile();
    bool input = gameplay.pauseCount <= 0 && !board.busy && !stockpile.busy && !board.inputBlocked;
    sgCounterStore* counters = host.counters();
    std::ostringstream out;
    out << "board pack=" << host.currentPackIndex() << " level=" << host.currentLevelIndex()
        << " try=" << stockpile.tryNumber << '/' << stockpile.maxTryCount
        << " input=" << (input ? 1 : 0)
        << " money=" << (counters != nullptr ? counters->counter("player_money") : 0)
        << " score=" << gameplay.scoreEarned() << " pins=" << board.specialsCollected() << '/'
        << board.specialsTotal << " stockpile=" << stockpile.stockpile.size();
    // The point to click for the deck: its last card, or the panel when no cards are left, or 0,0
    // when the panel has no transform either.
    TAM::TS_VECTOR2 deck{0.0f, 0.0f};
    if (!stockpile.stockpile.empty()) {
        const TAM::TS_TRANSFORM3& t = stockpile.stockpile.back()->live.transform;
        deck = {t.position.x, t.position.y};
    } else if (stockpile.deckPanel().transform != nullptr) {
        deck = {stockpile.deckPanel().transform->position.x,
                stockpile.deckPanel().transform->position.y};
    }
    out << " deck=" << std::lround(deck.x) << ',' << std::lround(deck.y)
        << " ask=" << (stockpile.askingToEnd() ? 1 : 0) << " free=";
    // Collected in full before any entry is written, because cardClickPoint() is given all the
    // face-up cards along with the one it is asked about.
    std::vector<const sgCard*> faceUp;
    for (const sgCard* card : board.cards()) {
        if (!card->live.removed && card->showsFace()) {
            faceUp.push_back(card);
        }
    }
    bool first = true;
    for (const sgCard* card : faceUp) {
        entry(out, first, std::to_string(card->live.id), *card, cardClickPoint(*card, faceUp));
    }
    for (size_t k = 0; k < stockpile.slots.size(); ++k) {
        const std::vector<sgCard*>& cards = stockpile.slots[k].cards;
        if (!cards.empty()) {
            const sgCard& top = *cards.back();
            entry(out, first, "s" + std::to_string(k), top, cardClickPoint(top, {}));
        }
    }
    // Still true when neither a board card nor a slot was written; the dash keeps the field from
    // being empty.
    if (first) {
        out << '-';
    }
    out << " hint=" << hintField(gameplay) << " undo=" << (gameplay.canUndo() ? 1 : 0) << " bonus=";
    std::string bonus;
    for (const sgCard* card : faceUp) {
        if (card->live.bonus) {
            bonus += (bonus.empty() ? "" : ",") + std::to_string(card->live.id);
        }
    }
    out << (bonus.empty() ? "-" : bonus);
    return out.str();
}

void gTrace::focus(const std::string& name) {
    // An empty name is ignored and does not clear focus_, so losing the focus and returning to the
    // same item prints nothing new.
    if (!name.empty() && name != focus_) {
        print("focus " + name);
        focus_ = name;
    }
}

void gTrace::frame(const TAM::gWindowManager& windows, const gTrophyManager* trophies,
                   const sgGameplay* gameplay, sgGameplayHost& host) {
    for (const TAM::G_WINDOW* window : windows.registered()) {
        // A window seen for the first time gets an empty state here, which the test below uses to
        // avoid announcing windows that start out hidden.
        std::string& state = windowStates_[window->name()];
        std::string now;
        if (!window->isShown()) {
            now = "hidden";
        } else if (!window->inTransition()) {
            now = "shown";
        } else {
            // Shown and moving: still opening, or closing once it had been in place.
            now = state == "shown" || state == "closing" ? "closing" : "opening";
        }
        if (now != state && !(state.empty() && now == "hidden")) {
            print("window " + window->name() + " " + now);
        }
        state = now;
    }
    for (size_t i = 0; trophies != nullptr && i < trophies->size(); ++i) {
        const gTrophy* trophy = trophies->at(i);
        // Trophies start as not earned, so one already earned when first seen is printed once as
        // "earned", and locked ones stay silent.
        auto [seen, added] = earned_.try_emplace(trophy->name(), false);
        if (trophy->earned() != seen->second) {
            print("trophy " + trophy->name() + (trophy->earned() ? " earned" : " locked"));
            seen->second = trophy->earned();
        }
    }
    if (gameplay != nullptr) {
        std::string line = boardLine(*gameplay, host);
        if (!line.empty() && line != board_) {
            print(line);
            board_ = line;
        }
    }
}

} // namespace game
