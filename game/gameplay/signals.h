#pragma once
// The game signals: integer event ids on the game's gEventHub, with the kind of values each
// carries. Plain signals go through gEventHub::raise (at once or deferred); the others through
// raiseWith with the closure kinds below, always at once.
#include "engine/core/events.h"

#include <cstdint>
#include <string>

namespace game {

class sgCard;
class TC_TUTORIAL_STEP;
using sgTutorialStep = TC_TUTORIAL_STEP;

enum sgSignal : int32_t {
    SIGNAL_TUTORIAL_STEP_STARTED = 0, // the step (sgStepClosure), at once
    SIGNAL_TUTORIAL_FINISHED = 1,     // plain, deferred
    // 2 to 7: the option events of the game object (plain, at once).
    SIGNAL_OPTIONS_FIRST = 2,
    SIGNAL_OPTIONS_LAST = 7,
    SIGNAL_LEVEL_STARTED = 8,            // plain, deferred
    SIGNAL_BOARD_SHOWN = 9,              // plain, deferred
    SIGNAL_ALL_SPECIALS_COLLECTED = 10,  // plain, deferred
    SIGNAL_CARD_SELECTED = 11,           // the card (sgCardClosure), at once
    SIGNAL_CARDS_MATCHED = 12,           // the two cards (sgCardsClosure), at once
    SIGNAL_CARDS_DEALT = 13,             // plain, deferred
    SIGNAL_STOCKPILE_EMPTY_CLICKED = 14, // plain, at once
    SIGNAL_NAMED_VALUE = 15,             // name and value (TAM::gNamedClosure), at once
    SIGNAL_NEXT_LEVEL = 16,              // plain, deferred
    SIGNAL_COUNT = 17,
};

// The option events (ids 2 to 7), raised by the game object when the current player's options
// change. The deck follows the last two.
enum sgOptionSignal : int32_t {
    OPTION_SOUND_VOLUME = 2,
    OPTION_MUSIC_VOLUME = 3,
    OPTION_FULLSCREEN = 4,
    OPTION_GAME_CURSOR = 5,
    OPTION_BACK_CHANGED = 6,  // "player_back_id"
    OPTION_FACES_CHANGED = 7, // "player_faces_id": the card sheet has a new texture
};

using sgStepClosure = TAM::gClosure<sgTutorialStep*>;
using sgCardClosure = TAM::gClosure<sgCard*>;
using sgCardsClosure = TAM::gClosure<sgCard*, sgCard*>;

// Delivered at once to every listener registered for the id.
inline void raiseCard(TAM::gEventHub& hub, int32_t id, sgCard* card) {
    hub.raiseWith<sgCard*>(id, card);
}
inline void raiseCards(TAM::gEventHub& hub, int32_t id, sgCard* first, sgCard* second) {
    hub.raiseWith<sgCard*, sgCard*>(id, first, second);
}
inline void raiseStep(TAM::gEventHub& hub, int32_t id, sgTutorialStep* step) {
    hub.raiseWith<sgTutorialStep*>(id, step);
}

// The snake_case name of a signal ("level_started", "cards_matched", ...); "" for other ids.
const char* signalName(int32_t id);

} // namespace game
