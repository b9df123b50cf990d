#pragma once
// The checks of `pinfall-level check`: every problem of a level file (or of the game settings
// file), with the line it is on.
#include <cstdint>
#include <string>
#include <vector>

namespace level_tool {

struct Problem {
    int32_t line = 1;
    bool error = true; // false: a warning
    std::string message;
};

// Checks the text of one file as the game reads it. A document whose root holds `gameprocess`
// is checked as the game settings.
std::vector<Problem> checkText(const std::string& text);

// "FILE:LINE: error: message"
std::string formatProblem(const std::string& file, const Problem& problem);

} // namespace level_tool
