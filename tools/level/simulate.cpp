// pinfall-level simulate: plays many deals of one level with a bot, through the same driver
// and scene as `script`, and prints what came of them as one line of JSON.
#include "tools/level/simulation.h"
#include "tools/level/verbs.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace level_tool {

namespace {

// A million deals of a shipped level take minutes; more would only stall the tool.
constexpr long kMaxDeals = 1000000;

// The number must fill the whole text: for "12x" std::stol stops after 2 of 3 characters, so the
// text is refused. Text with no number in it, or one too large for a long, makes std::stol throw,
// which counts as a refusal too. On false, out keeps its old value.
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

// An option whose value is absent or refused fails its own condition and falls through to the last
// branch, as it starts with a dash, so "--deals 0" ends in the usage text. The first bare word is
// the level file and a second one is an error. A repeated option takes its last value.
bool parseOptions(const Arguments& arguments, SimulationOptions& options, std::string& rollsFile) {
    bool haveDeals = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        long number = 0;
        if (word == "--deals" && hasValue && parseNumber(arguments[i + 1], 1, kMaxDeals, number)) {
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
        } else if (word == "--level-index" && hasValue &&
                   parseNumber(arguments[i + 1], 0, 9, number)) {
            options.levelIndex = static_cast<int32_t>(number);
            ++i;
        } else if (word == "--rolls" && hasValue) {
            rollsFile = arguments[++i];
            // Without this the simulation leaves result.rolls empty and writeRolls would have no
            // lines to write.
            options.keepRolls = true;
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
    // The level file and the number of deals are required; everything else has a default in
    // SimulationOptions.
    return haveDeals && !options.file.empty();
}

// One line per deal: its seed, then its rolls, separated by spaces.
bool writeRolls(const std::string& path, uint32_t seed, const SimulationResult& result) {
    std::ofstream out(path);
    for (size_t i = 0; i < result.rolls.size(); ++i) {
        // The same 32-bit sum that runSimulation loads the deal with, so with seed 100 the third
        // line starts with 102 and that deal can be played again from it.
        out << seed + static_cast<uint32_t>(i);
        for (int32_t roll : result.rolls[i]) {
            out << ' ' << roll;
        }
        out << '\n';
    }
    // A file that could not be opened or a write that failed leaves the stream in a failed state,
    // so this one check covers both.
    return static_cast<bool>(out.flush());
}

} // namespace

// Returns 2 for bad arguments, 1 when a deal cannot be loaded or the rolls cannot be written, and
// 0 otherwise.
int runSimulate(const Arguments& arguments) {
    SimulationOptions options;
    std::string rollsFile;
    if (!parseOptions(arguments, options, rollsFile)) {
        std::cerr << "usage: pinfall-level simulate FILE --deals N (1 to " << kMaxDeals
                  << ") [--seed S] "
                     "[--strategy greedy|random] [--level-index I] [--rolls ROLLS.txt] "
                     "[--player PLAYER.xml] [--settings settings_game.xml]\n";
        return 2;
    }
    SimulationResult result;
    std::string error;
    if (!runSimulation(options, result, error)) {
        std::cerr << "pinfall-level simulate: " << error << "\n";
        return 1;
    }
    if (!rollsFile.empty() && !writeRolls(rollsFile, options.seed, result)) {
        std::cerr << "pinfall-level simulate: cannot write " << rollsFile << "\n";
        return 1;
    }
    // At least 1 here, since parseOptions refuses fewer deals and each finished call of playDeal
    // adds one.
    double n = static_cast<double>(result.deals);
    // Each deal is a strike, a spare or other, so the three shares add up to 1 before rounding:
    // 250 strikes in 1000 deals print as 0.2500.
    std::printf("{\"deals\": %ld, \"strike\": %.4f, \"spare\": %.4f, \"other\": %.4f, "
                "\"mean_pins\": %.3f, \"mean_score\": %.1f, \"mean_matches\": %.2f, "
                "\"deals_per_second\": %.0f}\n",
                result.deals, result.strikes / n, result.spares / n, result.others / n,
                result.pins / n, result.score / n, result.matches / n,
                result.seconds > 0 ? n / result.seconds : 0.0);
    // Goes to standard error so that standard output stays one line of JSON.
    if (result.unfinished > 0) {
        std::cerr << "pinfall-level simulate: " << result.unfinished
                  << " deals did not end and count as other\n";
    }
    return 0;
}

} // namespace level_tool
