#pragma once
// The window's part of the saved settings: the plain window's size and place, kept so the next
// start opens where the player left it; and the keys that switch the display mode.
#include "engine/core/any.h"

#include <cstdint>

namespace TAM {
class TC_APP_WINDOW;
class TC_INPUT;
} // namespace TAM

namespace game {

// Puts the saved place on the window and moves a plain window there; keys that are missing or
// out of range leave the window's own choice (the picture's size, centred).
void restoreWindowPlace(const TAM::gAny& saved, TAM::TC_APP_WINDOW& window);
// Writes the window's plain size and place into the settings dictionary.
void storeWindowPlace(const TAM::TC_APP_WINDOW& window, TAM::gAny& settings);
// F11, or Enter with Alt held: switch between full screen and a window.
bool isDisplayToggle(int32_t code, const TAM::TC_INPUT& input);

} // namespace game
