#pragma once
// gHeadlessService: the real service on the headless platform, for tools, simulations and
// integration tests on a machine with neither a display nor a sound device. The window is the
// headless one (input is injected), the graphics device records, the sound device is never
// opened, and the clock is stepped by the caller (sleeping on it moves it at once, so a capped
// loop runs as fast as the machine can).
//
//   TAM::gHeadlessService::Options options;
//   options.startFolder = "/path/that/holds/Resources";
//   TAM::gHeadlessService headless(options);
//   TAM::serviceCallbacks().onInit.set(myInit);   // the usual slots
//   if (headless.init("level tool") == 1) {
//       for (int i = 0; i < 60; ++i) {
//           headless.frame(16);                   // one simulated frame of 16 ms
//       }
//   }
//   // or headless.run(): the whole loop, onStart to onShutdown, until running is cleared.
#include "engine/platform/headless/headless_platform.h"
#include "engine/resources/file_system.h"
#include "engine/service/game_service.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TAM {

namespace platform {
class RecordingDevice;
}

class gHeadlessService {
public:
    struct Options {
        // The folder that holds "Resources"; empty: the current folder. The process's current
        // folder is left alone either way.
        std::string startFolder;
        // What the platform answers as the per-user data folder; empty: $XDG_DATA_HOME, else
        // ~/.local/share.
        std::string userDataFolder;
        // On: the sound device is opened as the game opens it (audio tests).
        bool openSoundDevice = false;
        // On: frames like the last are not presented and changed ones are drawn only where
        // they changed, as in the game's window (TC_GAME::StartOptions). Off here, so that
        // every frame reaches the recording device. The loop never waits for events here:
        // the caller steps the clock.
        bool presentChangesOnly = false;
    };

    // Installs the headless platform unless one is installed already (a test fixture's), and
    // gets the service ready for init. One at a time.
    gHeadlessService() : gHeadlessService(Options()) {}
    explicit gHeadlessService(Options options);
    // Releases the service and destroys it; takes the platform out again if it installed it.
    ~gHeadlessService();
    gHeadlessService(const gHeadlessService&) = delete;
    gHeadlessService& operator=(const gHeadlessService&) = delete;

    // TC_GAME::init without a sound device; answers its result.
    int32_t init(const std::string& title = {});

    // Driving the loop by hand. After a successful init, the first pass or frame sets the
    // running flag and invokes onStart (no sound thread: the run stays on one thread and
    // replays exactly); after a failed one nothing runs. finish, or the destructor, invokes
    // onShutdown once whenever init was called.
    //
    // One pass of the frame loop as run() makes it: an update step, then a render step unless
    // the running flag was cleared. Answers the running flag; nothing runs once it is clear.
    bool pass();
    // Moves the clock by ms (at least 1), then runs passes until an update step has run (a
    // capped loop may first sleep on the clock; a pass that leaves it where it was moves it by
    // 1 ms). Answers the running flag.
    bool frame(uint32_t ms = 16);
    void finish();

    // Or the real loop, sound thread and all, from onStart to onShutdown, until the running
    // flag is cleared by a callback.
    void run();

    TC_GAME& service() const { return *service_; }
    platform::HeadlessPlatform& platform() const { return *platform_; }
    platform::SteppedClock& clock() const { return platform_->steppedClock(); }
    // The service's window and graphics device; null before init.
    platform::HeadlessWindow* window() const;
    platform::RecordingDevice* device() const;

private:
    platform::HeadlessPlatform* platform_ = nullptr;
    bool installedPlatform_ = false;
    std::unique_ptr<TC_FILE_SYSTEM> fileSystem_;
    TC_GAME* service_ = nullptr;
    static constexpr int32_t kNotStarted = 0x7fffffff;
    int32_t initResult_ = kNotStarted;
    bool begun_ = false;
    bool finished_ = false;

    void begin();
};

} // namespace TAM
