/*
 * Reads typed values from recipe attributes and turns documents back into text. The list readers
 * go through text, so a missing attribute gives them an empty string and hence an empty list. The
 * single-value readers return the caller's fallback instead.
 */
#include "tools/bake/common/recipe.h"

#include <cstdio>
#include <sstream>

namespace bake {

bool loadRecipe(const std::filesystem::path& path, pugi::xml_document& doc) {
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        std::fprintf(stderr, "%s: %s at byte %td\n", path.c_str(), result.description(),
                     result.offset);
        return false;
    }
    return true;
}

std::string text(pugi::xml_node node, const char* name, const std::string& fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    // An attribute that is present but empty gives an empty string, not the fallback.
    return attr ? std::string(attr.value()) : fallback;
}

double number(pugi::xml_node node, const char* name, double fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    // The fallback covers only a missing attribute; text that is not a number reads as 0.
    return attr ? attr.as_double(fallback) : fallback;
}

int integer(pugi::xml_node node, const char* name, int fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    return attr ? attr.as_int(fallback) : fallback;
}

Rgba color(pugi::xml_node node, const char* name, Rgba fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    return attr ? parseColor(attr.value(), fallback) : fallback;
}

std::vector<double> numbers(pugi::xml_node node, const char* name) {
    std::vector<double> out;
    std::istringstream in(text(node, name));
    double v = 0;
    // Reading stops at the first word that is not a number: "1 2.5 x 3" gives 1 and 2.5.
    while (in >> v) {
        out.push_back(v);
    }
    return out;
}

std::vector<Rgba> colors(pugi::xml_node node, const char* name) {
    std::vector<Rgba> out;
    std::istringstream in(text(node, name));
    std::string word;
    while (in >> word) {
        // A malformed word becomes opaque black instead of being skipped, so later colours keep
        // their positions.
        out.push_back(parseColor(word));
    }
    return out;
}

std::string xmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace bake
