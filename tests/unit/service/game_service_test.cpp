#include "engine/graphics/render.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/service/app_window.h"
#include "engine/service/game_service.h"
#include "engine/service/thread.h"

#include "tests/support/headless_fixture.h"

using namespace TAM;

namespace {

// Holds both what the callbacks count and what they are told to do. closeAfterRenders at -1 never
// matches, as the render count is at least 1 when compared, and stepMs at 0 leaves the clock
// still.
struct Counters {
    int inits = 0, updates = 0, renders = 0, shutdowns = 0, quits = 0;
    int32_t initResult = 1;
    int closeAfterRenders = -1;
    uint32_t stepMs = 0;
    platform::HeadlessPlatform* platform = nullptr;
};
// Global because the callbacks are plain functions that get only a number. SetUp replaces it, so
// no count carries over from one test to the next.
Counters g;

int32_t countInit(int32_t) {
    ++g.inits;
    return g.initResult;
}
int32_t countUpdate(int32_t) {
    ++g.updates;
    return 1;
}
int32_t countRender(int32_t) {
    ++g.renders;
    // Rendering is what costs time in these tests: each frame moves the clock by stepMs. The close
    // request is only raised here and is noticed by a later update.
    g.platform->steppedClock().advance(g.stepMs);
    if (g.renders == g.closeAfterRenders) {
        g.platform->window()->requestClose();
    }
    return 1;
}
int32_t countShutdown(int32_t) {
    ++g.shutdowns;
    return 1;
}
int32_t quit(int32_t) {
    ++g.quits;
    // Clearing running is what ends run; a quit callback that left it set would keep the loop
    // going.
    TC_GAME::fGetGame()->running = false;
    return 1;
}

} // namespace

class GameServiceTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g = Counters{};
        g.platform = &platform();
        g_frameDelta = 0.0f;
        auto& slots = serviceCallbacks();
        slots.onInit.set(countInit);
        slots.onUpdate.set(countUpdate);
        slots.onRender.set(countRender);
        slots.onShutdown.set(countShutdown);
        slots.onQuitRequest.set(quit);
        service = TC_GAME::fGetGame();
        // The frames here draw nothing, so they are all alike: these cases count every frame
        // presented at the caps, as the loop runs when it draws each one (the rest has its own).
        service->startOptions.presentChangesOnly = false;
        service->startOptions.waitWhileIdle = false;
    }
    void TearDown() override {
        TC_GAME::fDestroyGame();
        HeadlessTest::TearDown();
    }
    TC_GAME* service = nullptr;
};

TEST_F(GameServiceTest, InitCreatesThePlatformObjectsAndAnswersTheInitCallback) {
    // A value other than the usual 1 shows that init passes on the callback's own answer.
    g.initResult = 7;
    EXPECT_EQ(service->init("Pinfall"), 7);
    EXPECT_NE(g_input, nullptr);
    EXPECT_NE(g_appWindow, nullptr);
    EXPECT_NE(g_render, nullptr);
    EXPECT_NE(g_timer, nullptr);
    ASSERT_NE(g_random, nullptr);
    EXPECT_EQ(g_random->state, 0u);
    EXPECT_EQ(service->desktopWidth, 1920);
    EXPECT_EQ(platform().window()->title, "Pinfall");
    EXPECT_EQ(service->release(), 1);
    EXPECT_EQ(g_input, nullptr);
    EXPECT_EQ(g_render, nullptr);
}

TEST_F(GameServiceTest, CloseRequestEndsTheLoopAndShutdownStillRuns) {
    ASSERT_EQ(service->init(""), 1);
    // A cap of 0 means no limit, so each update that is not cut short by closing gets its frame.
    service->renderCap = 0;
    g.stepMs = 16;
    g.closeAfterRenders = 3;
    service->run();
    EXPECT_EQ(g.quits, 1);
    // The request arrives in the pump of the fourth update; that step's render is skipped.
    EXPECT_EQ(g.renders, 3);
    EXPECT_EQ(g.updates, 4);
    EXPECT_EQ(g.shutdowns, 1);
    EXPECT_EQ(gThreads::count(), 1u); // the sound thread until release
    service->release();
    EXPECT_EQ(gThreads::count(), 0u);
}

