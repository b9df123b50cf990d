// The showcase scene of tamsel-demo, run in a real window: its frames stay within the draw
// calls the batching promises (small textures on shared atlas pages merge).
#include "engine/graphics/render.h"
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/delegate.h"
#include "engine/service/game_service.h"
#include "tests/render/private_display.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace TAM;

namespace {

// The frames after the showcase has settled, and the most draw calls one of them took.
struct Watch {
    gDelegate::Function demoRender = nullptr;
    int frames = 0;
    int measured = 0;
    int mostDrawCalls = 0;
    int leastDrawCalls = 1 << 30;
};
Watch g;

constexpr int kSettle = 60;
constexpr int kMeasure = 30;

int32_t watchedRender(int32_t argument) {
    int32_t result = g.demoRender != nullptr ? g.demoRender(argument) : 1;
    if (g_render == nullptr) {
        return result;
    }
    if (++g.frames > kSettle) {
        // The frame before this one is complete.
        const int calls = g_render->lastFrameStats().drawCalls;
        g.mostDrawCalls = std::max(g.mostDrawCalls, calls);
        g.leastDrawCalls = std::min(g.leastDrawCalls, calls);
        if (++g.measured >= kMeasure) {
            TC_GAME::fGetGame()->running = false;
        }
    }
    return result;
}

int32_t wrapTheFrame(int32_t) {
    gDelegate* demo = serviceCallbacks().onRender.get();
    g.demoRender = demo != nullptr ? demo->function() : nullptr;
    serviceCallbacks().onRender.set(watchedRender);
    return 1;
}

TEST(DemoFrameTest, TheShowcaseFrameTakesAtMost25DrawCalls) {
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X display";
    }
    render_test::PrivateDisplay own(1024, 768);
    if (!own.name().empty()) {
        setenv("DISPLAY", own.name().c_str(), 1);
    }
    // No sound card is needed: a device that mixes into nothing stands in.
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        GTEST_SKIP() << "no video";
    }
    platform::install(std::move(sdl));
    ASSERT_TRUE(platform::changeFolder(PINFALL_RUNTIME_DIR));
    serviceCallbacks().onStart.set(wrapTheFrame);
    EXPECT_EQ(serviceCallbacks().onMain.invoke(0), 100500);
    platform::uninstall();
    ASSERT_EQ(g.measured, kMeasure) << "the showcase ended before it was measured";
    EXPECT_GT(g.leastDrawCalls, 0);
    EXPECT_LE(g.mostDrawCalls, 25);
}

} // namespace
