#pragma once
// The menu window factory: window type names to window classes, and what the game does to
// every window it makes (its labels translated through the string table, the click sound).
#include "engine/gui/window.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace TAM {
class TC_GUI_OBJECT;
class gStringTable;
} // namespace TAM

namespace game {

// Builds a window of one class from its window element.
using gWindowCreator = TAM::G_WINDOW* (*)(const pugi::xml_node& element);

struct gWindowType {
    const char* name; // the window file's _type, compared exactly
    gWindowCreator create;
};

// Every window type, in the order the factory compares them (window_types.cpp).
const std::vector<gWindowType>& windowTypes();
// The creator of a type name (exact, case-sensitive); null when unknown.
gWindowCreator findWindowCreator(const std::string& typeName);

// The factory given to the menu window registry: null when the document element lacks _type
// or _name, or its _type is unknown; otherwise the window with its labels translated (through
// the screen host's string table) and the game's click sound.
TAM::G_WINDOW* createWindow(const pugi::xml_document& document);

// Every wide label of the tree, parents before children: its text is taken as a key of the
// string table and replaced by the key's text.
void translateLabels(TAM::TC_GUI_OBJECT& root, const TAM::gStringTable& strings);

// The click sound player of every window: plays a non-empty name from the group "sounds".
void playClickSound(const std::string& name);

} // namespace game
