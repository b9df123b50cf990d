/*
 * Connects the service's callback slots to the game object and carries the program from start
 * through loading and play to shutdown. onInit() adds the data folders, creates the game and
 * starts the loader; onRender() then drives the loader while applicationState() is 0, and the game
 * afterwards. finishLoading() is the passage between the two phases, or the end of the program
 * when loading failed. Input and focus callbacks check the same state, so the game gets none of
 * them while loading. onShutdown() copes with either phase and takes things down in dependency
 * order, with the folders and loader held in one shared MainState.
 */
#include "game/app/service_callbacks.h"

#include "engine/audio/sound_manager.h"
#include "engine/graphics/render.h"
#include "engine/platform/platform.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "engine/service/game_service.h"
#include "engine/service/input.h"
#include "game/app/display_settings.h"
#include "game/app/game_wiring.h"
#include "game/app/loader_screen.h"

#include <cstdio>
#include <memory>

namespace game {

namespace {

struct MainState {
    // The data folders added at start, removed again at shutdown.
    std::unique_ptr<TAM::gDataFolders> folders;
    // Declared after folders, so it is destroyed first if both are still alive when the state goes
    // away.
    std::unique_ptr<G_LOADER_SCREEN> loader;
};

// Built on the first call, so it does not depend on the initialization order of other statics.
MainState& state() {
    static MainState s;
    return s;
}

// Gives an empty string when there is no game, the edition is not a map, the key is absent or its
// value is not a string. Callers read empty as "no such link".
std::string editionText(const std::string& key) {
    gGame* game = theGame();
    if (game == nullptr) {
        return {};
    }
    const TAM::gAnyMap* map = game->edition().as<TAM::gAnyMap>();
    if (map == nullptr) {
        return {};
    }
    auto found = map->find(key);
    const std::string* text = found != map->end() ? found->second.as<std::string>() : nullptr;
    return text != nullptr ? *text : std::string();
}

// Only a stored bool that is true counts; a missing key or a value of another type, such as the
// text "true", gives false.
bool editionFlag(const std::string& key) {
    gGame* game = theGame();
    const TAM::gAnyMap* map = game != nullptr ? game->edition().as<TAM::gAnyMap>() : nullptr;
    if (map == nullptr) {
        return false;
    }
    auto found = map->find(key);
    const bool* flag = found != map->end() ? found->second.as<bool>() : nullptr;
    return flag != nullptr && *flag;
}

std::string startFolderPath(const std::string& relative) {
    std::string folder = TAM::platform::current().startFolder();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder + relative;
}

// The edition's exit links must be present unless the edition says to run without them.
bool exitLinksPresent() {
    // Each pair names the flag that waives the check and the key that holds the file. With
    // "run_if_url_lost" set, "url_file" is not looked for at all.
    const std::pair<const char*, const char*> links[] = {{"run_if_url_lost", "url_file"},
                                                         {"run_if_exe_lost", "exe_file"}};
    for (const auto& [flag, file] : links) {
        if (editionFlag(flag)) {
            continue;
        }
        std::string value = editionText(file);
        // An edition that names no file has nothing to lose, so this is not an error.
        if (value.empty()) {
            continue;
        }
        if (TAM::g_fileSystem == nullptr ||
            TAM::g_fileSystem->exists(startFolderPath(value)) == 0) {
            TAM::platform::current().messageBox(
                "Error", "Some files are corrupt. The game may not run. Please reinstall the game");
            return false;
        }
    }
    return true;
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
    MainState& s = state();
    s.folders = std::make_unique<TAM::gDataFolders>(*TAM::g_repository);
    int32_t added = s.folders->addGameFolders();
    // Anything but 1 is reported, yet only -112 stops the start here; other results go on with the
    // folders that could be added.
    if (added != 1) {
        // For whoever makes the data; the player meets the damaged-file box later.
        std::fprintf(stderr, "pinfall: %s\n", s.folders->error().c_str());
    }
    if (added == -112) {
        return -112;
    }
    createSingletons(gameWiring());
    gGame* game = theGame();
    // Must come before addLanguageData(), which takes the folder password from this object.
    game->setDataFolders(s.folders.get());
    // The order matters: gameInit() chooses the language and edition that addLanguageData() and
    // exitLinksPresent() rely on, and the short circuit skips the language data when it fails.
    if (!game->gameInit(TAM::kGameSettingsName) || !game->addLanguageData(TAM::kResourceListName)) {
        return -112;
    }
    if (!exitLinksPresent()) {
        return -112;
    }
    s.loader = std::make_unique<G_LOADER_SCREEN>(
        [](TAM::TC_LOADER& loader) { return theGame()->loadingTask(loader); });
    s.loader->attach();
    s.loader->setWindows(windowRegistry());
    s.loader->start();
    return 1;
}

void finishLoading() {
    MainState& s = state();
    // Read before the loader is destroyed below.
    int32_t result = s.loader->result();
    // A missing data file the loading thread met: its box, then the end of the program.
    gGame::reportPendingDataFileFailure();
    s.loader->detach();
    s.loader.reset();
    // Clearing running ends the program through the service, and the game never enters its running
    // state.
    if (result < 0) {
        TAM::TC_GAME::fGetGame()->running = false;
        return;
    }
    theGame()->enterRunningState();
}

int32_t onRender(int32_t) {
    MainState& s = state();
    gGame* game = theGame();
    if (TAM::g_render != nullptr) {
        TAM::g_render->clearColor = 0xFF120B08u;
    }
    if (game == nullptr) {
        return 1;
    }
    if (applicationState() == 0) {
        if (s.loader) {
            s.loader->render();
            s.loader->update();
            // A failed task ends the game without waiting for the splashes.
            if (s.loader->taskEnded() && s.loader->result() < 0) {
                finishLoading();
            } else if (s.loader->isFinished()) {
                finishLoading();
            }
        }
    } else {
        game->render();
        soundManager()->update();
        game->update();
    }
    game->drawScreenBorders();
    return 1;
}

int32_t onKeyDown(int32_t code) {
    gGame* game = theGame();
    if (game == nullptr) {
        return 1;
    }
    // While loading, every key only skips a splash, the display toggle included.
    if (applicationState() == 0) {
        MainState& s = state();
        if (s.loader) {
            s.loader->skipSplash(); // a click or any key
        }
        return 1;
    }
    // Tested before the game sees the key, so switching the display never also presses something
    // on the board or in a window.
    if (TAM::g_input != nullptr && isDisplayToggle(code, *TAM::g_input)) {
        game->toggleFullscreen();
        return 1;
    }
    game->keyDown(code);
    return 1;
}

int32_t onKeyUp(int32_t code) {
    if (gGame* game = theGame(); game != nullptr && applicationState() == 1) {
        game->keyUp(code);
    }
    return 1;
}

int32_t onMouseMove(int32_t) {
    if (gGame* game = theGame(); game != nullptr && applicationState() == 1) {
        game->mouseMove();
    }
    return 1;
}

int32_t onFocusLost(int32_t) {
    if (gGame* game = theGame(); game != nullptr && applicationState() == 1) {
        game->focusLost();
    }
    return 1;
}

int32_t onFocusGained(int32_t) {
    if (gGame* game = theGame(); game != nullptr && applicationState() == 1) {
        game->focusGained();
    }
    return 1;
}

int32_t onMinimized(int32_t) {
    if (gGame* game = theGame(); game != nullptr && applicationState() == 1) {
        game->windowMinimized();
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    MainState& s = state();
    // Closed while loading: the worker finishes its task before anything it uses goes away.
    bool loaded = applicationState() == 1;
    if (s.loader) {
        // A loader still present means loading was not completed through finishLoading(), so the
        // task's own result decides whether there is a loaded game to release.
        loaded = s.loader->wait() == 1;
        s.loader->detach();
        s.loader.reset();
    }
    // Copied now because editionText() asks the game object, which destroySingletons() is about to
    // remove.
    std::string urlFile = editionText("url_file");
    std::string exeFile = editionText("exe_file");
    if (gGame* game = theGame()) {
        if (loaded) {
            game->releaseGame();
        }
        destroySingletons();
    }
    // The folders go only after the game that reads from them.
    if (s.folders && TAM::g_repository != nullptr) {
        s.folders->removeAll();
    }
    s.folders.reset();
    // Opened last, when the game and its folders have been released; an empty name is skipped.
    for (const std::string& link : {urlFile, exeFile}) {
        if (!link.empty()) {
            TAM::platform::current().openWithShell(startFolderPath(link));
        }
    }
    return TAM::TC_GAME::fGetGame()->release();
}

int32_t onQuitRequest(int32_t) {
    TAM::TC_GAME::fGetGame()->running = false;
    return 1;
}

} // namespace

void installServiceCallbacks() {
    auto& slots = TAM::serviceCallbacks();
    // The game's update runs from onRender(), after drawing, so this slot has no work of its own.
    slots.onUpdate.set(doNothing);
    slots.onRender.set(onRender);
    slots.onInit.set(onInit);
    slots.onKeyDown.set(onKeyDown);
    slots.onKeyUp.set(onKeyUp);
    slots.onMouseMove.set(onMouseMove);
    slots.onShutdown.set(onShutdown);
    slots.onQuitRequest.set(onQuitRequest);
    slots.onFocusGained.set(onFocusGained);
    slots.onFocusLost.set(onFocusLost);
    slots.onMinimized.set(onMinimized);
}

// The state keeps ownership, and the pointer dies in finishLoading() or onShutdown(); ask again
// instead of storing it.
G_LOADER_SCREEN* loadingScreen() {
    return state().loader.get();
}

} // namespace game
