/*
 * Builds an XML document from the collected entries on each call and returns it as text, leaving
 * the entries unchanged. setLastFps touches only the newest entry, so it has to follow the add it
 * belongs to.
 */
#include "tools/bake/common/sprite_catalogue.h"

#include "tools/bake/common/recipe.h"

#include <pugixml.hpp>

namespace bake {

std::string SpriteCatalogue::xml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("sprites");
    for (const auto& e : entries_) {
        // The name is used as an element name as it stands, so it must be valid as one.
        pugi::xml_node node = root.append_child(e.name.c_str());
        node.append_attribute("frames") = e.frames;
        node.append_attribute("columns") = e.columns;
        node.append_attribute("rows") = e.rows;
        node.append_child("FILE").text() = e.resource.c_str();
        node.append_child("HOT_SPOT").text() = e.hotSpot.c_str();
        std::string size = std::to_string(e.width) + " " + std::to_string(e.height);
        // pugixml copies the string, so the local may go away before the document is saved.
        node.append_child("SIZE").text() = size.c_str();
        if (e.fps > 0) {
            pugi::xml_node anim = node.append_child("ANIMATION");
            std::string grid = std::to_string(e.columns) + " " + std::to_string(e.rows);
            anim.append_attribute("grid") = grid.c_str();
            anim.append_attribute("frames") = e.frames;
            anim.append_attribute("fps") = e.fps;
            anim.append_attribute("loop") = 1;
        }
    }
    return xmlText(doc);
}

} // namespace bake
