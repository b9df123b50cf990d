// pinfall-level check FILE...: reads each level file as the game does and reports every
// problem as FILE:LINE: message. Exit 1 when any file has an error. A card under a panel of
// the level screen's HUD is a warning; the panels come from the HUD's window files
// (PINFALL_LEVEL_HUD names their list, else the source tree's or the installed copy).
#include "tools/level/hud_areas.h"
#include "tools/level/level_check.h"
#include "tools/level/verbs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace level_tool {

namespace {

std::string hudList() {
    if (const char* named = std::getenv("PINFALL_LEVEL_HUD")) {
        return named;
    }
    std::error_code code;
    return std::filesystem::is_regular_file(PINFALL_LEVEL_HUD_SOURCE, code)
               ? PINFALL_LEVEL_HUD_SOURCE
               : PINFALL_LEVEL_HUD_INSTALLED;
}

} // namespace

int runCheck(const Arguments& arguments) {
    if (arguments.empty()) {
        std::cerr << "usage: pinfall-level check FILE...\n";
        return 2;
    }
    bool failed = false;
    std::string error;
    std::vector<HudArea> hud = readHudAreas(hudList(), error);
    if (!error.empty()) {
        std::cout << "warning: " << error << "; cards under the HUD are not checked\n";
    }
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
        for (const Problem& problem : checkHudOverlap(text, hud)) {
            std::cout << formatProblem(file, problem) << "\n";
        }
    }
    return failed ? 1 : 0;
}

} // namespace level_tool
