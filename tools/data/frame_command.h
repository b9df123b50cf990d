#pragma once
// pinfall-data frame print FILE (the words after "frame"); 2 asks for the usage.
#include <string>
#include <vector>

int runFrame(const std::vector<std::string>& args);
