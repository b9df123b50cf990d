#pragma once
// What the gameplay objects are handed instead of reaching for globals: the game's event hub,
// the engine's generator, the clock, the sound manager (none in tools and tests) and the size
// of the picture.
#include <cstdint>
#include <string>

namespace TAM {
class gEventHub;
class TC_RANDOM;
class TC_SOUND_MANAGER;
} // namespace TAM

namespace game {

class sgClock;

struct sgContext {
    TAM::gEventHub* hub = nullptr;
    TAM::TC_RANDOM* random = nullptr;
    const sgClock* clock = nullptr;
    TAM::TC_SOUND_MANAGER* sounds = nullptr;
    float screenWidth = 1024.0f;
    float screenHeight = 768.0f;

    // Plays an effect of the "sounds" group; nothing without a sound manager.
    void playSound(const std::string& name) const;
};

} // namespace game
