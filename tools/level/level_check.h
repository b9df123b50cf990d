#pragma once
// The checks of `pinfall-level check`: every problem of a level file (or of the game settings
// file), with the line it is on.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace level_tool {

// No level comes near this (a full 1,000-card board with every link written twice is some
// tens of megabytes); a larger file is refused before it is read.
constexpr uint64_t kMaxLevelFileSize = 64u << 20;
// Of each kind of problem at most this many are listed, then how many more there are.
constexpr size_t kMaxProblemsPerKind = 20;

struct Problem {
    int32_t line = 1;
    bool error = true; // false: a warning
    std::string message;
};

// Reads a level file for any verb: a regular file (never a FIFO or a folder) of at most
// kMaxLevelFileSize bytes. False with the problem (line 1) when it cannot be.
bool readLevelFile(const std::string& path, std::string& text, Problem& problem);
// Parses the text as the game reads a level and checks that the game can build it. False with
// the problem, on its line, when it cannot.
bool parseLevel(const std::string& text, pugi::xml_document& document, Problem& problem);

// Checks the text of one file as the game reads it. A document whose root holds `gameprocess`
// is checked as the game settings.
std::vector<Problem> checkText(const std::string& text);

// "FILE:LINE: error: message"
std::string formatProblem(const std::string& file, const Problem& problem);

} // namespace level_tool
