// The XML form of property lists.
#include "engine/resources/plist.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <system_error>

namespace TAM {

// Stays outside the unnamed namespace below because readPlist in plist_values.cpp calls it through
// its own declaration.
void readXmlPlist(gAny& target, const void* bytes, size_t size);

namespace {

// Skips comments and text between elements. A null node yields a null child, so callers may pass
// one on unchecked.
pugi::xml_node firstElement(pugi::xml_node node) {
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element) {
        child = child.next_sibling();
    }
    return child;
}

// Returns a null node after the last element, which is what ends the loops over dictionaries and
// arrays.
pugi::xml_node nextElement(pugi::xml_node node) {
    pugi::xml_node next = node.next_sibling();
    while (next && next.type() != pugi::node_element) {
        next = next.next_sibling();
    }
    return next;
}

// Case matters. A null node has an empty name and so matches none of the element names.
bool named(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

// The text of a number element without the blanks an editor may leave around it.
std::string_view trimmed(const char* text) {
    // The view points into the caller's text and has no terminator of its own at the trimmed end.
    std::string_view view(text);
    const char* blanks = " \t\r\n";
    size_t first = view.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return view.substr(first, view.find_last_not_of(blanks) - first + 1);
}

// Quotes the text as it stood in the file, blanks included. It does not return, so the callers
// need no path after it.
[[noreturn]] void notANumber(const char* element, const char* text) {
    throw gPlistError(std::string("Plist: XML ") + element + " is not a valid number: \"" + text +
                      "\"");
}

// The whole text must be a decimal integer that fits 64 bits (signed, or unsigned when
// positive); the low 32 bits are kept, as the binary reader does.
int32_t integerText(const char* text) {
    std::string_view view = trimmed(text);
    // std::from_chars accepts a minus sign but not a plus, so the plus is taken off by hand.
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
    }
    const char* end = view.data() + view.size();
    uint64_t bits = 0;
    std::from_chars_result result{};
    // Only negative numbers go through the signed type; the others may use all 64 unsigned bits.
    if (!view.empty() && view.front() == '-') {
        int64_t value = 0;
        result = std::from_chars(view.data(), end, value);
        bits = static_cast<uint64_t>(value);
    } else {
        result = std::from_chars(view.data(), end, bits);
    }
    // Stopping short of the end refuses "12abc", and the error code catches numbers beyond 64
    // bits.
    if (view.empty() || result.ec != std::errc() || result.ptr != end) {
        notANumber("integer", text);
    }
    // Keeps the low 32 bits, so 4294967295 comes out as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// Stricter than integerText: any sign is refused, and a number above 4294967295 is an error
// instead of being cut to 32 bits.
uint32_t unsignedText(const char* text) {
    std::string_view view = trimmed(text);
    const char* end = view.data() + view.size();
    uint32_t value = 0;
    auto result = std::from_chars(view.data(), end, value);
    if (view.empty() || result.ec != std::errc() || result.ptr != end) {
        notANumber("uinteger", text);
    }
    return value;
}

double realText(const char* text) {
    // std::strtod needs a terminated string, which the trimmed view is not, hence the copy. It
    // must consume the whole copy, so "1.5x" is refused.
    std::string copy(trimmed(text));
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        notANumber("real", text);
    }
    return value;
}

bool booleanText(const char* text) {
    // Only the first character decides: "yes" and "1" are true, "no" and "0" false. strchr also
    // finds the terminating NUL, so without the second test an empty element would read as true.
    return std::strchr("1tTyY", text[0]) != nullptr && text[0] != '\0';
}

// Declared ahead because containers and values read each other recursively.
gAny readValue(pugi::xml_node node, int depth);

// Expects key and value elements in turn under the dict. A missing value, or a second key in its
// place, throws and names the key.
gAny readDict(pugi::xml_node node, int depth) {
    gAnyMap map;
    for (pugi::xml_node key = firstElement(node); key; key = nextElement(key)) {
        if (!named(key, "key")) {
            throw gPlistError("Plist: XML dictionary key expected but not found");
        }
        std::string name = key.text().get();
        pugi::xml_node value = nextElement(key);
        if (!value) {
            throw gPlistError("Plist: XML dictionary value expected for key " + name +
                              "but not found");
        }
        if (named(value, "key")) {
            throw gPlistError("Plist: XML dictionary value expected for key " + name +
                              "but found another key node");
        }
        // A repeated key overwrites the earlier value, so the last one counts.
        map[name] = readValue(value, depth + 1);
        // Moves onto the value so that the loop's own step lands on the next key.
        key = value;
    }
    return gAny(std::move(map));
}

// Keeps document order; an element without children gives an empty array.
gAny readArray(pugi::xml_node node, int depth) {
    gAnyArray array;
    for (pugi::xml_node item = firstElement(node); item; item = nextElement(item)) {
        array.push_back(readValue(item, depth + 1));
    }
    return gAny(std::move(array));
}

gAny readValue(pugi::xml_node node, int depth) {
    // Bounds the recursion, so extreme nesting ends in an error and not in an exhausted stack. The
    // top value is depth 0, and depth kPlistMaxDepth itself is still allowed.
    if (depth > kPlistMaxDepth) {
        throw gPlistError("Plist: nesting too deep");
    }
    // pugixml gives an empty string, not null, for an element without text, so the converters
    // below can read it unchecked.
    const char* text = node.text().get();
    if (named(node, "dict")) {
        return readDict(node, depth);
    }
    if (named(node, "array")) {
        return readArray(node, depth);
    }
    if (named(node, "string")) {
        return gAny(std::string(text));
    }
    if (named(node, "integer")) {
        return gAny(integerText(text));
    }
    if (named(node, "uinteger")) {
        return gAny(unsignedText(text));
    }
    if (named(node, "real")) {
        return gAny(realText(text));
    }
    // Here the element name is the value and any text inside is ignored.
    if (named(node, "true")) {
        return gAny(true);
    }
    if (named(node, "false")) {
        return gAny(false);
    }
    if (named(node, "boolean")) {
        return gAny(booleanText(text));
    }
    if (named(node, "data")) {
        return gAny(base64Decode(text));
    }
    if (named(node, "date")) {
        return gAny(plistDateFromText(text));
    }
    // A null node ends up here too, with an empty name: that is how a document without a plist
    // element, or with an empty one, is refused.
    throw gPlistError(std::string("Plist: XML unknown node type ") + node.name());
}

// Checks before assigning, so a failed read leaves the target as it was.
void keepDictionary(gAny& target, gAny value) {
    if (!value.is<gAnyMap>()) {
        throw gPlistError("Plist: top level is not a dictionary");
    }
    target = std::move(value);
}

// XML 1.0 has no way to carry a NUL or the other control characters but tab, line feed and
// carriage return, not even as character references: such a string is refused, never cut or
// written as a document other readers reject.
void appendText(pugi::xml_node parent, const char* name, const std::string& text) {
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            throw gPlistError(std::string("Plist: XML cannot hold the control character ") + code +
                              " in a " + name);
        }
    }
    // Added only after the whole text has passed the check. c_str() loses nothing here, as a NUL
    // has already been refused.
    pugi::xml_node element = parent.append_child(name);
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// The shortest text that reads back as the same value of the held width: 0.8 stays "0.8" and
// 1.0 "1", and no digits are lost.
template <typename Real> std::string textOfReal(Real value) {
    char text[64];
    // Works on the held type: a float 0.8 widened to double first would print as
    // 0.800000011920929. std::to_chars writes no terminator, so the string is cut at result.ptr.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void appendValue(pugi::xml_node parent, const gAny& value, int depth);

// Writes each key directly before its value as siblings, the order readDict relies on.
void appendDict(pugi::xml_node parent, const gAnyMap& map, int depth) {
    pugi::xml_node dict = parent.append_child("dict");
    for (const auto& [key, item] : map) {
        appendText(dict, "key", key);
        appendValue(dict, item, depth + 1);
    }
}

// Adds nothing and returns false when the value is not one of these integer types, which lets
// appendValue go on trying others. long and long long are distinct types even at equal width, so
// both are asked for. Larger values are written in full, but integerText keeps only 32 bits on
// reading.
bool appendInteger(pugi::xml_node parent, const gAny& value) {
    if (const auto* v = value.as<int32_t>()) {
        appendText(parent, "integer", std::to_string(*v));
    } else if (const auto* v16 = value.as<int16_t>()) {
        appendText(parent, "integer", std::to_string(*v16));
    } else if (const auto* vl = value.as<long>()) {
        appendText(parent, "integer", std::to_string(*vl));
    } else if (const auto* vll = value.as<long long>()) {
        appendText(parent, "integer", std::to_string(*vll));
    } else if (const auto* vu = value.as<uint32_t>()) {
        // A separate element name lets the value read back as uint32_t rather than int32_t.
        appendText(parent, "uinteger", std::to_string(*vu));
    } else {
        return false;
    }
    return true;
}

// Counterpart of readValue with the same depth limit, so nesting that can be written can also be
// read. The exact held type selects the element, and a type outside the list throws.
void appendValue(pugi::xml_node parent, const gAny& value, int depth) {
    if (depth > kPlistMaxDepth) {
        throw gPlistError("Plist: nesting too deep");
    }
    if (appendInteger(parent, value)) {
        return;
    }
    if (const auto* d = value.as<double>()) {
        appendText(parent, "real", textOfReal(*d));
    } else if (const auto* f = value.as<float>()) {
        appendText(parent, "real", textOfReal(*f));
    } else if (const auto* b = value.as<bool>()) {
        parent.append_child(*b ? "true" : "false");
    } else if (const auto* s = value.as<std::string>()) {
        appendText(parent, "string", *s);
    } else if (const auto* data = value.as<gAnyData>()) {
        appendText(parent, "data", base64Encode(data->data(), data->size()));
    } else if (const auto* date = value.as<gDate>()) {
        std::string text = plistDateText(*date);
        // Four-digit years give exactly 20 characters and year 10000 gives 21. Year -1 prints as
        // "-001" and also makes 20, so the sign needs its own test.
        if (text.size() != 20 || text[0] == '-') {
            throw gPlistError("Plist: XML dates run from the year 0000 to 9999 only");
        }
        appendText(parent, "date", text);
    } else if (const auto* array = value.as<gAnyArray>()) {
        pugi::xml_node element = parent.append_child("array");
        for (const gAny& item : *array) {
            appendValue(element, item, depth + 1);
        }
    } else if (const auto* map = value.as<gAnyMap>()) {
        appendDict(parent, *map, depth);
    } else {
        throw gPlistError("Plist Error: Can't serialize type " + plist_detail::kindName(value));
    }
}

} // namespace

