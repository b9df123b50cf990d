#pragma once
// pinfall-data players print|check FILE (the words after "players"); 2 asks for the usage.
#include <string>
#include <vector>

int runPlayers(const std::vector<std::string>& args);
