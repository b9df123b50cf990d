/*
 * Reads real time: a millisecond count from the platform layer and calendar seconds from the C
 * library.
 */
#include "game/gameplay/clock.h"

#include "engine/platform/platform.h"

#include <ctime>

namespace game {

uint32_t sgRealClock::milliseconds() const {
    return TAM::platform::current().clock().milliseconds();
}

int64_t sgRealClock::calendarSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

} // namespace game
