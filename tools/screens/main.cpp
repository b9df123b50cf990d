// pinfall-screens: the game's menu windows without the game. PINFALL_SCREENS names the
// windows to show, separated by commas (default: the title screens); clicks go to them as in
// the game, with a sample player, and the level commands they send are printed.
// PINFALL_SCREENS_SAMPLE=pack_done gives the sample player the first pack bowled through (ten
// strikes), so the second pack is newly open.
#include "engine/graphics/render.h"
#include "engine/service/game_service.h"
#include "tools/common/program_window.h"
#include "tools/screens/preview.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace TAM;

std::unique_ptr<game::gScreensPreview>& preview() {
    static std::unique_ptr<game::gScreensPreview> instance;
    return instance;
}

int32_t onInit(int32_t) {
    preview() = std::make_unique<game::gScreensPreview>();
    std::string error;
    if (!preview()->load(error)) {
        std::fprintf(stderr, "pinfall-screens: %s\n", error.c_str());
        return -1;
    }
    const char* wanted = std::getenv("PINFALL_SCREENS");
    for (const std::string& name : preview()->show(wanted != nullptr ? wanted : "")) {
        std::fprintf(stderr, "pinfall-screens: no window \"%s\"\n", name.c_str());
    }
    return 1;
}

int32_t onUpdate(int32_t) {
    if (preview()) {
        preview()->update();
    }
    return 1;
}

int32_t onRender(int32_t) {
    if (preview()) {
        preview()->render();
    }
    return 1;
}

int32_t onKeyDown(int32_t key) {
    if (preview()) {
        preview()->keyDown(key);
    }
    return 1;
}

int32_t onKeyUp(int32_t key) {
    if (preview()) {
        preview()->keyUp(key);
    }
    return 1;
}

int32_t onMouseMove(int32_t) {
    if (preview()) {
        preview()->mouseMove();
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    preview().reset();
    return TC_GAME::fGetGame()->release();
}

int32_t previewMain(int32_t) {
    tools::runProgramWindow(
        "Pinfall Screens", tools::kProgramBackdrop,
        {onInit, onUpdate, onRender, onKeyDown, onKeyUp, onMouseMove, onShutdown});
    return 100500;
}

// Initialising this constant is what registers previewMain as the entry point; its value is not
// read here.
const bool registered = TC_GAME::registerMain(previewMain);

} // namespace
