/*
 * Loads the property list into a DOM, removes earlier copies of the password entry, inserts the
 * new key and value at their sorted place and writes the serialised text through writeFile, whose
 * result it returns. Nothing is written if the template fails to parse or has no top-level dict.
 */
#include "tools/bake/archive/settings.h"

#include "tools/bake/common/output_tree.h"

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>

namespace bake {

int writeSettings(const std::filesystem::path& templ, const std::filesystem::path& out,
                  const std::string& password) {
    pugi::xml_document doc;
    // pugixml skips the declaration and the DOCTYPE by default; the two extra flags carry the
    // template's own into the output.
    if (!doc.load_file(templ.c_str(),
                       pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype)) {
        std::fprintf(stderr, "%s is not well-formed\n", templ.c_str());
        return -1;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        std::fprintf(stderr, "%s holds no top-level dict\n", templ.c_str());
        return -1;
    }
    // Drop an old entry, then insert the key before the first key that sorts after it.
    const std::string key = "archive_password";
    for (pugi::xml_node k = dict.child("key"); k;) {
        // Taken before the removal, after which k has no siblings to follow; the value is removed
        // ahead of its key for the same reason.
        pugi::xml_node next = k.next_sibling("key");
        if (key == k.text().get()) {
            dict.remove_child(k.next_sibling());
            dict.remove_child(k);
        }
        k = next;
    }
    pugi::xml_node before;
    // Finds the right place only if the template's keys are already sorted: "app" is passed over,
    // "audio" ends the search.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) > key) {
            before = k;
            break;
        }
    }
    pugi::xml_node keyNode =
        before ? dict.insert_child_before("key", before) : dict.append_child("key");
    keyNode.text() = key.c_str();
    pugi::xml_node value = dict.insert_child_after("string", keyNode);
    value.text() = password.c_str();
    std::ostringstream text;
    doc.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return writeFile(out, text.str());
}

} // namespace bake
