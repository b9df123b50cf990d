#pragma once
// TC_TIMER, the frame timer over the platform millisecond clock, and TC_RANDOM, the 32-bit
// linear congruential generator.
#include <cstdint>

namespace TAM {

// The process-wide frame time in seconds, set by the global timer once per update step.
extern float g_frameDelta;

class TC_TIMER {
public:
    explicit TC_TIMER(float* output = nullptr);
    // Reads the clock; answers the seconds since the previous tick (clamped to maximumDelta).
    float tick();

    float* output;
    uint32_t startTime;
    uint32_t currentTime;
    uint32_t lastTime;
    float total = 0.0f;
    float delta = 0.0f;
    float maximumDelta = 0.0f;
    int32_t deltaMs = 0;
};

class TC_RANDOM {
public:
    explicit TC_RANDOM(uint32_t state = 0) : state(state) {}
    void seed(uint32_t value) { state = value; }
    // An integer in [low, high); low itself, without a draw, when low equals high.
    int32_t nextInt(int32_t low, int32_t high);
    float nextFloat(float low, float high);

    uint32_t state;

private:
    uint32_t advance() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
};

extern TC_TIMER* g_timer;
extern TC_RANDOM* g_random;

} // namespace TAM
