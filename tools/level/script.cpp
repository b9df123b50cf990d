// pinfall-level script: plays one level from commands on standard input, one a line, and
// answers each with the state as one line of JSON.
#include "tools/level/driver.h"
#include "tools/level/verbs.h"

#include <cstdlib>
#include <iostream>

namespace level_tool {

namespace {

int scriptUsage() {
    std::cerr << "usage: pinfall-level script FILE [--seed N] [--player PLAYER.xml] "
                 "[--settings settings_game.xml]\n";
    return 2;
}

} // namespace

int runScript(const Arguments& arguments) {
    std::string file;
    DriverOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        if (arg == "--seed" && hasValue) {
            char* end = nullptr;
            unsigned long long seed = std::strtoull(arguments[++i].c_str(), &end, 10);
            if (*end != '\0' || arguments[i].empty() || arguments[i][0] == '-' ||
                seed > 0xFFFFFFFFull) {
                std::cerr << "pinfall-level script: --seed takes a whole number of "
                             "milliseconds from 0 to 4294967295\n";
                return 2;
            }
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--player" && hasValue) {
            options.playerFile = arguments[++i];
        } else if (arg == "--settings" && hasValue) {
            options.settingsFile = arguments[++i];
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            file = arg;
        } else {
            return scriptUsage();
        }
    }
    if (file.empty()) {
        return scriptUsage();
    }
    // Bonus messages read as the player reads them, in English, when the texts are at hand.
    options.stringsFile = defaultStringsFile();
    LevelDriver driver;
    std::string error;
    if (!driver.load(file, options, error)) {
        std::cerr << "pinfall-level script: " << error << "\n";
        return 1;
    }
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::cout << driver.command(line) << "\n" << std::flush;
    }
    return 0;
}

} // namespace level_tool
