// The real game in a real window, played from a script on a clock the test steps: the title,
// a new player, the first level with its deal-in, hovers over the board and the pause. Once
// every frame is drawn and presented; once only the frames that changed are, and only where
// they changed, over the kept picture. After every frame the picture on the screen must be
// the same, pixel for pixel: what changed is shown in that frame, never one later.
#include "engine/graphics/render.h"
#include "engine/platform/gl/gl_device.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/service/app_window.h"
#include "engine/service/headless_service.h"
#include "game/app/game.h"
#include "game/app/service_callbacks.h"
#include "tests/render/private_display.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

using namespace TAM;

namespace {

// The headless platform's stepped clock and recorded boxes, with SDL's window and OpenGL.
class SteppedSdlPlatform : public platform::HeadlessPlatform {
public:
    explicit SteppedSdlPlatform(std::unique_ptr<platform::SdlPlatform> sdl) : sdl_(std::move(sdl)) {
        desktop = sdl_->desktopSize();
    }
    std::unique_ptr<platform::IWindow> createWindow() override { return sdl_->createWindow(); }
    std::unique_ptr<platform::IGraphicsDevice>
    createGraphicsDevice(platform::IWindow& window) override {
        return sdl_->createGraphicsDevice(window);
    }

private:
    std::unique_ptr<platform::SdlPlatform> sdl_;
};

// One step of the script: at a frame, an input.
struct Input {
    enum Kind { Move, Press, Release, Text, Key } kind;
    int frame;
    int x = 0, y = 0;
    const char* text = "";
};

void push(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void send(const Input& input) {
    SDL_Event e{};
    switch (input.kind) {
    case Input::Move:
        e.type = SDL_MOUSEMOTION;
        e.motion.x = input.x;
        e.motion.y = input.y;
        push(e);
        break;
    case Input::Press:
    case Input::Release:
        e.type = input.kind == Input::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = input.x;
        e.button.y = input.y;
        push(e);
        break;
    case Input::Text:
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", input.text);
        push(e);
        break;
    case Input::Key:
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = input.x;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
        break;
    }
}

// The script, in frames of 16 ms after loading: a click comes after its screen's opening
// effect has ended (the same frames in both runs, whatever they show), as a hand makes it: the
// pointer arrives, the button goes down, and up again.
std::vector<Input> script() {
    std::vector<Input> s;
    auto click = [&s](int frame, int x, int y) {
        s.push_back({Input::Move, frame - 6, x, y});
        s.push_back({Input::Press, frame, x, y});
        s.push_back({Input::Release, frame + 3, x, y});
    };
    click(100, 512, 416); // Play
    s.push_back({Input::Text, 150, 0, 0, "Bo"});
    click(170, 412, 480); // the name is taken
    click(230, 734, 92);  // the tutorial's skip question
    click(290, 412, 446); // skip it
    click(350, 342, 328); // easy
    click(420, 228, 270); // the first pack
    click(500, 168, 240); // its first level: the deal-in
    // Hovers over the board once it lies still, the pointer in small steps.
    for (int i = 0; i < 40; ++i) {
        s.push_back({Input::Move, 700 + i, 300 + 8 * i, 200 + 4 * i});
    }
    click(760, 974, 48); // the pause
    return s;
}
constexpr int kFrames = 820;

// Two pixels at a time: a debug build reads some 800 pictures of 1024 x 768 per run.
uint64_t fingerprint(const std::vector<uint32_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 1 < pixels.size(); i += 2) {
        const uint64_t two = (uint64_t{pixels[i]} << 32) | pixels[i + 1];
        h = (h ^ two) * 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

struct Played {
    std::vector<uint64_t> pictures; // after every frame
    int64_t presented = 0;
    int partial = 0; // frames drawn again only in part
    bool reachedLevel = false;
};

Played play(bool changesOnly, const std::string& saves) {
    Played run;
    std::filesystem::remove_all(saves);
    // Both runs start at the same time: the deal is seeded by the clock.
    static_cast<platform::HeadlessPlatform&>(platform::current()).steppedClock().set(0);
    gHeadlessService::Options options;
    options.startFolder = PINFALL_RUNTIME_DIR;
    options.userDataFolder = saves;
    options.presentChangesOnly = changesOnly;
    gHeadlessService headless(options);
    game::installServiceCallbacks();
    if (headless.init("frames") != 1 || game::loadingScreen() == nullptr) {
        ADD_FAILURE() << "the game did not start";
        return run;
    }
    if (game::loadingScreen()->wait() != 1) {
        ADD_FAILURE() << "the loading task failed";
        return run;
    }
    auto* gl = dynamic_cast<platform::GlDevice*>(g_render->device());
    if (gl == nullptr) {
        ADD_FAILURE() << "no OpenGL device";
        return run;
    }
    // Every frame is drawn into the kept picture, where it can be read after its present.
    g_render->setWholeFramesStraight(false);
    const std::vector<Input> inputs = script();
    size_t next = 0;
    const int64_t presentedBefore = g_render->framesPresented();
    for (int frame = 0; frame < kFrames; ++frame) {
        while (next < inputs.size() && inputs[next].frame == frame) {
            send(inputs[next++]);
        }
        if (!headless.frame(16)) {
            ADD_FAILURE() << "the game ended at frame " << frame;
            break;
        }
        run.pictures.push_back(fingerprint(gl->readPixels(0, 0, 1024, 768)));
        const TS_DAMAGE& damage = g_render->lastDamage();
        if (!damage.empty() && damage.area() < 1024 * 768) {
            ++run.partial;
        }
        if (frame == 700 && game::theGame() != nullptr && game::theGame()->gameplay() != nullptr) {
            run.reachedLevel = true;
        }
    }
    run.presented = g_render->framesPresented() - presentedBefore;
    headless.finish();
    return run;
}

TEST(RestFramesTest, ChangedFramesOnlyShowEveryFrameAsDrawingThemAllDoes) {
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X display";
    }
    render_test::PrivateDisplay own(1024, 768);
    if (!own.name().empty()) {
        setenv("DISPLAY", own.name().c_str(), 1);
    }
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        GTEST_SKIP() << "no video";
    }
    platform::install(std::make_unique<SteppedSdlPlatform>(std::move(sdl)));
    const std::string saves =
        (std::filesystem::temp_directory_path() / ("rest_frames_" + std::to_string(::getpid())))
            .string();
    Played all = play(false, saves);
    Played changed = play(true, saves);
    platform::uninstall();
    std::filesystem::remove_all(saves);

    ASSERT_EQ(all.pictures.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(changed.pictures.size(), static_cast<size_t>(kFrames));
    EXPECT_TRUE(all.reachedLevel) << "the script did not reach the level";
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_EQ(changed.pictures[frame], all.pictures[frame])
            << "the pictures differ after frame " << frame;
    }
    // The script shows many pictures, and most frames repeat the one before.
    const std::set<uint64_t> distinct(all.pictures.begin(), all.pictures.end());
    EXPECT_GT(distinct.size(), 100u);
    // Every frame the render cap lets through is presented (a few of the 16 ms steps fall
    // within the cap's 1/60 s).
    EXPECT_GT(all.presented, kFrames * 95 / 100);
    EXPECT_LT(changed.presented, kFrames / 2);
    EXPECT_GT(changed.partial, 20) << "hovers and the pointer draw only their part";
}

} // namespace
