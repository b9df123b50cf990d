#pragma once
// Reading bake recipes: small XML files whose attributes carry sizes, colours and names.
#include "tools/bake/common/color.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

// Loads a recipe; prints the parse error and returns false when it is not well-formed.
bool loadRecipe(const std::filesystem::path& path, pugi::xml_document& doc);

std::string text(pugi::xml_node node, const char* name, const std::string& fallback = "");
double number(pugi::xml_node node, const char* name, double fallback = 0);
int integer(pugi::xml_node node, const char* name, int fallback = 0);
Rgba color(pugi::xml_node node, const char* name, Rgba fallback = {});
// A list of numbers separated by spaces ("1 2.5 3").
std::vector<double> numbers(pugi::xml_node node, const char* name);
// A list of colours separated by spaces.
std::vector<Rgba> colors(pugi::xml_node node, const char* name);

// Serialises a document the way every baked XML file is written: UTF-8, tab indents.
std::string xmlText(const pugi::xml_document& doc);

} // namespace bake
