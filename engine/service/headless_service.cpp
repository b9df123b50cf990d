#include "engine/service/headless_service.h"

#include "engine/graphics/render.h"
#include "engine/platform/folders.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/service/app_window.h"
#include "engine/service/timer.h"

namespace TAM {

gHeadlessService::gHeadlessService(Options options) {
    platform_ = dynamic_cast<platform::HeadlessPlatform*>(&platform::current());
    if (platform_ == nullptr) {
        auto headless = std::make_unique<platform::HeadlessPlatform>();
        platform_ = headless.get();
        platform::install(std::move(headless));
        installedPlatform_ = true;
    }
    std::string start =
        options.startFolder.empty() ? platform::currentFolder() : options.startFolder;
    platform_->start = start;
    if (!options.userDataFolder.empty()) {
        platform_->userData = options.userDataFolder;
    }
    fileSystem_ = std::make_unique<TC_FILE_SYSTEM>(start);
    service_ = TC_GAME::fGetGame();
    service_->startOptions.openSoundDevice = options.openSoundDevice;
    service_->startOptions.presentChangesOnly = options.presentChangesOnly;
    service_->startOptions.waitWhileIdle = false;
    service_->startOptions.fileSystem = fileSystem_.get();
}

gHeadlessService::~gHeadlessService() {
    finish();
    // The repository goes with the service, before the file system it reads.
    TC_GAME::fDestroyGame();
    fileSystem_.reset();
    if (installedPlatform_) {
        platform::uninstall();
    }
}

int32_t gHeadlessService::init(const std::string& title) {
    initResult_ = service_->init(title);
    return initResult_;
}

void gHeadlessService::begin() {
    // As in run(): after a failed start-up the loop never starts.
    if (!begun_ && initResult_ == 1) {
        begun_ = true;
        service_->running = true;
        serviceCallbacks().onStart.invoke(0);
    }
}

void gHeadlessService::finish() {
    if ((begun_ || initResult_ != kNotStarted) && !finished_) {
        finished_ = true;
        service_->running = false;
        serviceCallbacks().onShutdown.invoke(0);
    }
}

bool gHeadlessService::pass() {
    begin();
    if (!service_->running) {
        return false;
    }
    service_->updateStep();
    if (service_->running) {
        service_->renderStep();
    }
    return service_->running;
}

bool gHeadlessService::frame(uint32_t ms) {
    begin();
    clock().advance(ms == 0 ? 1 : ms);
    if (g_timer == nullptr) {
        return pass();
    }
    // The global timer ticks once per update step that gets past the cap, and the clock has
    // moved since its last tick: a changed reading means the step ran. A pass that does not
    // get there sleeps the shortfall on the clock; a shortfall below a millisecond sleeps
    // nothing, so the clock is then moved by one. The bound only guards against a loop that
    // never lets a step through.
    uint32_t before = g_timer->currentTime;
    for (int passes = 0; passes < 1000; ++passes) {
        uint32_t now = clock().milliseconds();
        if (!pass() || g_timer->currentTime != before) {
            break;
        }
        if (clock().milliseconds() == now) {
            clock().advance(1);
        }
    }
    return service_->running;
}

void gHeadlessService::run() {
    begun_ = finished_ = true;
    service_->run();
}

platform::HeadlessWindow* gHeadlessService::window() const {
    return g_appWindow != nullptr ? platform_->window() : nullptr;
}

platform::RecordingDevice* gHeadlessService::device() const {
    return g_render != nullptr ? dynamic_cast<platform::RecordingDevice*>(g_render->device())
                               : nullptr;
}

} // namespace TAM
