#pragma once
#include "tools/bake/pictures/picture_kit.h"

#include <pugixml.hpp>

namespace bake {

// The full-screen alley backgrounds, one per pack, and the menu background.
int bakeBackgrounds(PictureKit& kit, pugi::xml_node root);
// The title logo and the splash pictures.
int bakeTitle(PictureKit& kit, pugi::xml_node root);

} // namespace bake
