#pragma once
// TC_GAME: the service that owns the platform objects and runs the frame loop. The game never
// writes main(): it registers a main callback from a static initializer (TC_GAME::registerMain).
#include "engine/service/delegate.h"
#include "engine/service/timer.h"

#include <cstdint>
#include <string>

namespace TAM {

class TC_FILE_SYSTEM;

class TC_GAME {
public:
    // What init opens. The defaults are the game's; a headless run (gHeadlessService,
    // engine/service/headless_service.h) opens no sound device and reads its own folder.
    struct StartOptions {
        // Off: the sound device is made but never opened, and no warning is shown; every
        // sound call then answers as it does on a machine without sound.
        bool openSoundDevice = true;
        // The repository's file system; null: the process's (the current folder at init).
        TC_FILE_SYSTEM* fileSystem = nullptr;
        // A frame like the one on the screen is neither drawn nor presented, and a frame that
        // changed a little is drawn again only where it changed (TC_RENDER).
        bool presentChangesOnly = true;
        // At rest (frames unchanged for a while) the loop waits for the next window event, or
        // at most restWaitMs, instead of stepping at its update cap.
        bool waitWhileIdle = true;
    };

    // Unchanged frames in a row after which the loop counts as at rest, and the longest wait
    // for an event then: what is timed without showing it (a delayed effect, the next music
    // track) starts at most this late.
    static constexpr int32_t kRestFrames = 30;
    static constexpr uint32_t kRestWaitMs = 100;

    // The service singleton, constructed on first use.
    static TC_GAME* fGetGame();
    // Destroys the singleton (process exit; tests between cases).
    static void fDestroyGame();
    // Stores the game's main function in onMain and the built-in exit in onQuitRequest.
    static bool registerMain(gDelegate::Function main);

    // Start-up; answers the result of onInit (or the failure that stopped start-up).
    int32_t init(const std::string& title);
    // The frame loop, then shutdown. After a failed init the loop is not entered, but the
    // shutdown callback still runs.
    void run();
    int32_t release();
    void setMode(int32_t width, int32_t height, bool fullScreen, bool stretch);

    // One pass of each step; public so that simulations can drive the loop themselves.
    void updateStep();
    void renderStep();

    bool fullScreen = false;
    bool stretch = false;
    bool running = false;
    std::string title = "Tamsel";
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t renderRate = 0;
    int32_t renderCap = 60;
    int32_t updateRate = 0;
    int32_t updateCap = 0;
    float renderAccumulator = 0.0f;
    float updateAccumulator = 0.0f;
    int32_t renderCount = 0;
    int32_t updateCount = 0;

    // Read by init.
    StartOptions startOptions;

    // Releases a resource held by handle; set up by init.
    gDelegateSlot onReleaseResource;

private:
    TC_GAME();
    bool atRest() const;
    void startSoundThread();
    void stopSoundThread();

    TC_TIMER loopTimer_;
    uint32_t soundThread_ = 0;
    int32_t initResult_ = 0;
    // Whether an update step ran since the last render step: at most one frame per update.
    bool updatedSinceRender_ = false;
    // The wait at rest was ended by a window event: the next update keeps to the cap.
    bool eventPending_ = false;
    // The last pass waited at rest.
    bool restWaited_ = false;
    bool initCalled_ = false;
};

// The callbacks of a small program over the service (the showcase, the screens preview, the
// level player): its own steps in the slots, a close request that ends the run loop, focus
// changes that change nothing.
struct gProgramSteps {
    gDelegate::Function init = nullptr;
    gDelegate::Function update = nullptr;
    gDelegate::Function render = nullptr;
    gDelegate::Function keyDown = nullptr;
    gDelegate::Function keyUp = nullptr;
    gDelegate::Function mouseMove = nullptr;
    gDelegate::Function shutdown = nullptr;
};
void setProgramSteps(const gProgramSteps& steps);

} // namespace TAM
