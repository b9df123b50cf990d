#pragma once
// Notes on standard error for whoever makes the game's data: a widget skipped, a window file
// that cannot be read, an XML file that does not parse. The player sees none of it (the game
// goes on without the piece, as it always has); the one who edits the file learns which file
// and which element.
#include <pugixml.hpp>

#include <string>

namespace TAM {

// "<file>: <text>" on standard error.
void warnData(const std::string& file, const std::string& text);
// "<file>: <element>: <text>", the file found through the repository that holds the document.
void warnDataElement(const pugi::xml_node& element, const std::string& text);

// The repository name of the loaded document the node belongs to; "an XML document not read
// through the repository" when none holds it.
std::string xmlSourceName(const pugi::xml_node& node);
// The element as a data maker finds it again: its name, its NAME or ID attribute when it has
// one, and its byte offset in the file.
std::string describeElement(const pugi::xml_node& element);

} // namespace TAM
