// The game's side of the service: its main, init, frame, shutdown and quit callbacks.
#include "engine/graphics/render.h"
#include "engine/service/game_service.h"

namespace game {

namespace {

int32_t doNothing(int32_t) {
    return 1;
}

int32_t onInit(int32_t) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    service->updateCap = 60;
    service->renderCap = 60;
    return 1;
}

int32_t onRender(int32_t) {
    // Until the game object draws, each frame shows the table's felt green.
    if (TAM::g_render != nullptr) {
        TAM::g_render->clearColor = 0xFF1F4D2Bu;
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    return TAM::TC_GAME::fGetGame()->release();
}

int32_t onQuitRequest(int32_t) {
    TAM::TC_GAME::fGetGame()->running = false;
    return 1;
}

int32_t gameMain(int32_t) {
    using TAM::serviceCallbacks;
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    auto& slots = serviceCallbacks();
    slots.onUpdate.set(doNothing);
    slots.onRender.set(onRender);
    slots.onInit.set(onInit);
    slots.onKeyDown.set(doNothing);
    slots.onKeyUp.set(doNothing);
    slots.onMouseMove.set(doNothing);
    slots.onShutdown.set(onShutdown);
    slots.onQuitRequest.set(onQuitRequest);
    slots.onFocusGained.set(doNothing);
    slots.onFocusLost.set(doNothing);
    service->init("");
    service->run();
    return 100500;
}

const bool registered = TAM::TC_GAME::registerMain(gameMain);

} // namespace

} // namespace game
