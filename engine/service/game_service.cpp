#include "engine/service/game_service.h"

#include "engine/audio/sound_device.h"
#include "engine/graphics/render.h"
#include "engine/platform/platform.h"
#include "engine/resources/file_system.h"
#include "engine/resources/last_error.h"
#include "engine/resources/repository.h"
#include "engine/service/app_window.h"
#include "engine/service/input.h"
#include "engine/service/thread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace TAM {

namespace {

TC_GAME*& singleton() {
    static TC_GAME* game = nullptr;
    return game;
}

// Sums of millisecond frame times in floats fall a hair short of a frame's due time (three
// frames of 17, 17 and 16 ms against 3 / 60 s); a tenth of a millisecond counts as on time.
constexpr float kCapSlack = 0.0001f;

int32_t exitAtOnce(int32_t) {
    std::exit(-100500);
}

int32_t releaseResource(int32_t /*handle*/) {
    return -1;
}

// The streaming thread: one pass over the streamed sounds every 10 ms while a sound plays, and
// asleep until one starts while none does, until asked to stop.
int32_t soundThreadMain(void* /*argument*/, const std::atomic<bool>& stop) {
    while (!stop) {
        const uint64_t starts = TC_SOUND_DEVICE::soundStarts();
        if (g_soundDevice != nullptr && g_soundDevice->updateSounds()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            // Bounded, so that a stop request is seen soon without a signal of its own.
            TC_SOUND_DEVICE::waitForSoundStart(starts, 250);
        }
    }
    return -113;
}

} // namespace

TC_GAME::TC_GAME() : loopTimer_(nullptr) {}

TC_GAME* TC_GAME::fGetGame() {
    if (singleton() == nullptr) {
        singleton() = new TC_GAME();
    }
    return singleton();
}

void TC_GAME::fDestroyGame() {
    if (singleton() != nullptr) {
        singleton()->release();
        delete singleton();
        singleton() = nullptr;
    }
}

bool TC_GAME::registerMain(gDelegate::Function main) {
    serviceCallbacks().onMain.set(main);
    serviceCallbacks().onQuitRequest.set(exitAtOnce);
    return true;
}

int32_t TC_GAME::init(const std::string& newTitle) {
    initCalled_ = true;
    title = newTitle;
    // The process's file system makes "Resources" below the current folder and moves into it;
    // a run over a folder of its own leaves both alone. It lives until the process ends.
    if (startOptions.fileSystem == nullptr) {
        TC_FILE_SYSTEM::fGetFileSystem();
    }
    // Errors raised on other threads (the loading worker) reach onError on this one.
    setResourceErrorThread();
    g_input = new TC_INPUT();
    g_appWindow = new TC_APP_WINDOW();
    g_appWindow->width = width;
    g_appWindow->height = height;
    if (g_appWindow->create(title) != 1) {
        platform::current().messageBox("Error", "The game window could not be opened.");
        initResult_ = -112;
        return initResult_;
    }
    platform::Size desktop = g_appWindow->desktopSize();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;

    g_render = new TC_RENDER();
    if (g_render->init(g_appWindow->handle(), 0.1f, 0.0f) == 1) {
        g_render->setMode(width, height, fullScreen, stretch);
        g_render->setPresentChangesOnly(startOptions.presentChangesOnly);
    }
    g_timer = new TC_TIMER(&g_frameDelta);
    g_random = new TC_RANDOM(0);
    g_soundDevice = new TC_SOUND_DEVICE();
    if (startOptions.openSoundDevice && g_soundDevice->open() != 1) {
        platform::current().messageBox(
            "Warning", "No sound device has been detected. The game will continue without audio.");
    }
    g_repository = new TC_REPOSITORY(startOptions.fileSystem);
    g_repository->setSoundFactory(g_soundDevice);
    g_repository->setTextureFactory(g_render);
    onReleaseResource.set(releaseResource);
    loopTimer_ = TC_TIMER(nullptr);

    initResult_ = serviceCallbacks().onInit.invoke(0);
    return initResult_;
}

void TC_GAME::run() {
    if (initCalled_ && initResult_ != 1) {
        serviceCallbacks().onShutdown.invoke(0);
        return;
    }
    if (g_input != nullptr && g_render != nullptr && g_random != nullptr) {
        startSoundThread();
        running = true;
        serviceCallbacks().onStart.invoke(0);
    }
    while (running) {
        updateStep();
        if (!running) {
            break;
        }
        renderStep();
    }
    serviceCallbacks().onShutdown.invoke(0);
}

