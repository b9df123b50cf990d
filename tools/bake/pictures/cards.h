#pragma once
#include "tools/bake/pictures/picture_kit.h"

#include <pugixml.hpp>

namespace bake {

// The card sheets (13 x 6 cells each) and their catalogue "cards_faces.xml".
int bakeCards(PictureKit& kit, pugi::xml_node root);

} // namespace bake
