#pragma once
// sgKeyFocus: the level by keys. The arrows move a focus mark among what a press can take now
// (the face-up board cards, the top card of each slot, the deck), to the nearest in that
// direction; Enter or Space press it. D, J, R, P and Escape press the deck, the joker, the
// reshuffle and the pause button. Every press is answered as a point to click, so it takes the
// same path (the tutorial's locks, the HUD's refusals) as the pointer's.
#include "engine/gui/focus_mark.h"
#include "engine/gui/window_manager.h"

#include <string>
#include <vector>

namespace game {

class sgBoard;
class sgCard;

struct sgPressTarget {
    // "card ID", "slot K" or "deck".
    std::string name;
    TAM::gFocusRect rect;
    // A point that hits this target alone.
    TAM::TS_VECTOR2 click;
};

// A pixel inside the card that no other card in `others` covers; the middle when there is none.
TAM::TS_VECTOR2 cardClickPoint(const sgCard& card, const std::vector<const sgCard*>& others);

// What a press can take now, board cards first.
std::vector<sgPressTarget> pressTargets(const sgBoard& board);

class sgKeyFocus {
public:
    // The answer to a level key; None for any key the level does not take.
    TAM::gKeyAnswer key(int32_t code, const sgBoard& board, TAM::gWindowManager& hud);
    // The focused target's name; empty when the board offers nothing.
    std::string name(const sgBoard& board);
    void hideMark() { shown_ = false; }
    bool markShown() const { return shown_; }
    void draw(const sgBoard& board);
    void release() { mark_.detach(); }
    // A new level: the focus starts again at the board's first card.
    void reset();

private:
    // The index of the focused target (kept, else the nearest to where it was); -1 for none.
    int32_t settle(const std::vector<sgPressTarget>& targets);

    std::string focused_;
    TAM::gFocusRect last_;
    bool shown_ = false;
    TAM::gFocusMark mark_;
};

} // namespace game
