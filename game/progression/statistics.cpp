/*
 * Builds a statistics record from a player's counters, clears those counters, and formats playing
 * time. The last frames lie in a ring of kStatFramesKept slots, and the total of frames tells
 * where the oldest one is, so the total and the slots must stay in step. Values are bounded as
 * they are read, so the record holds none below 0.
 */
#include "game/progression/statistics.h"

#include "game/progression/player_solitaire.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

int32_t read(const TAM::gAnyDict& counters, const std::string& name) {
    return std::max(0, counters.getInt(name).value_or(0));
}

} // namespace

std::string lastPinsKey(int32_t slot) {
    return "stat_last_pins_" + std::to_string(slot);
}

std::string lastKindKey(int32_t slot) {
    return "stat_last_kind_" + std::to_string(slot);
}

gStatistics readStatistics(const TAM::gAnyDict& counters) {
    gStatistics s;
    s.frames = read(counters, kStatFrames);
    s.strikes = read(counters, kStatStrikes);
    s.spares = read(counters, kStatSpares);
    s.openFrames = read(counters, kStatOpen);
    s.pins = read(counters, kStatPins);
    s.jokers = read(counters, kStatJokers);
    s.reshuffles = read(counters, kStatReshuffles);
    s.coins = read(counters, kStatCoins);
    s.bestEasy = read(counters, kStatBestEasy);
    s.bestHard = read(counters, kStatBestHard);
    s.strikeRunMax = read(counters, kStatStrikeRunMax);
    s.seconds = read(counters, kStatSeconds);
    int32_t kept = std::min(s.frames, kStatFramesKept);
    for (int32_t i = 0; i < kept; ++i) {
        // With 23 frames played, kept is 20 and the slots run from 3 to 19, then 0 to 2. With 5
        // played they are 0 to 4.
        int32_t slot = (s.frames - kept + i) % kStatFramesKept;
        gLastFrame frame;
        frame.pins = std::min(read(counters, lastPinsKey(slot)), 30);
        // The helper read gives the lower bound of 0 and min the upper one, so a damaged counter
        // cannot yield a kind outside 0 to 2.
        frame.kind = std::min(read(counters, lastKindKey(slot)), 2);
        s.last.push_back(frame);
    }
    return s;
}

void resetStatistics(gPlayer_Solitaire& player) {
    // kStatStrikeRun is cleared too, though readStatistics does not report it.
    for (const char* name : {kStatFrames, kStatStrikes, kStatSpares, kStatOpen, kStatPins,
                             kStatJokers, kStatReshuffles, kStatCoins, kStatBestEasy, kStatBestHard,
                             kStatStrikeRun, kStatStrikeRunMax, kStatSeconds}) {
        player.setCounter(name, 0);
    }
    for (int32_t slot = 0; slot < kStatFramesKept; ++slot) {
        player.setCounter(lastPinsKey(slot), 0);
        player.setCounter(lastKindKey(slot), 0);
    }
}

std::string playedTime(int32_t seconds) {
    char text[32];
    // Units are cut, not rounded: 125 gives "2 min 05 s", 3599 gives "59 min 59 s" and 3900 gives
    // "1 h 05 min".
    int32_t minutes = seconds / 60;
    if (minutes >= 60) {
        std::snprintf(text, sizeof text, "%d h %02d min", minutes / 60, minutes % 60);
    } else {
        std::snprintf(text, sizeof text, "%d min %02d s", minutes, seconds % 60);
    }
    return text;
}

} // namespace game
