// pinfall-level check: reads each level file as the game does and reports every problem.
#include "tools/level/verbs.h"

#include <iostream>

namespace level_tool {

int runCheck(const Arguments& arguments) {
    if (arguments.empty()) {
        std::cerr << "usage: pinfall-level check FILE...\n";
        return 2;
    }
    std::cerr << "pinfall-level check: not built yet\n";
    return 1;
}

} // namespace level_tool
