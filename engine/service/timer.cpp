/*
 * Measures frame time from a 32-bit millisecond clock and draws pseudo-random numbers. The timer
 * and the generator share no state; each tick or draw advances only its own object.
 */
#include "engine/service/timer.h"

#include "engine/platform/platform.h"

namespace TAM {

float g_frameDelta = 0.0f;
TC_TIMER* g_timer = nullptr;
TC_RANDOM* g_random = nullptr;

TC_TIMER::TC_TIMER(float* out)
    : output(out), startTime(platform::current().clock().milliseconds()), currentTime(startTime),
      lastTime(startTime) {}

float TC_TIMER::tick() {
    uint32_t now = platform::current().clock().milliseconds();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    deltaMs = static_cast<int32_t>(now - lastTime);
    lastTime = now;
    currentTime = now;
    delta = static_cast<float>(static_cast<uint32_t>(deltaMs)) / 1000.0f;
    if (maximumDelta != 0.0f && delta > maximumDelta) {
        delta = maximumDelta;
        deltaMs = static_cast<int32_t>(maximumDelta) * 1000;
    }
    if (output != nullptr) {
        *output = delta;
    }
    total += delta;
    return delta;
}

int32_t TC_RANDOM::nextInt(int32_t low, int32_t high) {
    if (low == high) {
        return low;
    }
    // The unsigned range also covers negative bounds: -5 to 5 gives 10, and a remainder of 3
    // yields -2.
    uint32_t range = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    return static_cast<int32_t>(static_cast<uint32_t>(low) + advance() % range);
}

float TC_RANDOM::nextFloat(float low, float high) {
    // The upper 16 bits, 0 to 65535, are scaled to about 0 to 1, so high itself can come up.
    return static_cast<float>(advance() >> 16) * (1.0f / 65535.0f) * (high - low) + low;
}

} // namespace TAM
