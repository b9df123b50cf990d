#include "game/app/game_wiring.h"

#include "game/screens/window_factory.h"

namespace game {

// game_screen_host.cpp: the menu screens talk to the game through their host.
void installGameScreenHost();

gGameWiring gameWiring() {
    gGameWiring wiring;
    installGameScreenHost();
    wiring.windowFactory = &createWindow;
    return wiring;
}

} // namespace game
