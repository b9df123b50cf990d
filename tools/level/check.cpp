// pinfall-level check FILE...: reads each level file as the game does and reports every
// problem as FILE:LINE: message. Exit 1 when any file has an error.
#include "tools/level/level_check.h"
#include "tools/level/verbs.h"

#include <iostream>

namespace level_tool {

int runCheck(const Arguments& arguments) {
    if (arguments.empty()) {
        std::cerr << "usage: pinfall-level check FILE...\n";
        return 2;
    }
    bool failed = false;
    for (const std::string& file : arguments) {
        std::string text;
        Problem unreadable;
        if (!readLevelFile(file, text, unreadable)) {
            std::cout << formatProblem(file, unreadable) << "\n";
            failed = true;
            continue;
        }
        for (const Problem& problem : checkText(text)) {
            std::cout << formatProblem(file, problem) << "\n";
            failed = failed || problem.error;
        }
    }
    return failed ? 1 : 0;
}

} // namespace level_tool
