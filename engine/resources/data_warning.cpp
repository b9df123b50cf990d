/*
 * Builds one-line messages that name the source document and element, and prints them to standard
 * error. Element warnings get the file name from the global repository and the position from the
 * parser, then go through the same plain print.
 */
#include "engine/resources/data_warning.h"

#include "engine/resources/repository.h"

#include <cstdio>
#include <mutex>

namespace TAM {

void warnData(const std::string& file, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), text.c_str());
    std::fflush(stderr);
}

void warnDataElement(const pugi::xml_node& element, const std::string& text) {
    warnData(xmlSourceName(element), describeElement(element) + ": " + text);
}

std::string xmlSourceName(const pugi::xml_node& node) {
    // Without a repository, or when it does not know the document, the fallback text keeps the
    // warning usable.
    if (g_repository != nullptr) {
        std::string name = g_repository->nameOfDocument(node);
        if (!name.empty()) {
            return name;
        }
    }
    return "an XML document not read through the repository";
}

std::string describeElement(const pugi::xml_node& element) {
    std::string text = "<";
    text += element.name();
    // The first key present wins, so an element with both NAME and ID shows only NAME, for example
    // <item NAME="key"> at byte 120.
    for (const char* key : {"NAME", "ID", "_name", "name", "id"}) {
        if (pugi::xml_attribute attribute = element.attribute(key)) {
            text += std::string(" ") + key + "=\"" + attribute.as_string() + "\"";
            break;
        }
    }
    text += "> at byte " + std::to_string(element.offset_debug());
    return text;
}

} // namespace TAM
