// bench_gameplay: the gameplay scene without its HUD, on a full board of Pack01's largest level
// (the most board cards), drawn and advanced frame by frame through the real renderer in a real
// window, vertical sync off; then the simulate verb's bot on the same level.
//
//   bench_gameplay [frames] [deals]      (needs a display; defaults 2000 and 2000)
//
// The board stays full: no card is matched. Every 300 frames the level is restarted, so the
// cards fly off and deal in again, and the pointer sweeps over the board, so the hovered cards
// draw their highlight. Output, one line each:
//   gameplay level=FILE cards=N frames=F draw_calls=D (max M) draws=W vertices=V
//            update_ms=U submit_ms=S frame_ms=T
//   simulate level=FILE deals=N deals_per_second=R
// draw_calls are the device draw calls of a frame (the renderer's batches), averaged; update_ms
// is the scene's update (flights, multiplier, deferred signals), submit_ms its draw (the scene
// handing its quads to the renderer), frame_ms the whole frame with the device's flush and
// present; all CPU wall time per frame on the main thread.
#include "engine/graphics/render.h"
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/delegate.h"
#include "engine/service/game_service.h"
#include "engine/service/input.h"
#include "game/gameplay/board.h"
#include "game/gameplay/gameplay.h"
#include "tools/level/simulation.h"
#include "tools/level/table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace TAM;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kRestartEvery = 300;

struct Bench {
    level_tool::WindowTable table;
    double submitMs = 0.0;
};
Bench* g_bench = nullptr;

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

int32_t doNothing(int32_t) {
    return 1;
}

int32_t onRender(int32_t) {
    if (g_bench != nullptr) {
        auto start = Clock::now();
        g_bench->table.draw();
        g_bench->submitMs = msSince(start);
    }
    return 1;
}

int32_t onShutdown(int32_t) {
    if (g_bench != nullptr) {
        g_bench->table.close();
    }
    return TC_GAME::fGetGame()->release();
}

// The level with the most board cards.
std::string largestLevel(size_t& cards) {
    std::string best;
    cards = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PINFALL_PACK_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) != 0) {
            continue;
        }
        pugi::xml_document document;
        if (!document.load_file(entry.path().c_str())) {
            continue;
        }
        auto children = document.child("level").children();
        size_t count = static_cast<size_t>(std::distance(children.begin(), children.end()));
        if (count > cards || (count == cards && entry.path().string() < best)) {
            cards = count;
            best = entry.path().string();
        }
    }
    return best;
}

bool measureFrames(const std::string& level, size_t cards, long frames) {
    TC_GAME* service = TC_GAME::fGetGame();
    auto& slots = serviceCallbacks();
    for (gDelegateSlot* slot :
         {&slots.onUpdate, &slots.onKeyDown, &slots.onKeyUp, &slots.onMouseMove,
          &slots.onFocusGained, &slots.onFocusLost, &slots.onQuitRequest}) {
        slot->set(doNothing);
    }
    slots.onInit.set(doNothing);
    slots.onRender.set(onRender);
    slots.onShutdown.set(onShutdown);
    if (service->init("bench_gameplay") != 1 || g_render == nullptr) {
        std::fprintf(stderr, "bench_gameplay: the service did not start\n");
        service->release();
        return false;
    }
    service->updateCap = 0;
    service->renderCap = 0;
    g_render->setVerticalSync(false);
    Bench bench;
    g_bench = &bench;
    std::string error;
    if (!bench.table.open(level, 1, error)) {
        std::fprintf(stderr, "bench_gameplay: %s\n", error.c_str());
        g_bench = nullptr;
        bench.table.close();
        service->release();
        return false;
    }
    double update = 0.0, submit = 0.0, whole = 0.0, calls = 0.0, draws = 0.0, vertices = 0.0;
    int32_t maxCalls = 0;
    for (long frame = 0; frame < frames; ++frame) {
        if (frame > 0 && frame % kRestartEvery == 0) {
            bench.table.gameplay().restart();
        }
        // The pointer sweeps across the board, row after row.
        if (g_input != nullptr) {
            int32_t x = static_cast<int32_t>((frame * 7) % 1024);
            int32_t y = static_cast<int32_t>(80 + ((frame * 7) / 1024 * 37) % 480);
            g_input->mouseMoved(x, y);
            bench.table.pointerMoved();
        }
        auto frameStart = Clock::now();
        service->updateStep();
        auto updateStart = Clock::now();
        bench.table.advance(kFrame);
        update += msSince(updateStart);
        service->renderStep();
        whole += msSince(frameStart);
        submit += bench.submitMs;
        const TS_RENDER_STATS& stats = g_render->lastFrameStats();
        calls += stats.drawCalls;
        draws += stats.draws;
        vertices += stats.vertices;
        maxCalls = std::max(maxCalls, stats.drawCalls);
    }
    double n = static_cast<double>(frames);
    std::printf("gameplay level=%s cards=%zu frames=%ld draw_calls=%.2f (max %d) draws=%.1f "
                "vertices=%.0f update_ms=%.4f submit_ms=%.4f frame_ms=%.3f\n",
                std::filesystem::path(level).filename().c_str(), cards, frames, calls / n, maxCalls,
                draws / n, vertices / n, update / n, submit / n, whole / n);
    std::fflush(stdout);
    bench.table.close();
    g_bench = nullptr;
    service->release();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    long frames = argc > 1 ? std::max(1L, std::atol(argv[1])) : 2000;
    long deals = argc > 2 ? std::max(1L, std::atol(argv[2])) : 2000;
    size_t cards = 0;
    std::string level = largestLevel(cards);
    if (level.empty()) {
        std::fprintf(stderr, "bench_gameplay: no level in %s\n", PINFALL_PACK_DIR);
        return 1;
    }
    // Without a sound card the service would stop at its "no sound device" box: a device that
    // mixes into nothing stands in.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        std::fprintf(stderr, "bench_gameplay needs a display\n");
        return 1;
    }
    platform::install(std::move(sdl));
    if (!platform::changeFolder(PINFALL_RUNTIME_DIR)) {
        std::fprintf(stderr, "bench_gameplay: no folder %s\n", PINFALL_RUNTIME_DIR);
        return 1;
    }
    bool drawn = measureFrames(level, cards, frames);
    platform::uninstall();

    level_tool::SimulationOptions options;
    options.file = level;
    options.deals = deals;
    options.seed = 1;
    level_tool::SimulationResult result;
    std::string error;
    if (!level_tool::runSimulation(options, result, error)) {
        std::fprintf(stderr, "bench_gameplay: %s\n", error.c_str());
        return 1;
    }
    std::printf("simulate level=%s deals=%ld deals_per_second=%.0f\n",
                std::filesystem::path(level).filename().c_str(), result.deals,
                static_cast<double>(result.deals) / result.seconds);
    return drawn ? 0 : 1;
}
