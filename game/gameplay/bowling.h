#pragma once
// The bowling side of a level: the frame's result from its rolls, when a frame is over, the
// text of a frame's rolls, the strike counters and which of two frames is the better record.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class sgCounterStore;

enum sgFrameResult : int32_t {
    FRAME_STRIKE = 0,
    FRAME_SPARE = 1,
    FRAME_OTHER = 2,
};

int32_t rollSum(const std::vector<int32_t>& rolls);

// The sum the result is judged on. The tenth frame of the bowling edition restarts the sum
// whenever it reaches 10 or more and another roll follows.
int32_t frameSum(const std::vector<int32_t>& rolls, bool tenthFrameRule);

// 0 strike, 1 spare, 2 other. A level without special cards has no pins to knock down: 2.
int32_t frameResult(const std::vector<int32_t>& rolls, int32_t specialsTotal, int32_t tryNumber,
                    bool tenthFrameRule);

// Bowling edition: whether the frame of the level with this index is finished.
bool frameOver(const std::vector<int32_t>& rolls, int32_t levelIndex);

// One mark per roll: "X" for a strike, "/" for a spare, else the roll's pins.
std::vector<std::string> rollMarks(const std::vector<int32_t>& rolls);
// "X" for a strike, "/" for a spare, else the pins, separated by separator.
std::string rollText(const std::vector<int32_t>& rolls, const std::string& separator);
std::u16string rollTextWide(const std::vector<int32_t>& rolls, const std::u16string& separator);

// A strike adds one to the run of strikes (and to the best run when it passes it); any other
// result ends the run.
void updateStrikeCounters(sgCounterStore& counters, int32_t result);
// The same counters from the pack's sheet once frame `index` holds its best rolls: the run is
// the strikes in a row on the sheet up to that frame, and the best run the longest row through
// it. A frame played again replaces its earlier result and never adds to a run. pins: a
// frame's pins, a first roll of that many being a strike.
void updateStrikeStreak(sgCounterStore& counters, const std::vector<std::vector<int32_t>>& sheet,
                        int32_t index, int32_t pins);

// Whether attempt replaces record: more pins, or the same pins in fewer rolls.
bool betterRolls(const std::vector<int32_t>& attempt, const std::vector<int32_t>& record);

// The trophies a named value drives; empty for other names.
const std::vector<std::string>& trophiesForValue(const std::string& name);

} // namespace game
