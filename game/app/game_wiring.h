#pragma once
// The screens the game is built with: the menu window factory and the HUD factory. Kept apart
// from the game object so that the game library does not depend on the screens.
#include "game/app/game.h"

namespace game {

gGameWiring gameWiring();

} // namespace game
