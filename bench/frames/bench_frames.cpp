// bench_frames: the demo (tamsel-demo's own parts, its 60/60 frame caps) in a real window,
// measured from inside the process once its showcase is up.
//
//   bench_frames [seconds measured] [seconds of warm-up]      (needs a display)
//
// Output, one line:
//   demo presents_per_s=P cpu_share=C draw_calls=D draws=N vertices=V texture_binds=T
// cpu_share is the process's CPU time (every thread: the loop, the sound thread, the
// driver's) over the wall time measured; 1.0 is one core kept busy. The per-frame figures are
// the renderer's own counts (TS_RENDER_STATS), averaged over the frames measured.
#include "engine/graphics/render.h"
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/delegate.h"
#include "engine/service/game_service.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

using namespace TAM;
using Clock = std::chrono::steady_clock;

namespace {

struct Measure {
    double warmUp = 3.0;
    double seconds = 5.0;
    gDelegate::Function demoRender = nullptr;
    Clock::time_point launched;
    Clock::time_point started;
    double cpuAtStart = 0.0;
    int64_t presentsAtStart = 0;
    bool measuring = false;
    long frames = 0;
    double drawCalls = 0, draws = 0, vertices = 0, binds = 0;
    bool printed = false;
};
Measure g;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double since(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

int32_t measuredRender(int32_t argument) {
    int32_t result = g.demoRender != nullptr ? g.demoRender(argument) : 1;
    if (g_render == nullptr || g.printed) {
        return result;
    }
    if (!g.measuring) {
        if (since(g.launched) >= g.warmUp) {
            g.measuring = true;
            g.started = Clock::now();
            g.cpuAtStart = cpuSeconds();
            g.presentsAtStart = g_render->framesPresented();
        }
        return result;
    }
    // The frame drawn before this one is complete now.
    const TS_RENDER_STATS& last = g_render->lastFrameStats();
    ++g.frames;
    g.drawCalls += last.drawCalls;
    g.draws += last.draws;
    g.vertices += last.vertices;
    g.binds += last.textureBinds;
    double wall = since(g.started);
    if (wall >= g.seconds) {
        double cpu = cpuSeconds() - g.cpuAtStart;
        auto frames = static_cast<double>(g.frames);
        std::printf("demo presents_per_s=%.1f cpu_share=%.2f draw_calls=%.1f draws=%.1f "
                    "vertices=%.0f texture_binds=%.1f\n",
                    static_cast<double>(g_render->framesPresented() - g.presentsAtStart) / wall,
                    cpu / wall, g.drawCalls / frames, g.draws / frames, g.vertices / frames,
                    g.binds / frames);
        std::fflush(stdout);
        g.printed = true;
        TC_GAME::fGetGame()->running = false;
    }
    return result;
}

// Just before the loop: the demo's frame callback is in its slot; ours goes round it.
int32_t wrapTheFrame(int32_t) {
    gDelegate* demo = serviceCallbacks().onRender.get();
    g.demoRender = demo != nullptr ? demo->function() : nullptr;
    serviceCallbacks().onRender.set(measuredRender);
    g.launched = Clock::now();
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        g.seconds = std::atof(argv[1]) > 0.0 ? std::atof(argv[1]) : g.seconds;
    }
    if (argc > 2) {
        g.warmUp = std::atof(argv[2]) >= 0.0 ? std::atof(argv[2]) : g.warmUp;
    }
    // Without a sound card the demo would stop at its "no sound device" box: a device that
    // mixes into nothing stands in (still a mixing thread, as with a real card).
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        std::fprintf(stderr, "bench_frames needs a display\n");
        return 1;
    }
    platform::install(std::move(sdl));
    // The demo's data is baked beside the executables.
    if (!platform::changeFolder(PINFALL_RUNTIME_DIR)) {
        std::fprintf(stderr, "bench_frames: no folder %s\n", PINFALL_RUNTIME_DIR);
        return 1;
    }
    serviceCallbacks().onStart.set(wrapTheFrame);
    int32_t result = serviceCallbacks().onMain.invoke(0);
    platform::uninstall();
    if (!g.printed) {
        std::fprintf(stderr, "bench_frames: the demo ended before the measurement (%d)\n", result);
        return 1;
    }
    return 0;
}
