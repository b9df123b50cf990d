/*
 * Opens one OpenAL device with its context, owns the sound objects played on it, and lets another
 * thread sleep while nothing plays. Both ways of opening end in useDevice, which records device
 * and context together or not at all. Device and sound list change only under the recursive audio
 * lock, so neither can change during an update pass. The start counter has its own mutex: a thread
 * must read the count before its pass and hand that value to waitForSoundStart, or a start in
 * between goes unnoticed until the timeout.
 */
#include "engine/audio/sound_device.h"

#include "engine/audio/sound.h"
#include "engine/service/thread.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace TAM {

TC_SOUND_DEVICE* g_soundDevice = nullptr;

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Counts sound starts, so that the sound thread can sleep until the next one. Taken after the
// audio lock (start holds it), never before it.
struct StartSignal {
    std::mutex lock;
    std::condition_variable changed;
    uint64_t starts = 0;
};
// Never destroyed: a program that exits without stopping the sound thread (a fatal data error
// ends it with std::exit) must not destroy a condition the thread is waiting on.
StartSignal& startSignal() {
    static StartSignal* signal = new StartSignal;
    return *signal;
}

ALCdevice* asDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* asContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

} // namespace

TC_SOUND_DEVICE::TC_SOUND_DEVICE() {
    g_soundDevice = this;
}

TC_SOUND_DEVICE::~TC_SOUND_DEVICE() {
    {
        Guard guard(audioLock());
        // Sources belong to the context and buffers to the device, so the sounds must go before
        // both.
        for (TC_SOUND* sound : sounds_) {
            delete sound;
        }
        sounds_.clear();
        if (context_ != nullptr) {
            // A context must not be destroyed while current. If another context is current, it
            // stays so.
            if (alcGetCurrentContext() == asContext(context_)) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(asContext(context_));
            context_ = nullptr;
        }
        // alcCloseDevice fails while the device still has a context, hence this order.
        if (device_ != nullptr) {
            alcCloseDevice(asDevice(device_));
            device_ = nullptr;
        }
    }
    // A device constructed later has replaced the pointer, and its registration must survive.
    if (g_soundDevice == this) {
        g_soundDevice = nullptr;
    }
}

int32_t TC_SOUND_DEVICE::open() {
    Guard guard(audioLock());
    if (device_ != nullptr) {
        return 1;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return -1;
    }
    return useDevice(device, nullptr);
}

int32_t TC_SOUND_DEVICE::openLoopback(int32_t rate) {
    Guard guard(audioLock());
    // Unlike open, which answers 1 for any device already open, this refuses, because an open
    // device would not have the requested format.
    if (device_ != nullptr) {
        return -1;
    }
    // A null device asks the library itself, since no device exists yet.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return -1;
    }
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openLoopbackDevice != nullptr ? openLoopbackDevice(nullptr) : nullptr;
    if (device == nullptr) {
        return -1;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 0};
    // Set ahead of useDevice, which clears it again on failure.
    loopback_ = true;
    return useDevice(device, attributes);
}

// Takes over the device: on failure it is closed here and device_ stays null, so a later open can
// try again.
int32_t TC_SOUND_DEVICE::useDevice(void* device, const int* attributes) {
    ALCcontext* context = alcCreateContext(asDevice(device), attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(asDevice(device));
        loopback_ = false;
        return -1;
    }
    device_ = device;
    context_ = context;
    placeListener();
    return 1;
}

void TC_SOUND_DEVICE::placeListener() {
    const float position[3] = {1.0f, 1.0f, 1.0f};
    const float velocity[3] = {0.0f, 0.0f, 0.0f};
    const float orientation[6] = {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    std::copy(position, position + 3, listenerPosition);
    std::copy(velocity, velocity + 3, listenerVelocity);
    std::copy(orientation, orientation + 6, listenerOrientation);
    alListenerfv(AL_POSITION, listenerPosition);
    alListenerfv(AL_VELOCITY, listenerVelocity);
    alListenerfv(AL_ORIENTATION, listenerOrientation);
    // Reading the error also clears it, so a later check does not report one left by these calls.
    alGetError();
}

int32_t TC_SOUND_DEVICE::renderFrames(float* out, int32_t frames) {
    Guard guard(audioLock());
    if (!loopback_ || device_ == nullptr || out == nullptr || frames < 0) {
        return -1;
    }
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(asDevice(device_), "alcRenderSamplesSOFT"));
    if (render == nullptr) {
        return -1;
    }
    // Each frame is two floats, so out needs room for 2 x frames values: 480 frames fill 960
    // floats.
    render(asDevice(device_), out, frames);
    return 1;
}

TC_SOUND* TC_SOUND_DEVICE::createSound(const uint8_t* data, size_t size, int32_t bufferCount,
                                       bool streamed) {
    auto* sound = new TC_SOUND();
    // Listed only once init has succeeded, so an update pass never meets a half-made sound.
    if (sound->init(data, size, bufferCount, streamed) != 1) {
        delete sound;
        return nullptr;
    }
    Guard guard(audioLock());
    sounds_.push_back(sound);
    return sound;
}

int32_t TC_SOUND_DEVICE::destroySound(TC_SOUND* sound) {
    Guard guard(audioLock());
    // The pointer is looked up before it is used, so null or an unlisted object gives -1
    // untouched.
    auto it = std::find(sounds_.begin(), sounds_.end(), sound);
    if (it == sounds_.end()) {
        return -1;
    }
    delete sound;
    sounds_.erase(it);
    return 1;
}

bool TC_SOUND_DEVICE::updateSounds() {
    Guard guard(audioLock());
    if (device_ == nullptr || sounds_.empty()) {
        return false;
    }
    bool playing = false;
    for (TC_SOUND* sound : sounds_) {
        sound->update();
        // Asked after update, so a sound that ended in this pass no longer keeps the thread awake.
        playing = playing || sound->markedPlaying();
    }
    return playing;
}

uint64_t TC_SOUND_DEVICE::soundStarts() {
    std::lock_guard<std::mutex> guard(startSignal().lock);
    return startSignal().starts;
}

void TC_SOUND_DEVICE::waitForSoundStart(uint64_t seen, uint32_t ms) {
    StartSignal& signal = startSignal();
    std::unique_lock<std::mutex> guard(signal.lock);
    // Comparing counts catches a start that came before the wait: with seen 4 and starts already
    // 5, it returns at once. The test also filters out spurious wake-ups.
    signal.changed.wait_for(guard, std::chrono::milliseconds(ms),
                            [&] { return signal.starts != seen; });
}

void TC_SOUND_DEVICE::wakeSoundThread() {
    StartSignal& signal = startSignal();
    {
        std::lock_guard<std::mutex> guard(signal.lock);
        // Counted under the lock, so the change cannot fall between a waiter's test and its sleep.
        ++signal.starts;
    }
    signal.changed.notify_all();
}

bool TC_SOUND_DEVICE::isOpen() const {
    Guard guard(audioLock());
    return device_ != nullptr;
}

size_t TC_SOUND_DEVICE::soundCount() const {
    Guard guard(audioLock());
    return sounds_.size();
}

} // namespace TAM
