#pragma once
// The verbs of pinfall-level, one per file. Each takes the arguments after its own name and
// answers the process's exit code.
#include <string>
#include <vector>

namespace level_tool {

using Arguments = std::vector<std::string>;

// pinfall-level check FILE...
int runCheck(const Arguments& arguments);
// pinfall-level script FILE [--seed N] [--player PLAYER.xml] [--settings settings_game.xml]
int runScript(const Arguments& arguments);

// pinfall-level simulate FILE --deals N [--seed S] [--strategy greedy|random]
int runSimulate(const Arguments& arguments);

// pinfall-level play FILE [--seed MS]
int runPlay(const Arguments& arguments);

} // namespace level_tool
