// bench_loading: the game's start over the headless service (no display, no sound device, the
// baked Resources): the init callback up to the first frame of the loading screen, the loading
// task on its worker thread, then frames of the title screen.
//
//   bench_loading [runs]          (default 5)
//
// Output, one line per run and a summary:
//   loading run=I init_ms=A task_ms=B title_draw_calls=D title_draws=W
//   loading runs=N init_ms_median=A task_ms_median=B
// init_ms: from TC_GAME::init to its return (settings, edition, display, language data, the
// loading screen made and started). task_ms: from the worker's start to its result (fonts,
// strings, sounds, shop, packs, trophies, players, cursor, windows, the gameplay scene). The
// textures the worker makes are uploaded by the main thread at its next frame, as in the game.
#include "engine/graphics/render.h"
#include "engine/service/game_service.h"
#include "engine/service/headless_service.h"
#include "game/app/game.h"
#include "game/app/service_callbacks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("bench_loading_" + std::to_string(::getpid()));
    std::vector<double> inits;
    std::vector<double> tasks;
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove_all(saves);
        TAM::gHeadlessService::Options options;
        options.startFolder = PINFALL_RUNTIME_DIR;
        options.userDataFolder = saves.string();
        TAM::gHeadlessService headless(options);
        game::installServiceCallbacks();
        Clock::time_point start = Clock::now();
        if (headless.init("bench") != 1 || game::loadingScreen() == nullptr) {
            std::fprintf(stderr, "bench_loading: the game did not start\n");
            return 1;
        }
        double initMs = msSince(start);
        Clock::time_point taskStart = Clock::now();
        int32_t result = game::loadingScreen()->wait();
        double taskMs = msSince(taskStart);
        if (result != 1) {
            std::fprintf(stderr, "bench_loading: the loading task answered %d\n", result);
            return 1;
        }
        // The splashes are skipped as a player's clicks skip them.
        while (game::loadingScreen() != nullptr &&
               game::loadingScreen()->splashIndex() < game::loadingScreen()->splashCount()) {
            game::loadingScreen()->skipSplash();
        }
        for (int frame = 0; frame < 120 && headless.frame(16); ++frame) {
        }
        const TAM::TS_RENDER_STATS& stats = TAM::g_render->lastFrameStats();
        std::printf("loading run=%d init_ms=%.1f task_ms=%.1f title_draw_calls=%d title_draws=%d\n",
                    run, initMs, taskMs, stats.drawCalls, stats.draws);
        inits.push_back(initMs);
        tasks.push_back(taskMs);
        headless.finish();
    }
    std::filesystem::remove_all(saves);
    std::printf("loading runs=%d init_ms_median=%.1f task_ms_median=%.1f\n", runs, median(inits),
                median(tasks));
    return 0;
}