TEST_F(GameServiceTest, FailedInitSkipsTheLoopButNotTheShutdown) {
    g.initResult = -112;
    EXPECT_EQ(service->init(""), -112);
    // run is still called after the failed init: it goes straight to the shutdown callback without
    // one update or render.
    service->run();
    EXPECT_EQ(g.updates, 0);
    EXPECT_EQ(g.renders, 0);
    EXPECT_EQ(g.shutdowns, 1);
}

TEST_F(GameServiceTest, UpdateCapSleepsTheWholeWaitAndThatPassDrawsNothing) {
    ASSERT_EQ(service->init(""), 1);
    service->updateCap = 60;
    service->renderCap = 0;
    // A leftover delta that must not be used: the render step below has to leave the accumulator
    // at 0, not at 0.25.
    g_frameDelta = 0.25f;
    service->updateStep(); // no time has passed: 16.67 ms remain, slept as 17
    EXPECT_EQ(platform().steppedClock().slept(), 17u);
    EXPECT_EQ(g.updates, 0);
    service->renderStep(); // nothing was updated: no frame, and the old delta is not counted
    EXPECT_EQ(g.renders, 0);
    EXPECT_FLOAT_EQ(service->renderAccumulator, 0.0f);
    // The sleep moved the clock by 17 ms, more than the 1000 / 60 = 16.67 ms the cap asks for, so
    // this step does update, with a delta of 0.017 s.
    service->updateStep();
    EXPECT_EQ(g.updates, 1);
    EXPECT_FLOAT_EQ(g_frameDelta, 0.017f);
    service->renderStep();
    EXPECT_EQ(g.renders, 1);
}

// The game's caps over one simulated second of the loop as run() drives it: every wait is a
// real sleep (none of 0 ms, which would spin), and each update gets one frame, no more.
TEST_F(GameServiceTest, CapsOf60Give60UpdatesAnd60FramesASecond) {
    ASSERT_EQ(service->init(""), 1);
    service->updateCap = 60;
    service->renderCap = 60;
    auto* device = static_cast<platform::RecordingDevice*>(g_render->device());
    // Drops what init drew, so that presents counts only this second's frames.
    device->forget();
    const uint32_t start = clock().milliseconds();
    // Bounds the loop as well as counting: if the clock stopped moving, the test would end after
    // 10000 passes instead of hanging.
    int passes = 0;
    // The pass that wakes at 1000 ms runs the second's last update.
    while (clock().milliseconds() - start <= 1000 && passes < 10000) {
        service->updateStep();
        service->renderStep();
        ++passes;
    }
    EXPECT_EQ(g.updates, 60);
    EXPECT_EQ(g.renders, 60);
    EXPECT_EQ(device->presents, 60);
    // Two or three passes per update (a long sleep, perhaps a short one, the update): a
    // loop that spins through zero-length sleeps would need thousands.
    EXPECT_LE(passes, 180);
}

TEST_F(GameServiceTest, CapZeroNeverSleeps) {
    ASSERT_EQ(service->init(""), 1);
    service->updateCap = 0;
    service->renderCap = 0;
    for (int i = 0; i < 5; ++i) {
        service->updateStep();
        service->renderStep();
    }
    EXPECT_EQ(platform().steppedClock().slept(), 0u);
    EXPECT_EQ(g.updates, 5);
    EXPECT_EQ(g.renders, 5);
}

TEST_F(GameServiceTest, RatesArePublishedOnlyAfterAFullSecond) {
    ASSERT_EQ(service->init(""), 1);
    service->updateCap = 0;
    service->renderCap = 0;
    // Three steps of 250 ms make 750 ms, too little to publish a rate. The fourth reaches 1000 ms,
    // so both rates become 4 and the update count starts again at 0.
    for (int i = 0; i < 3; ++i) {
        platform().steppedClock().advance(250);
        service->updateStep();
        service->renderStep();
    }
    EXPECT_EQ(service->updateRate, 0);
    EXPECT_EQ(service->renderRate, 0);
    platform().steppedClock().advance(250);
    service->updateStep();
    service->renderStep();
    EXPECT_EQ(service->updateRate, 4);
    EXPECT_EQ(service->renderRate, 4);
    EXPECT_EQ(service->updateCount, 0);
}

