/*
 * Translates layout words into effect and position codes, and works out where a moving window
 * starts when opening and ends when closing, relative to its normal point n.
 */
#include "engine/gui/show_effects.h"

namespace TAM {

int32_t showEffectFromWord(std::string_view word) {
    if (word == "SH_FADE") {
        return SH_FADE;
    }
    if (word == "SH_MOVE_UP") {
        return SH_MOVE_UP;
    }
    if (word == "SH_MOVE_DOWN") {
        return SH_MOVE_DOWN;
    }
    if (word == "SH_MOVE_LEFT") {
        return SH_MOVE_LEFT;
    }
    if (word == "SH_MOVE_RIGHT") {
        return SH_MOVE_RIGHT;
    }
    if (word == "SH_MOMENTAL") {
        return SH_MOMENTAL;
    }
    // Unknown words mean no effect.
    return SH_NONE;
}

int32_t positionModeFromWord(std::string_view word) {
    if (word == "POS_MIDDLE_SCREEN") {
        return POS_MIDDLE_SCREEN;
    }
    if (word == "POS_IN_PIX") {
        return POS_IN_PIX;
    }
    // Unknown words fall back to relative placement.
    return POS_RELATIVE;
}

// With n.y at 0.5, SH_MOVE_UP starts at 1.5 and SH_MOVE_DOWN at -0.5; effects without movement
// start at n.
TS_RELATIVE_POINT openingStart(int32_t effect, TS_RELATIVE_POINT n) {
    switch (effect) {
    case SH_MOVE_UP:
        return {n.x, 3.0f * n.y};
    case SH_MOVE_DOWN:
        return {n.x, -n.y};
    case SH_MOVE_LEFT:
        return {3.0f * n.x, n.y};
    case SH_MOVE_RIGHT:
        return {-n.x, n.y};
    default:
        return n;
    }
}

TS_RELATIVE_POINT closingEnd(int32_t effect, TS_RELATIVE_POINT n) {
    switch (effect) {
    case SH_MOVE_UP:
        return {n.x, -n.y};
    case SH_MOVE_DOWN:
        return {n.x, 3.0f * n.y};
    case SH_MOVE_LEFT:
        return {-n.x, n.y};
    case SH_MOVE_RIGHT:
        return {3.0f * n.x, n.y};
    default:
        return n;
    }
}

} // namespace TAM
