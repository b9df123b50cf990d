#pragma once
// TC_SOUND_DEVICE: the platform's default audio device (OpenAL), its context and listener, and
// the list of live sound objects that the service's sound thread refreshes every 10 ms. The
// repository makes and destroys sound objects through it (ISoundFactory). While no sound plays
// the thread sleeps until one is started.
#include "engine/resources/resource_factories.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TAM {

class TC_SOUND;

class TC_SOUND_DEVICE : public ISoundFactory {
public:
    // Sets g_soundDevice to the new device.
    TC_SOUND_DEVICE();
    // Destroys the sound objects still listed, then the context, then closes the device.
    ~TC_SOUND_DEVICE() override;
    TC_SOUND_DEVICE(const TC_SOUND_DEVICE&) = delete;
    TC_SOUND_DEVICE& operator=(const TC_SOUND_DEVICE&) = delete;

    // Opens the default device, makes its context current and places the listener; 1, or -1
    // when there is no default device (the object stays, without a device).
    int32_t open();
    // Opens a device that mixes only when asked (OpenAL Soft's loopback), into float stereo at
    // the given rate: for offline rendering and checks that must not depend on the wall clock.
    // 1, or -1 when the platform offers no such device.
    int32_t openLoopback(int32_t rate);
    // Loopback only: mixes the next frames into out (interleaved left, right); 1 or -1.
    int32_t renderFrames(float* out, int32_t frames);

    // A sound object over the bytes (kept alive by the caller while it lives), listed; null when
    // the bytes are not an Ogg Vorbis stream.
    TC_SOUND* createSound(const uint8_t* data, size_t size, int32_t bufferCount,
                          bool streamed) override;
    // 1 when the object was listed and is destroyed now; -1 otherwise.
    int32_t destroySound(TC_SOUND* sound) override;
    // The sound thread's pass: every object's update, in creation order, under the audio lock.
    // Answers whether a sound is still marked playing afterwards (the pass is needed again).
    bool updateSounds();

    // The sound thread rests while nothing plays: it waits until a sound starts (or
    // wakeSoundThread is called) after it read soundStarts(), or at most ms.
    static uint64_t soundStarts();
    static void waitForSoundStart(uint64_t seen, uint32_t ms);
    static void wakeSoundThread();

    bool isOpen() const;
    size_t soundCount() const;

    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    // The "at" vector, then the "up" vector.
    float listenerOrientation[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

private:
    int32_t useDevice(void* device, const int* attributes);
    void placeListener();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<TC_SOUND*> sounds_;
    bool loopback_ = false;
};

// The process-wide sound device; null before the service creates it and after release.
extern TC_SOUND_DEVICE* g_soundDevice;

} // namespace TAM
