// pinfall-level simulate: plays many deals of one level with a bot, through the same driver
// and scene as `script`, and prints what came of them as one line of JSON.
#include "tools/level/simulation.h"
#include "tools/level/verbs.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace level_tool {

namespace {

bool parseNumber(const std::string& text, long low, long high, long& out) {
    try {
        size_t used = 0;
        long value = std::stol(text, &used);
        if (used != text.size() || value < low || value > high) {
            return false;
        }
        out = value;
        return true;
    } catch (...) {
        return false;
    }
}

bool parseOptions(const Arguments& arguments, SimulationOptions& options) {
    bool haveDeals = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        long number = 0;
        if (word == "--deals" && hasValue && parseNumber(arguments[i + 1], 1, 100000000L, number)) {
            options.deals = number;
            haveDeals = true;
            ++i;
        } else if (word == "--seed" && hasValue &&
                   parseNumber(arguments[i + 1], 0, 0xFFFFFFFFL, number)) {
            options.seed = static_cast<uint32_t>(number);
            ++i;
        } else if (word == "--strategy" && hasValue &&
                   parseStrategy(arguments[i + 1], options.strategy)) {
            ++i;
        } else if (word == "--player" && hasValue) {
            options.playerFile = arguments[++i];
        } else if (word == "--settings" && hasValue) {
            options.settingsFile = arguments[++i];
        } else if (options.file.empty() && !word.empty() && word[0] != '-') {
            options.file = word;
        } else {
            return false;
        }
    }
    return haveDeals && !options.file.empty();
}

} // namespace

int runSimulate(const Arguments& arguments) {
    SimulationOptions options;
    if (!parseOptions(arguments, options)) {
        std::cerr << "usage: pinfall-level simulate FILE --deals N [--seed S] "
                     "[--strategy greedy|random] [--player PLAYER.xml] "
                     "[--settings settings_game.xml]\n";
        return 2;
    }
    SimulationResult result;
    std::string error;
    if (!runSimulation(options, result, error)) {
        std::cerr << "pinfall-level simulate: " << options.file << ": " << error << "\n";
        return 1;
    }
    double n = static_cast<double>(result.deals);
    std::printf("{\"deals\": %ld, \"strike\": %.4f, \"spare\": %.4f, \"other\": %.4f, "
                "\"mean_pins\": %.3f, \"mean_score\": %.1f, \"mean_matches\": %.2f, "
                "\"deals_per_second\": %.0f}\n",
                result.deals, result.strikes / n, result.spares / n, result.others / n,
                result.pins / n, result.score / n, result.matches / n,
                result.seconds > 0 ? n / result.seconds : 0.0);
    if (result.unfinished > 0) {
        std::cerr << "pinfall-level simulate: " << result.unfinished
                  << " deals did not end and count as other\n";
    }
    return 0;
}

} // namespace level_tool
