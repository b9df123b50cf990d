#pragma once
// The words of window files for opening and closing effects and position modes, and where a
// moving effect starts or ends relative to the window's resting place.
#include <cstdint>
#include <string_view>

namespace TAM {

enum : int32_t {
    SH_NONE = 0,
    SH_FADE = 1,
    SH_MOVE_UP = 2,
    SH_MOVE_DOWN = 3,
    SH_MOVE_LEFT = 4,
    SH_MOVE_RIGHT = 5,
    SH_MOMENTAL = 6,
};

enum : int32_t {
    POS_MIDDLE_SCREEN = 0,
    POS_IN_PIX = 1,
    POS_RELATIVE = 2,
};

// Exact, case-sensitive words; an unknown word is SH_NONE.
int32_t showEffectFromWord(std::string_view word);
// Exact words; an unknown word is POS_RELATIVE.
int32_t positionModeFromWord(std::string_view word);

struct TS_RELATIVE_POINT {
    float x = 0.0f;
    float y = 0.0f;
};

// Where the opening effect starts, from the normal relative position; only the moving
// effects (2 to 5) have a place of their own, the others start at the normal position.
TS_RELATIVE_POINT openingStart(int32_t effect, TS_RELATIVE_POINT normal);
// Where the closing effect ends.
TS_RELATIVE_POINT closingEnd(int32_t effect, TS_RELATIVE_POINT normal);
inline bool isMovingEffect(int32_t effect) {
    return effect >= SH_MOVE_UP && effect <= SH_MOVE_RIGHT;
}

} // namespace TAM
