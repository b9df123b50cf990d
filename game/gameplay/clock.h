#pragma once
// The gameplay's only source of time. The game hands in real time; tools and tests hand in a
// simulated clock, so a seed replays a whole level exactly.
#include <cstdint>

namespace game {

class sgClock {
public:
    virtual ~sgClock() = default;
    // Milliseconds of a steady clock (the deck reseeds its generator with it on each load).
    virtual uint32_t milliseconds() const = 0;
    // Calendar time in whole seconds (the bonus chooser reseeds from it).
    virtual int64_t calendarSeconds() const = 0;
};

// Time that moves only when told to.
class sgSimulatedClock : public sgClock {
public:
    explicit sgSimulatedClock(uint32_t startMilliseconds = 0, int64_t startSeconds = 0)
        : ms_(startMilliseconds), seconds_(startSeconds) {}
    uint32_t milliseconds() const override { return ms_; }
    int64_t calendarSeconds() const override { return seconds_ + ms_ / 1000; }
    void advance(uint32_t milliseconds) { ms_ += milliseconds; }
    void set(uint32_t milliseconds) { ms_ = milliseconds; }

private:
    uint32_t ms_;
    int64_t seconds_;
};

// Real time: the platform's millisecond clock and the calendar.
class sgRealClock : public sgClock {
public:
    uint32_t milliseconds() const override;
    int64_t calendarSeconds() const override;
};

} // namespace game
