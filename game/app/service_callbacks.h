#pragma once
// The game's service callbacks: init (data folders, the game object, settings, edition, display,
// language data, the edition's exit links, the loading screen), the frame callback (loading
// screen, then the game), input and focus routing, the quit request and shutdown (save,
// release, folders removed, the edition's exit links opened). The game's main installs them;
// tests and benchmarks install them over the headless service.
#include "game/app/loader_screen.h"

namespace game {

void installServiceCallbacks();
// The loading screen while the game loads; null before init and once loading has finished.
G_LOADER_SCREEN* loadingScreen();

} // namespace game
