#pragma once
// The layout loader: builds widgets from XML elements (element names without regard to case,
// attribute names exactly) and fills a gGui container with them.
#include "engine/gui/gui_object.h"

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace TAM {

// Loads the widgets of a layout element into the container, replacing what it held. With a
// name, the layout is the first child of source whose NAME attribute equals it (without regard
// to case); when none does, the container ends up empty. Rebuilds the draw list.
void loadLayout(gGui& container, const pugi::xml_node& source,
                const std::optional<std::string>& name = std::nullopt);

// One widget from one element; null when the element names no widget type or lacks a
// required attribute.
TC_GUI_OBJECT* loadWidget(const pugi::xml_node& element);

} // namespace TAM