TEST_F(GameServiceTest, RenderCapSkipsFramesWithoutSleeping) {
    ASSERT_EQ(service->init(""), 1);
    service->updateCap = 0;
    service->renderCap = 10; // one frame per 100 ms
    // Ten steps of 50 ms are 500 ms; at one frame per 100 ms every second pass draws, which makes
    // 5. The clock is moved by the test alone, so any sleep would show in slept.
    for (int i = 0; i < 10; ++i) {
        platform().steppedClock().advance(50);
        service->updateStep();
        service->renderStep();
    }
    EXPECT_EQ(g.renders, 5);
    EXPECT_EQ(platform().steppedClock().slept(), 0u);
    auto* device = static_cast<platform::RecordingDevice*>(g_render->device());
    EXPECT_EQ(device->presents, 5);
}

// At rest (nothing drawn changes) the loop waits for window events instead of stepping at its
// cap: nothing is presented, a few updates a second keep timers going, input wakes it at once,
// and a picture that moves brings back 60 frames a second.
TEST_F(GameServiceTest, AtRestTheLoopWaitsForInputAndPresentsNothing) {
    service->startOptions.presentChangesOnly = true;
    service->startOptions.waitWhileIdle = true;
    ASSERT_EQ(service->init(""), 1);
    service->updateCap = 60;
    service->renderCap = 60;
    auto* device = static_cast<platform::RecordingDevice*>(g_render->device());
    auto runFor = [&](uint32_t ms) {
        const uint32_t start = clock().milliseconds();
        while (clock().milliseconds() - start < ms) {
            service->updateStep();
            service->renderStep();
        }
    };
    runFor(1000); // the first frame is presented; thirty alike make the rest
    device->forget();
    const int updatesBefore = g.updates;
    runFor(1000);
    EXPECT_EQ(device->presents, 0);
    EXPECT_GE(g.updates - updatesBefore, 9);
    EXPECT_LE(g.updates - updatesBefore, 11) << "at rest the loop steps every 100 ms";

    // A mouse move ends the wait: its update comes within one frame time.
    service->updateStep(); // starts a wait of its own, which the clock lets pass
    const int updates = g.updates;
    platform().window()->moveMouse(10, 10);
    const uint32_t moved = clock().milliseconds();
    while (g.updates == updates) {
        service->updateStep();
    }
    EXPECT_LE(clock().milliseconds() - moved, 17u);

    // A frame that changes is presented, every time, at the cap.
    static int frame = 0;
    serviceCallbacks().onRender.set([](int32_t) -> int32_t {
        TS_VERTEX quad[4];
        for (TS_VERTEX& v : quad) {
            v.x = static_cast<float>(++frame % 100);
        }
        static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        g_render->draw(quad, nullptr, RS_BASE, 4, indices, 6);
        return 1;
    });
    runFor(100);
    device->forget();
    runFor(1000);
    EXPECT_GE(device->presents, 59);
    EXPECT_LE(device->presents, 61);
}

TEST_F(GameServiceTest, SetModeWithUnchangedValuesTouchesNothing) {
    ASSERT_EQ(service->init(""), 1);
    int placements = platform().window()->placements;
    service->setMode(1024, 768, false, false);
    EXPECT_EQ(platform().window()->placements, placements);
    service->setMode(1024, 768, true, true);
    EXPECT_EQ(platform().window()->placements, placements + 1);
    EXPECT_TRUE(platform().window()->fullScreen);
    EXPECT_EQ(g_appWindow->clientToPicture({960, 540}).x, 512) << "the picture fills the desktop";
}

TEST_F(GameServiceTest, EmptySlotsAnswerMinus108) {
    // The service's own slot, once cleared, answers -108, whereas a gDelegate that never had a
    // function answers 0.
    serviceCallbacks().onStart.clear();
    EXPECT_EQ(serviceCallbacks().onStart.invoke(0), -108);
    gDelegate empty;
    EXPECT_EQ(empty.invoke(5), 0);
    // An argument of 0 stands for the stored default: invoke(0) runs with 21 and gives 42, while
    // invoke(3) ignores the default and gives 6.
    gDelegate withDefault([](int32_t a) { return a * 2; }, 21);
    EXPECT_EQ(withDefault.invoke(0), 42);
    EXPECT_EQ(withDefault.invoke(3), 6);
}
