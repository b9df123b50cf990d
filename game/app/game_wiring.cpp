/*
 * Fills the wiring with the menu window factory and turns the HUD on.
 */
#include "game/app/game_wiring.h"

#include "game/screens/window_factory.h"

namespace game {

gGameWiring gameWiring() {
    gGameWiring wiring;
    wiring.windowFactory = &createWindow;
    wiring.hud = true;
    return wiring;
}

} // namespace game
