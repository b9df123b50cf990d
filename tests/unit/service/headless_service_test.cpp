// The service started headless: no display, no sound device, a folder of its own and a clock
// the test steps; and resource errors raised on a worker thread reaching onError on the main
// thread at the next update step.
#include "engine/audio/sound_device.h"
#include "engine/platform/folders.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/resources/data_folders.h"
#include "engine/resources/last_error.h"
#include "engine/resources/repository.h"
#include "engine/service/headless_service.h"
#include "engine/service/timer.h"
#include "tests/support/headless_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace TAM;

namespace {

namespace fs = std::filesystem;

// Written by the callbacks and read by the tests, except caps, which a test sets before init.
// settingsLang holds only "found" or "missing", telling whether game.plist was reached, not a
// language.
struct Seen {
    int updates = 0, renders = 0, shutdowns = 0, errors = 0;
    std::string lastError;
    std::thread::id errorThread;
    std::string settingsLang;
    int32_t caps = 0;
};
Seen g;

// The answer becomes the result of headless.init, so a folder that cannot be added surfaces there
// as -112. The caps are copied from g here, which is why a test must set g.caps before it calls
// init; 0 leaves both steps without a limit.
int32_t onInit(int32_t) {
    TC_GAME* service = TC_GAME::fGetGame();
    service->updateCap = g.caps;
    service->renderCap = g.caps;
    gDataFolders folders(*g_repository);
    if (folders.addGameFolders() != 1) {
        return -112;
    }
    g.settingsLang = g_repository->find("game.plist") != nullptr ? "found" : "missing";
    return 1;
}
int32_t onUpdate(int32_t) {
    ++g.updates;
    return 1;
}
int32_t onRender(int32_t) {
    ++g.renders;
    return 1;
}
int32_t onShutdown(int32_t) {
    ++g.shutdowns;
    // The service is released inside the shutdown callback, so the globals it owns, such as
    // g_repository, are gone once the run has ended.
    return TC_GAME::fGetGame()->release();
}
// Copies the text and the thread at the moment of the call, so the test can check both after the
// frame has returned.
int32_t onError(int32_t) {
    ++g.errors;
    g.lastError = g_lastError;
    g.errorThread = std::this_thread::get_id();
    return 1;
}

class HeadlessServiceTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g = Seen{};
        // The process number and the test's name make the folder unique, so tests run side by side
        // in several processes do not delete each other's files.
        folder = fs::temp_directory_path() /
                 ("pinfall-headless-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "Resources" / "data");
        // The unnamed stream is closed at the end of the statement, so the file is complete on
        // disk before any test starts the service.
        std::ofstream(folder / "Resources" / "game.plist")
            << "<?xml version=\"1.0\"?><plist><dict><key>lang</key><string>en</string>"
               "</dict></plist>";
        std::ofstream(folder / "Resources" / "data" / "ten.bin") << "0123456789";
        auto& slots = serviceCallbacks();
        slots.onInit.set(onInit);
        slots.onUpdate.set(onUpdate);
        slots.onRender.set(onRender);
        slots.onShutdown.set(onShutdown);
        slots.onError.set(onError);
        options.startFolder = folder.string();
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // test or skip the base TearDown.
        fs::remove_all(folder, ignored);
        HeadlessTest::TearDown();
    }

    fs::path folder;
    gHeadlessService::Options options;
};

} // namespace