void TC_GAME::updateStep() {
    float dt = loopTimer_.tick();
    updateAccumulator += dt;
    if (updateCap != 0) {
        float t = static_cast<float>(updateCount + 1) * (1.0f / static_cast<float>(updateCap));
        if (restWaited_) {
            // The time waited at rest is not owed to the cap: one update now, not a burst of
            // them to catch up.
            restWaited_ = false;
            updateAccumulator = std::min(updateAccumulator, t);
        }
        if (t > updateAccumulator + kCapSlack) {
            if (!eventPending_ && atRest()) {
                // Nothing moved for a while: wait for input, or a while, whichever comes first.
                // A wait ended by an event goes on to the cap's own sleep in the next pass.
                eventPending_ = g_appWindow->waitEvent(kRestWaitMs);
                restWaited_ = true;
                return;
            }
            // Rounded up: a wait cut down to 0 ms would return at once and turn the loop into a
            // spin until the millisecond clock moves on.
            float remainingMs = (t - updateAccumulator) * 1000.0f;
            platform::current().clock().sleep(
                std::max(1u, static_cast<uint32_t>(std::ceil(remainingMs - 0.001f))));
            return;
        }
    }
    eventPending_ = false;
    ++updateCount;
    updatedSinceRender_ = true;
    if (updateAccumulator >= 1.0f) {
        updateRate = updateCount;
        updateAccumulator = 0.0f;
        updateCount = 0;
    }
    if (g_timer != nullptr) {
        // The sound thread reads the frame time while it streams.
        std::lock_guard<std::recursive_mutex> guard(audioLock());
        g_timer->tick();
    }
    deliverQueuedResourceErrors();
    serviceCallbacks().onUpdate.invoke(0);
    if (g_input != nullptr) {
        g_input->endFrame();
        if (g_appWindow != nullptr) {
            g_appWindow->pumpMessages(*g_input);
            if (g_appWindow->takePictureLost() && g_render != nullptr) {
                g_render->forceFullFrame();
            }
        }
    }
}

bool TC_GAME::atRest() const {
    return startOptions.waitWhileIdle && g_render != nullptr && g_appWindow != nullptr &&
           g_render->presentChangesOnly() && g_render->unchangedFrames() >= kRestFrames;
}

void TC_GAME::renderStep() {
    // A frame shows what an update changed: a pass whose update step only slept draws nothing,
    // and its frame time is not counted again (that would draw twice per update).
    if (!updatedSinceRender_) {
        return;
    }
    updatedSinceRender_ = false;
    renderAccumulator += g_frameDelta;
    if (renderCap != 0 &&
        static_cast<float>(renderCount + 1) * (1.0f / static_cast<float>(renderCap)) >
            renderAccumulator + kCapSlack) {
        return;
    }
    if (g_render == nullptr || g_render->beginFrame() != 1) {
        return;
    }
    ++renderCount;
    if (renderAccumulator >= 1.0f) {
        renderRate = renderCount;
        renderAccumulator = 0.0f;
        renderCount = 0;
    }
    serviceCallbacks().onRender.invoke(0);
    g_render->endFrame();
}

void TC_GAME::setMode(int32_t w, int32_t h, bool full, bool stretched) {
    if (w == width && h == height && full == fullScreen && stretched == stretch) {
        return;
    }
    width = w;
    height = h;
    fullScreen = full;
    stretch = stretched;
    if (g_appWindow != nullptr) {
        g_appWindow->setMode(w, h, full, stretched);
    }
    if (g_render != nullptr) {
        g_render->setMode(w, h, full, stretched);
    }
}

void TC_GAME::startSoundThread() {
    if (soundThread_ == 0) {
        soundThread_ = gThreads::start(soundThreadMain, nullptr);
    }
}

void TC_GAME::stopSoundThread() {
    if (soundThread_ != 0) {
        TC_SOUND_DEVICE::wakeSoundThread();
        gThreads::stop(soundThread_);
        soundThread_ = 0;
    }
}

int32_t TC_GAME::release() {
    stopSoundThread();
    delete g_input;
    g_input = nullptr;
    if (g_repository != nullptr) {
        g_repository->setTextureFactory(nullptr); // the renderer goes before the repository
    }
    delete g_render;
    g_render = nullptr;
    delete g_appWindow;
    g_appWindow = nullptr;
    delete g_timer;
    g_timer = nullptr;
    delete g_random;
    g_random = nullptr;
    delete g_repository; // gives its sounds back to the device first
    g_repository = nullptr;
    delete g_soundDevice;
    g_soundDevice = nullptr;
    onReleaseResource.clear();
    return 1;
}

namespace {
int32_t endRunLoop(int32_t) {
    TC_GAME::fGetGame()->running = false;
    return 1;
}
int32_t ignoreFocus(int32_t) {
    return 1;
}
} // namespace

void setProgramSteps(const gProgramSteps& steps) {
    ServiceCallbacks& slots = serviceCallbacks();
    slots.onInit.set(steps.init);
    slots.onUpdate.set(steps.update);
    slots.onRender.set(steps.render);
    slots.onKeyDown.set(steps.keyDown);
    slots.onKeyUp.set(steps.keyUp);
    slots.onMouseMove.set(steps.mouseMove);
    slots.onShutdown.set(steps.shutdown);
    slots.onQuitRequest.set(endRunLoop);
    slots.onFocusGained.set(ignoreFocus);
    slots.onFocusLost.set(ignoreFocus);
}

} // namespace TAM
