// The game's entry: its main callback, registered with the service before the process entry
// point runs. The callbacks themselves live with the game object (service_callbacks.h).
#include "engine/service/game_service.h"
#include "game/app/service_callbacks.h"

namespace game {

namespace {

int32_t gameMain(int32_t) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    installServiceCallbacks();
    service->init("");
    service->run();
    return 100500;
}

const bool registered = TAM::TC_GAME::registerMain(gameMain);

} // namespace

} // namespace game