// A string of spaces is one text node alone in its element: it is kept, where the default
// options would drop it and read the string back empty.
void readXmlPlist(gAny& target, const void* bytes, size_t size) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(
        bytes, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!parsed) {
        throw gPlistError(std::string("Plist: XML parsed with error ") + parsed.description());
    }
    // Only the first element under plist is read; later ones are ignored.
    keepDictionary(target, readValue(firstElement(document.child("plist")), 0));
}

// Takes the element that wraps the dictionary, whatever its name. False means a null element only;
// bad content throws.
bool readPlistFromXml(gAny& target, pugi::xml_node element) {
    if (!element) {
        return false;
    }
    keepDictionary(target, readValue(firstElement(element), 0));
    return true;
}

void writePlistToXml(const gAny& value, pugi::xml_node element) {
    // Built aside first, so a value that cannot be written leaves the element untouched.
    pugi::xml_document scratch;
    // Any kind of value is accepted at the top here, while the readers insist on a dictionary.
    appendValue(scratch, value, 0);
    element.append_attribute("version") = "1.0";
    for (pugi::xml_node child = scratch.first_child(); child; child = child.next_sibling()) {
        // Nodes belong to their document and the scratch one ends with this call, so they are
        // copied over.
        element.append_copy(child);
    }
}

// The declaration is appended first because XML allows nothing before it. A value that cannot be
// written throws, and no text is returned.
std::string writeXmlPlistDocument(const gAny& value) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    writePlistToXml(value, document.append_child("plist"));
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

} // namespace TAM
