// pinfall-level play: the game's window on one level alone, for trying it by hand. The level
// is the first of a pack of ten for the game's default player, so a finished frame is scored
// and recorded as in the game, with the game's HUD, score notices and finish panel; Next,
// Restart and Back to levels all deal the level again. Escape closes.
//
//   pinfall-level play FILE [--seed MS] [--tutorial] [--player PLAYER.xml]
//
// With --tutorial the player is new and the game's tutorial leads through the level. With
// --player the level is played by that player (its boosters and slots) instead of the default.
// With PINFALL_TRACE=1 the board is told on standard output as the game tells it
// (game/app/trace.h: the "board" lines).
#include "engine/graphics/render.h"
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/game_service.h"
#include "engine/service/input.h"
#include "engine/service/timer.h"
#include "game/app/trace.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "tools/level/table.h"
#include "tools/level/tool_host.h"
#include "tools/level/verbs.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

namespace level_tool {

namespace {

using namespace TAM;

// Frames a finished frame stays on screen before the level is dealt again.
constexpr int32_t kEndedFrames = 150;

struct Play {
    std::string levelFile;
    uint32_t seed = 0;
    bool seeded = false;
    bool tutorial = false;
    std::string playerFile;
    WindowTable table;
    bool opened = false;
    int32_t endedFrames = 0;
    std::string boardLine;
};

Play*& play() {
    static Play* instance = nullptr;
    return instance;
}

int32_t onInit(int32_t) {
    TC_GAME* service = TC_GAME::fGetGame();
    service->updateCap = 60;
    service->renderCap = 60;
    Play& p = *play();
    if (!p.seeded) {
        p.seed = platform::current().clock().milliseconds();
    }
    std::string error;
    if (!p.table.open(p.levelFile, p.seed, error, p.tutorial, p.playerFile)) {
        std::fprintf(stderr, "pinfall-level play: %s\n", error.c_str());
        return -1;
    }
    p.opened = true;
    std::printf("seed %u\n", p.seed);
    std::fflush(stdout);
    return 1;
}

int32_t onUpdate(int32_t) {
    Play* p = play();
    if (p == nullptr || !p->opened) {
        return 1;
    }
    p->table.advance(g_frameDelta);
    game::sgGameplay& gameplay = p->table.gameplay();
    p->endedFrames = gameplay.frameEnded() ? p->endedFrames + 1 : 0;
    // The finish panel offers the next deal itself; without it the level is dealt again.
    for (const Notice& notice : p->table.host().takeNotices()) {
        if (notice.isResult) {
            std::printf("frame: result %d, pins %d\n", notice.result, notice.pins);
            std::fflush(stdout);
        }
    }
    if (p->endedFrames > kEndedFrames && !gameplay.board().busy && !p->table.windowsOpen()) {
        gameplay.restart();
    }
    if (game::gTrace::enabled()) {
        std::string line = game::gTrace::boardLine(gameplay, p->table.host());
        if (!line.empty() && line != p->boardLine) {
            p->boardLine = line;
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    return 1;
}

int32_t onRender(int32_t) {
    if (g_render != nullptr) {
        g_render->clearColor = 0xFF1F4D2Bu;
    }
    if (Play* p = play(); p != nullptr && p->opened) {
        p->table.draw();
    }
    return 1;
}

int32_t onKeyDown(int32_t key) {
    if (Play* p = play(); p != nullptr && p->opened) {
        p->table.press(key);
    }
    return 1;
}

int32_t onKeyUp(int32_t key) {
    if (Play* p = play(); p != nullptr && p->opened) {
        p->table.release(key);
        if (key == VK_ESCAPE) {
            TC_GAME::fGetGame()->running = false;
        }
    }
    return 1;
}

int32_t onMouseMove(int32_t) {
    if (Play* p = play(); p != nullptr && p->opened) {
        p->table.pointerMoved();
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    if (Play* p = play()) {
        p->table.close();
        p->opened = false;
    }
    return TC_GAME::fGetGame()->release();
}

bool parse(const Arguments& arguments, Play& p) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--seed" && i + 1 < arguments.size()) {
            try {
                p.seed = static_cast<uint32_t>(std::stoul(arguments[++i]));
                p.seeded = true;
            } catch (...) {
                return false;
            }
        } else if (arguments[i] == "--tutorial") {
            p.tutorial = true;
        } else if (arguments[i] == "--player" && i + 1 < arguments.size()) {
            p.playerFile = arguments[++i];
        } else if (p.levelFile.empty() && !arguments[i].empty() && arguments[i][0] != '-') {
            p.levelFile = arguments[i];
        } else {
            return false;
        }
    }
    return !p.levelFile.empty();
}

} // namespace

int runPlay(const Arguments& arguments) {
    auto p = std::make_unique<Play>();
    if (!parse(arguments, *p)) {
        std::cerr
            << "usage: pinfall-level play FILE [--seed MS] [--tutorial] [--player PLAYER.xml]\n";
        return 2;
    }
    // The service makes the folder that holds Resources current; the level stays where the
    // caller named it.
    std::error_code ignored;
    p->levelFile = std::filesystem::absolute(p->levelFile, ignored).string();
    if (!p->playerFile.empty()) {
        p->playerFile = std::filesystem::absolute(p->playerFile, ignored).string();
    }

    platform::install(std::make_unique<platform::SdlPlatform>());
    platform::changeFolder(platform::current().startFolder());
    play() = p.get();
    TC_GAME* service = TC_GAME::fGetGame();
    setProgramSteps({onInit, onUpdate, onRender, onKeyDown, onKeyUp, onMouseMove, onShutdown});
    int32_t started =
        service->init("pinfall-level: " + std::filesystem::path(p->levelFile).filename().string());
    service->run();
    play() = nullptr;
    return started == 1 ? 0 : 1;
}

} // namespace level_tool
