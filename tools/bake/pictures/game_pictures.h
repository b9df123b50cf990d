#pragma once
#include "tools/bake/pictures/picture_kit.h"

#include <pugixml.hpp>

namespace bake {

// Pictures of the table: deck and slot panels, pins, multiplier meter, roll box, particles,
// cursor, screen-border tiles, the loading animation; and "ears.xml" for the borders.
int bakeGamePictures(PictureKit& kit, pugi::xml_node root);

} // namespace bake
