#pragma once
// The panels of the level screen's HUD, read from the HUD's own window files, and the check
// that no card of a level lies under one: a card there is hidden and a click on the panel
// can take it.
#include "tools/level/level_check.h"

#include <string>
#include <vector>

namespace level_tool {

struct HudArea {
    std::string window; // the window's _name
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// Every panel (PANEL9, a SIZE about its POSITION, moved by the window's _position) of each
// window the list file names. The list names windows by repository name ("folder file.xml");
// they are read from the list's own folder. Empty, with error set, when a file is unreadable.
std::vector<HudArea> readHudAreas(const std::string& listFile, std::string& error);

// A warning for each card of the level text whose picture overlaps one of the areas; nothing
// for a text that is not a readable level (checkText reports that).
std::vector<Problem> checkHudOverlap(const std::string& text, const std::vector<HudArea>& areas);

} // namespace level_tool