TEST_F(HeadlessServiceTest, RunsWithoutSoundDeviceOrWindowOnASteppedClock) {
    // Kept to show later that the service works from options.startFolder without changing the
    // current folder of the process.
    std::string before = platform::currentFolder();
    {
        // Lives in an inner block so that its destructor has run before the checks on shutdown and
        // the repository below.
        gHeadlessService headless(options);
        EXPECT_EQ(&headless.platform(), &platform()); // the fixture's platform is used
        ASSERT_EQ(headless.init("level tool"), 1);
        EXPECT_EQ(g.settingsLang, "found"); // the repository reads the given folder
        ASSERT_NE(g_soundDevice, nullptr);
        EXPECT_FALSE(g_soundDevice->isOpen());
        EXPECT_TRUE(platform().boxes.empty()); // no "no sound device" warning either
        ASSERT_NE(headless.window(), nullptr);
        EXPECT_EQ(headless.window()->title, "level tool");
        ASSERT_NE(headless.device(), nullptr);

        uint32_t start = headless.clock().milliseconds();
        // With caps of 0 each frame makes one update and one render, and the clock moves only by
        // the given step: 60 x 16 = 960 ms.
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(headless.frame(16));
        }
        EXPECT_EQ(g.updates, 60);
        EXPECT_EQ(g.renders, 60);
        EXPECT_EQ(headless.clock().milliseconds() - start, 960u);
        EXPECT_FLOAT_EQ(g_frameDelta, 0.016f);
        EXPECT_EQ(headless.device()->presents, 60);
        EXPECT_EQ(g.shutdowns, 0);
    }
    EXPECT_EQ(g.shutdowns, 1); // the destructor ends the run
    EXPECT_EQ(g_repository, nullptr);
    EXPECT_EQ(platform::currentFolder(), before); // the process's folder is left alone
    EXPECT_FALSE(fs::exists(fs::path(before) / "Resources" / "game.plist"));
}

TEST_F(HeadlessServiceTest, AFrameAtTheGamesCapsRunsOneUpdateStep) {
    // At 60 a second a step needs 16.67 ms, so a frame of 17 ms is just long enough for one update
    // each time.
    g.caps = 60;
    gHeadlessService headless(options);
    ASSERT_EQ(headless.init(), 1);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(headless.frame(17));
        EXPECT_EQ(g.updates, i + 1);
    }
    headless.finish();
    EXPECT_EQ(g.shutdowns, 1);
    EXPECT_FALSE(headless.frame(17)); // nothing runs after the end
    EXPECT_EQ(g.updates, 30);
}

TEST_F(HeadlessServiceTest, WorkerErrorsReachOnErrorOnTheMainThreadAtTheNextUpdate) {
    gHeadlessService headless(options);
    ASSERT_EQ(headless.init(), 1);
    headless.frame();
    // Only the missing file raises an error; ten.bin exists and is released again after use. The
    // error is queued on the worker instead of calling onError there.
    std::thread worker([] {
        EXPECT_EQ(g_repository->getData("data missing.bin"), nullptr);
        EXPECT_NE(g_repository->getData("data ten.bin"), nullptr); // no error: nothing queued
        g_repository->releaseData("data ten.bin");
    });
    // Joining first means the worker has finished before the queue is counted, so the numbers
    // below do not depend on timing.
    worker.join();
    EXPECT_EQ(g.errors, 0);
    EXPECT_EQ(queuedResourceErrorCount(), 1u);
    headless.frame();
    EXPECT_EQ(g.errors, 1);
    EXPECT_EQ(g.lastError, "Cant load res ");
    EXPECT_EQ(g.errorThread, std::this_thread::get_id());
    EXPECT_EQ(queuedResourceErrorCount(), 0u);
}

TEST_F(HeadlessServiceTest, AFailedStartRunsNoFrameButStillShutsDown) {
    // The good file from SetUp is replaced by one with unclosed tags, so adding the game folders
    // fails and onInit answers -112. Neither a frame nor a single pass may run after that, yet the
    // destructor still calls the shutdown callback once.
    fs::remove(folder / "Resources" / "game.plist");
    std::ofstream(folder / "Resources" / "game.plist") << "<plist><dict>"; // damaged
    {
        gHeadlessService headless(options);
        EXPECT_EQ(headless.init(), -112);
        EXPECT_FALSE(headless.frame());
        EXPECT_FALSE(headless.pass());
        EXPECT_EQ(g.updates, 0);
        EXPECT_EQ(g.renders, 0);
    }
    EXPECT_EQ(g.shutdowns, 1);
}
