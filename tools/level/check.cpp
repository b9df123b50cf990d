// pinfall-level check FILE...: reads each level file as the game does and reports every
// problem as FILE:LINE: message. Exit 1 when any file has an error.
#include "tools/level/level_check.h"
#include "tools/level/verbs.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace level_tool {

int runCheck(const Arguments& arguments) {
    if (arguments.empty()) {
        std::cerr << "usage: pinfall-level check FILE...\n";
        return 2;
    }
    bool failed = false;
    for (const std::string& file : arguments) {
        std::error_code code;
        if (!std::filesystem::is_regular_file(file, code)) {
            std::cout << file << ":1: error: not a level file (missing, or not a regular file)\n";
            failed = true;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cout << file << ":1: error: cannot read the file\n";
            failed = true;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        for (const Problem& problem : checkText(text.str())) {
            std::cout << formatProblem(file, problem) << "\n";
            failed = failed || problem.error;
        }
    }
    return failed ? 1 : 0;
}

} // namespace level_tool
