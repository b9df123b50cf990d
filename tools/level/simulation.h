#pragma once
// Many deals of one level played by the bot through the level driver and the real scene; the
// `simulate` verb prints the result, bench/gameplay times it.
#include "tools/level/bot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace level_tool {

struct SimulationOptions {
    std::string file;
    long deals = 0;
    // Deal i is loaded with the clock at seed + i milliseconds.
    uint32_t seed = 0;
    BotStrategy strategy = BotStrategy::GREEDY;
    // The level's index in its pack of ten: 9 plays it as the tenth frame, with its replays.
    int32_t levelIndex = 0;
    // Keep every deal's rolls in SimulationResult::rolls (for pack scores made of deals).
    bool keepRolls = false;
    std::string playerFile;
    std::string settingsFile;
};

struct SimulationResult {
    long deals = 0;
    long strikes = 0;
    long spares = 0;
    long others = 0;
    // Deals that had not ended when the bot gave up (counted as others too).
    long unfinished = 0;
    double pins = 0;
    double score = 0;
    double matches = 0;
    double seconds = 0;
    // With keepRolls: the rolls of deal i (seed + i), as the frame stored them.
    std::vector<std::vector<int32_t>> rolls;
};

// False, with a message, when a deal cannot be loaded.
bool runSimulation(const SimulationOptions& options, SimulationResult& result, std::string& error);

} // namespace level_tool
