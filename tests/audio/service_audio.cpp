#include "tests/audio/service_audio.h"

#include "engine/service/delegate.h"
#include "tests/audio/audio_support.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace audio_support {

namespace {

std::string g_folder;
std::function<bool()> g_frame;
std::chrono::steady_clock::time_point g_loopStart;
double g_limit = 0;
bool g_timedOut = false;
uint32_t g_clockBase = 0;
TAM::platform::SteppedClock* g_clock = nullptr;

double sinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_loopStart).count();
}

int32_t initOk(int32_t) {
    return 1;
}

int32_t frame(int32_t) {
    // The loop's clock follows the wall clock, so the frame time is real. It never stands still:
    // the game's frame cap never gives a frame time of 0, and a stream started while the frame
    // time stays 0 would lose its first chunk (the keep-alive waits for time to pass).
    uint32_t now = g_clockBase + static_cast<uint32_t>(sinceStart() * 1000.0);
    g_clock->set(std::max(now, g_clock->milliseconds() + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bool more = g_frame && g_frame();
    if (sinceStart() > g_limit) {
        g_timedOut = true;
        more = false;
    }
    if (!more) {
        TAM::TC_GAME::fGetGame()->running = false;
    }
    return 1;
}

} // namespace

void ServiceAudioTest::prepareProcess(
    const std::function<std::string(const std::string&)>& config) {
    if (!g_folder.empty()) {
        return;
    }
    g_folder = makeTempFolder();
    configureOpenAl(g_folder, config(g_folder));
    std::filesystem::create_directories(g_folder + "/Resources");
    // The file system takes the current folder as the start folder when the service is made.
    if (chdir(g_folder.c_str()) != 0) {
        g_folder.clear();
    }
}

const std::string& ServiceAudioTest::folder() {
    return g_folder;
}

void ServiceAudioTest::SetUp() {
    HeadlessTest::SetUp();
    ASSERT_FALSE(g_folder.empty());
    g_clock = &clock();
    TAM::serviceCallbacks().onInit.set(initOk);
    TAM::serviceCallbacks().onRender.set(frame);
    service = TAM::TC_GAME::fGetGame();
    service->updateCap = 0;
    service->renderCap = 0;
}

void ServiceAudioTest::TearDown() {
    TAM::TC_GAME::fDestroyGame();
    g_frame = nullptr;
    HeadlessTest::TearDown();
}

bool ServiceAudioTest::runLoop(const std::function<bool()>& frameStep, double seconds) {
    g_frame = frameStep;
    g_limit = seconds;
    g_timedOut = false;
    g_loopStart = std::chrono::steady_clock::now();
    g_clockBase = clock().milliseconds() + 1;
    clock().set(g_clockBase);
    service->run();
    g_frame = nullptr;
    return !g_timedOut;
}

double ServiceAudioTest::loopSeconds() const {
    return sinceStart();
}

} // namespace audio_support
