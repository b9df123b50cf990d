#pragma once
#include "tools/bake/pictures/picture_kit.h"

#include <pugixml.hpp>

namespace bake {

// Every widget picture of the GUI recipe; 1 when all were written, -1 otherwise.
int bakeGui(PictureKit& kit, pugi::xml_node root);

} // namespace bake
