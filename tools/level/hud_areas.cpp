/*
 * Reads the rectangles that the HUD's panels cover and warns about level cards lying under them.
 * readHudAreas follows a list file to its window files and gathers the panels of each through
 * collectPanels; checkHudOverlap parses the level text and compares each card's bounding box with
 * each rectangle. The two share no state: the caller passes the areas from one to the other. Both
 * work in the same coordinates as the cards' x and y.
 */
#include "tools/level/hud_areas.h"

#include "game/gameplay/level_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace level_tool {

namespace {

// What a player sees of a card, as the other checks take it: the card body, no shadow.
constexpr float kCardWidth = 72.0f;
constexpr float kCardHeight = 104.0f;

// Expects two numbers separated by whitespace: "40 20" is read, "40,20" fails at the comma. A null
// text counts as empty and gives false.
bool readPair(const char* text, float& a, float& b) {
    std::istringstream in(text != nullptr ? text : "");
    return static_cast<bool>(in >> a >> b);
}

int32_t lineAt(const std::string& text, ptrdiff_t offset) {
    size_t end = std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), text.size());
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

// Walks the whole tree, so panels nested in other elements are found too. The window's shift is
// handed down unchanged: a parent's POSITION is not added.
void collectPanels(const pugi::xml_node& node, const std::string& window, float dx, float dy,
                   std::vector<HudArea>& areas) {
    for (pugi::xml_node child : node.children()) {
        if (std::string(child.name()) == "PANEL9") {
            float w = 0, h = 0, x = 0, y = 0;
            if (readPair(child.child_value("SIZE"), w, h) &&
                readPair(child.child_value("POSITION"), x, y)) {
                // POSITION is the panel's centre. With SIZE "40 20", POSITION "100 50" and a
                // window at 10, 0 the area is 90..130 by 40..60.
                areas.push_back(
                    {window, dx + x - w / 2, dy + y - h / 2, dx + x + w / 2, dy + y + h / 2});
            }
        }
        collectPanels(child, window, dx, dy, areas);
    }
}

} // namespace

std::vector<HudArea> readHudAreas(const std::string& listFile, std::string& error) {
    pugi::xml_document list;
    if (!list.load_file(listFile.c_str())) {
        error = "cannot read the HUD's window list " + listFile;
        return {};
    }
    std::filesystem::path folder = std::filesystem::path(listFile).parent_path();
    std::vector<HudArea> areas;
    for (pugi::xml_node entry : list.child("windows").children("window")) {
        std::string name = entry.attribute("file").as_string();
        // Keeps what follows the last space: "folder file.xml" becomes "file.xml", and a name
        // without a space stays whole.
        std::string file =
            name.substr(name.rfind(' ') == std::string::npos ? 0 : name.rfind(' ') + 1);
        pugi::xml_document window;
        if (!window.load_file((folder / file).c_str())) {
            error = "cannot read the HUD window " + (folder / file).string();
            return {};
        }
        pugi::xml_node root = window.child("window");
        float dx = 0, dy = 0;
        readPair(root.attribute("_position").as_string("0 0"), dx, dy);
        collectPanels(root.child("GUI"), root.attribute("_name").as_string(), dx, dy, areas);
    }
    return areas;
}

std::vector<Problem> checkHudOverlap(const std::string& text, const std::vector<HudArea>& areas) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        return {};
    }
    game::sgLevelData level;
    std::string reason;
    if (!game::readLevel(game::levelElement(document), level, reason)) {
        return {};
    }
    std::vector<Problem> problems;
    for (const game::sgLevelCard& card : level.cards) {
        // A card with only one coordinate is placed at 0, 0, as checkPlaces in the level check
        // does.
        float x = card.hasX && card.hasY ? card.x : 0.0f;
        float y = card.hasX && card.hasY ? card.y : 0.0f;
        float turn = card.angle * 3.14159265f / 180.0f;
        // The absolute values make the box right for a turn in any direction. At 90 degrees c is 0
        // and s is 1, so the half sizes swap to 52 by 36.
        float c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
        // The turned card's bounding box.
        float halfW = (kCardWidth * c + kCardHeight * s) / 2;
        float halfH = (kCardWidth * s + kCardHeight * c) / 2;
        for (const HudArea& area : areas) {
            // Strict comparisons: a card that only touches a panel's edge is not reported. One
            // that overlaps two panels gets two warnings.
            if (x + halfW > area.left && x - halfW < area.right && y + halfH > area.top &&
                y - halfH < area.bottom) {
                std::ostringstream message;
                message << (card.id == -1 ? std::string("a card without id")
                                          : "card " + std::to_string(card.id))
                        << " at " << x << ", " << y << " lies under the HUD's " << area.window
                        << " (" << area.left << ".." << area.right << " x " << area.top << ".."
                        << area.bottom << ")";
                problems.push_back({lineAt(text, card.offset), false, message.str()});
            }
        }
    }
    return problems;
}

} // namespace level_tool
