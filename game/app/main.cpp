// The game's side of the service: its main, init, frame, shutdown and quit callbacks.
#include "engine/graphics/render.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/repository.h"
#include "engine/service/game_service.h"

#include <cstdio>
#include <memory>

namespace game {

namespace {

// The data folders added at start, removed again at shutdown.
std::unique_ptr<TAM::gDataFolders>& dataFolders() {
    static std::unique_ptr<TAM::gDataFolders> folders;
    return folders;
}

int32_t doNothing(int32_t) {
    return 1;
}

int32_t onInit(int32_t) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    service->updateCap = 60;
    service->renderCap = 60;
    if (TAM::g_repository == nullptr) {
        return -112;
    }
    dataFolders() = std::make_unique<TAM::gDataFolders>(*TAM::g_repository);
    int32_t added = dataFolders()->addGameFolders();
    if (added != 1) {
        // For whoever makes the data; the player meets the damaged-file box later.
        std::fprintf(stderr, "pinfall: %s\n", dataFolders()->error().c_str());
    }
    return added == -112 ? -112 : 1;
}

int32_t onRender(int32_t) {
    // Until the game object draws, each frame shows the table's felt green.
    if (TAM::g_render != nullptr) {
        TAM::g_render->clearColor = 0xFF1F4D2Bu;
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    if (dataFolders() && TAM::g_repository != nullptr) {
        dataFolders()->removeAll();
    }
    dataFolders().reset();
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
