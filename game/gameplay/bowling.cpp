/*
 * Works out results and texts from a frame's list of pins per roll, and keeps the strike counters
 * in the player's store. The result is judged against the level's number of special cards, while
 * the end of a frame, the tenth frame's restart and the marks use a fixed ten pins. Apart from the
 * two counter functions nothing here changes any state.
 */
#include "game/gameplay/bowling.h"

#include "game/gameplay/gameplay_host.h"

#include <map>

namespace game {

int32_t rollSum(const std::vector<int32_t>& rolls) {
    int32_t sum = 0;
    for (int32_t roll : rolls) {
        sum += roll;
    }
    return sum;
}

int32_t frameSum(const std::vector<int32_t>& rolls, bool tenthFrameRule) {
    if (!tenthFrameRule) {
        return rollSum(rolls);
    }
    int32_t sum = 0;
    for (size_t i = 0; i < rolls.size(); ++i) {
        sum += rolls[i];
        // A ten reached on the last roll is kept, or the frame would be judged on 0: 10, 4, 6
        // gives 10, and 10, 4, 3 gives 7.
        if (sum >= 10 && i + 1 < rolls.size()) {
            sum = 0;
        }
    }
    return sum;
}

int32_t frameResult(const std::vector<int32_t>& rolls, int32_t specialsTotal, int32_t tryNumber,
                    bool tenthFrameRule) {
    int32_t sum = frameSum(rolls, tenthFrameRule);
    // Zero is a multiple of every number, so an empty sum is ruled out first, and the test on
    // specialsTotal keeps the remainder from dividing by 0.
    if (sum == 0 || specialsTotal <= 0 || sum % specialsTotal != 0) {
        return FRAME_OTHER;
    }
    return tryNumber == 1 ? FRAME_STRIKE : FRAME_SPARE;
}

bool frameOver(const std::vector<int32_t>& rolls, int32_t levelIndex) {
    size_t size = rolls.size();
    int32_t sum = rollSum(rolls);
    // In the tenth frame 4, 5 ends after two rolls, while 4, 6 or 10, 3 gets a third. In earlier
    // frames a single 10 is enough.
    if (levelIndex + 1 == 10) {
        return size >= 3 || (size >= 2 && sum < 10);
    }
    return size >= 2 || sum >= 10;
}

std::vector<std::string> rollMarks(const std::vector<int32_t>& rolls) {
    std::vector<std::string> marks;
    int32_t frame = 0;
    int32_t position = 0;
    for (int32_t v : rolls) {
        int32_t next = position + 1;
        // The position, not the pins, tells a strike from a spare: 0, 10 gives "0" and "/", while
        // 10, 3, 7 gives "X", "3" and "/" because a ten starts the count afresh.
        if (frame + v == 10) {
            marks.push_back(next == 1 ? "X" : "/");
            frame = 0;
            position = 0;
        } else {
            frame = next == 1 ? v + frame : v;
            marks.push_back(std::to_string(frame));
            position = next;
        }
    }
    return marks;
}

std::string rollText(const std::vector<int32_t>& rolls, const std::string& separator) {
    std::string text;
    std::vector<std::string> marks = rollMarks(rolls);
    for (size_t i = 0; i < marks.size(); ++i) {
        text += (i > 0 ? separator : std::string()) + marks[i];
    }
    return text;
}

std::u16string rollTextWide(const std::vector<int32_t>& rolls, const std::u16string& separator) {
    std::u16string text;
    std::vector<std::string> marks = rollMarks(rolls);
    for (size_t i = 0; i < marks.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        // Marks hold only ASCII characters, so each char widens to one UTF-16 unit.
        text.append(marks[i].begin(), marks[i].end());
    }
    return text;
}

void updateStrikeCounters(sgCounterStore& counters, int32_t result) {
    if (result != FRAME_STRIKE) {
        counters.setCounter("player_strike_counter", 0);
        return;
    }
    counters.addCounter("player_strike_counter", 1);
    int32_t run = counters.counter("player_strike_counter");
    if (run > counters.counter("player_strike_counter_max")) {
        counters.setCounter("player_strike_counter_max", run);
    }
}

void updateStrikeStreak(sgCounterStore& counters, const std::vector<std::vector<int32_t>>& sheet,
                        int32_t index, int32_t pins) {
    // An index off the sheet or a frame without rolls is no strike, which is what ends both loops
    // below.
    auto strike = [&](int32_t i) {
        return i >= 0 && i < static_cast<int32_t>(sheet.size()) &&
               !sheet[static_cast<size_t>(i)].empty() && sheet[static_cast<size_t>(i)][0] >= pins;
    };
    int32_t before = 0;
    while (strike(index - before)) {
        ++before;
    }
    int32_t after = 0;
    // Later strikes count only when this frame is one itself. With strikes in frames 0 to 4 and
    // index 2, before is 3 and after is 2: the run becomes 3 and the best run at least 5.
    while (before > 0 && strike(index + 1 + after)) {
        ++after;
    }
    counters.setCounter("player_strike_counter", before);
    if (before + after > counters.counter("player_strike_counter_max")) {
        counters.setCounter("player_strike_counter_max", before + after);
    }
}

bool betterRolls(const std::vector<int32_t>& attempt, const std::vector<int32_t>& record) {
    // No stored rolls is no record: a played frame, even one without a pin, is the first.
    if (record.empty()) {
        return !attempt.empty();
    }
    int32_t a = rollSum(attempt);
    int32_t r = rollSum(record);
    // On equal pins fewer rolls win: 10 replaces 4, 6, but 6, 4 does not, so a mere repeat leaves
    // the record alone.
    return a > r || (a == r && attempt.size() < record.size());
}

const std::vector<std::string>& trophiesForValue(const std::string& name) {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"player_joker_counter", {"tr_joker_1", "tr_joker_2", "tr_joker_3"}},
        {"player_shuffle_counter", {"tr_shuffle_1", "tr_shuffle_2", "tr_shuffle_3"}},
        {"player_slots_amount", {"tr_slots"}},
        {"player_strike_counter_max", {"tr_strike_1", "tr_strike_2", "tr_strike_3"}},
        {"player_money", {"tr_money_1", "tr_money_2", "tr_money_3"}},
    };
    // Static like the table, so the returned reference stays valid for unknown names too.
    static const std::vector<std::string> none;
    auto it = table.find(name);
    return it == table.end() ? none : it->second;
}

} // namespace game
