#pragma once
// A player's statistics, kept as counters of the profile (the players file holds them as it
// holds every counter): frames played and how they ended, pins, boosters used, coins earned,
// the best pack scores, the longest strike run, the time played, and the last frames' pins.
#include "engine/core/any.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class gPlayer_Solitaire;

inline constexpr const char* kStatFrames = "stat_frames";
inline constexpr const char* kStatStrikes = "stat_strikes";
inline constexpr const char* kStatSpares = "stat_spares";
inline constexpr const char* kStatOpen = "stat_open_frames";
inline constexpr const char* kStatPins = "stat_pins";
inline constexpr const char* kStatJokers = "stat_jokers";
inline constexpr const char* kStatReshuffles = "stat_reshuffles";
inline constexpr const char* kStatCoins = "stat_coins";
inline constexpr const char* kStatBestEasy = "stat_best_pack_easy";
inline constexpr const char* kStatBestHard = "stat_best_pack_hard";
inline constexpr const char* kStatStrikeRun = "stat_strike_run";
inline constexpr const char* kStatStrikeRunMax = "stat_strike_run_max";
inline constexpr const char* kStatSeconds = "stat_seconds";
// The last frames, oldest first: "stat_last_pins_K" and "stat_last_kind_K" (0 strike, 1 spare,
// 2 open) for K = frames played modulo kStatFramesKept.
inline constexpr int32_t kStatFramesKept = 20;
std::string lastPinsKey(int32_t slot);
std::string lastKindKey(int32_t slot);

struct gLastFrame {
    int32_t pins = 0;
    int32_t kind = 2;
};

struct gStatistics {
    int32_t frames = 0;
    int32_t strikes = 0;
    int32_t spares = 0;
    int32_t openFrames = 0;
    int32_t pins = 0;
    int32_t jokers = 0;
    int32_t reshuffles = 0;
    int32_t coins = 0;
    int32_t bestEasy = 0;
    int32_t bestHard = 0;
    int32_t strikeRunMax = 0;
    int32_t seconds = 0;
    std::vector<gLastFrame> last; // oldest first, at most kStatFramesKept
};

// Missing counters read as 0; the last frames as far as they were played.
gStatistics readStatistics(const TAM::gAnyDict& counters);
// Every statistics counter back to 0 (the boosters' use counted for the trophies stays).
void resetStatistics(gPlayer_Solitaire& player);
// "1 h 05 min" style: hours and minutes, or minutes and seconds under an hour.
std::string playedTime(int32_t seconds);

} // namespace game
