#include "tests/render/gl_window_test.h"

#include "engine/platform/sdl/sdl_platform.h"
#include "tests/render/private_display.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace render_test {

using namespace TAM;

void GlWindowTest::openWindow(int screenWidth, int screenHeight, const char* title) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X display";
    }
    // A display of our own keeps our windows apart from other tests' and gives the test the
    // screen size it needs; one server per size lives as long as the process. Without Xvfb the
    // given display serves.
    static std::map<std::pair<int, int>, PrivateDisplay> displays;
    auto [it, added] = displays.try_emplace({screenWidth, screenHeight}, screenWidth, screenHeight);
    if (!it->second.name().empty()) {
        setenv("DISPLAY", it->second.name().c_str(), 1);
    }
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        GTEST_SKIP() << "no video";
    }
    platform::install(std::move(sdl));
    installed_ = true;
    window = platform::current().createWindow();
    ASSERT_TRUE(window->create(title, 1024, 768));
    window->placeWindowed(0, 0, 1024, 768);
    render = std::make_unique<TC_RENDER>();
    ASSERT_EQ(render->init(window.get(), 0.1f, 0.0f), 1);
    render->setVerticalSync(false);
    g_render = render.get();
    gl = dynamic_cast<platform::GlDevice*>(render->device());
    ASSERT_NE(gl, nullptr);
}

void GlWindowTest::closeWindow() {
    g_render = nullptr;
    render.reset();
    window.reset();
    if (installed_) {
        platform::uninstall();
        installed_ = false;
    }
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace render_test
