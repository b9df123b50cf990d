// The loading screen's splash timing: each splash waits its time, fades, and a click skips it;
// the screen finishes only once loading reached 100 and every fade has started.
#include "engine/service/timer.h"
#include "game/app/loader_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs real loader tasks but drives the splash time by hand through the global frame delta. The
// parsed document is a member so that its nodes outlive make().
class LoaderScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pinfall_loader_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // The files just have to exist, because the screen leaves out a splash whose file is
        // missing.
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            std::ofstream(folder_ / name) << "not decoded without a renderer";
        }
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        // The frame delta is global, so a value left by advance() would reach later tests.
        TAM::g_frameDelta = 0.0f;
    }

    // A screen description with the splashes named (missing ones included) and attributes.
    std::string description(std::initializer_list<const char*> files, const char* attributes) {
        std::string xml = std::string("<screen_loading><splashes ") + attributes + ">";
        for (const char* file : files) {
            xml += "<splash><FILE>" + (folder_ / file).string() + "</FILE><HOT_SPOT/></splash>";
        }
        return xml + "</splashes></screen_loading>";
    }

    // Starts the task and waits for it, so a test begins with loading over and only splash time
    // left. Progress is separate from the task's result: with 50 the task still returns 1 but the
    // screen must not finish. Calling this again reloads document_, so an earlier screen must no
    // longer need its nodes.
    std::unique_ptr<game::G_LOADER_SCREEN> make(const std::string& xml, int32_t progress = 100) {
        EXPECT_TRUE(document_.load_string(xml.c_str()));
        auto screen = std::make_unique<game::G_LOADER_SCREEN>(
            [progress](TAM::TC_LOADER& loader) {
                loader.setProgress(progress);
                return 1;
            },
            document_.document_element());
        screen->start();
        screen->wait();
        return screen;
    }

    // Advances the screen by seconds in frames of 0.1 s.
    static void advance(game::G_LOADER_SCREEN& screen, float seconds) {
        TAM::g_frameDelta = 0.1f;
        // Adding a half rounds to the nearest frame: 1.9 s gives 19.5, cut to 19 frames. Without
        // it a product just under 19 would lose one.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
            screen.update();
        }
    }

    fs::path folder_;
    pugi::xml_document document_;
};

TEST_F(LoaderScreenTest, NoSplashesFinishesOnceLoaded) {
    auto screen = make("<screen_loading/>");
    EXPECT_TRUE(screen->isFinished());
    EXPECT_EQ(screen->result(), 1);
    EXPECT_FLOAT_EQ(screen->fadeTime(), 0.2f);
    EXPECT_FLOAT_EQ(screen->timePerSplash(), 2.0f);
    EXPECT_FALSE(screen->hasBackdrop());

    auto waiting = make("<screen_loading/>", 50);
    EXPECT_FALSE(waiting->isFinished());
}

// Each splash is checked on both sides of its limit: 19 frames leave the index alone and the
// twentieth raises it, so the changes come at 2, 4 and 6 seconds.
TEST_F(LoaderScreenTest, ThreeSplashesFadeTwoSecondsApart) {
    // A missing splash is skipped.
    auto screen = make(description({"a.png", "missing.png", "b.png", "c.png"},
                                   "time_per_splash='2.0' back_color='0 0 0 0'"));
    ASSERT_EQ(screen->splashCount(), 3u);
    EXPECT_TRUE(screen->hasBackdrop());
    const std::pair<float, size_t> steps[] = {{1.9f, 0}, {0.1f, 1}, {1.9f, 1},
                                              {0.1f, 2}, {1.9f, 2}, {0.1f, 3}};
    for (auto [seconds, index] : steps) {
        // Checked before the advance, so the screen must still be unfinished just ahead of the
        // last frame.
        EXPECT_FALSE(screen->isFinished()) << "loading was quicker, the splashes still show";
        advance(*screen, seconds);
        EXPECT_EQ(screen->splashIndex(), index);
    }
    EXPECT_TRUE(screen->isFinished());
    // The first splash has faded to transparent white over the default 0.2 s.
    EXPECT_EQ(screen->splashColor(0).argb, 0x00FFFFFFu);
}

// No time passes between the clicks, so finishing needs the fades to have started, not to have
// ended.
TEST_F(LoaderScreenTest, ThreeClicksSkipEverySplash) {
    auto screen = make(description({"a.png", "b.png", "c.png"}, "time_fade='0.5'"));
    EXPECT_FLOAT_EQ(screen->fadeTime(), 0.5f);
    screen->skipSplash();
    screen->skipSplash();
    screen->skipSplash();
    EXPECT_EQ(screen->splashIndex(), 3u);
    EXPECT_TRUE(screen->isFinished());
    // A fourth click past the end changes nothing.
    screen->skipSplash();
    EXPECT_EQ(screen->splashIndex(), 3u);
    // Six frames of 0.1 s outlast the fade of 0.5 s, and all three splashes fade side by side.
    advance(*screen, 0.6f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->splashColor(i).a(), 0u);
    }
}

// The task never sets progress, so isFinished() stays false after it has ended. A caller that
// watched isFinished() alone would wait forever; taskEnded() and result() reveal the failure.
TEST_F(LoaderScreenTest, AFailedTaskIsSeenWithoutProgress) {
    pugi::xml_document document;
    game::G_LOADER_SCREEN screen([](TAM::TC_LOADER&) { return -112; }, document);
    EXPECT_EQ(screen.result(), 0) << "not started";
    screen.start();
    EXPECT_EQ(screen.wait(), -112);
    EXPECT_TRUE(screen.taskEnded());
    EXPECT_EQ(screen.result(), -112);
    EXPECT_FALSE(screen.isFinished());
}

} // namespace
