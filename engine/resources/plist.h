#pragma once
// Property lists in their XML and binary ("bplist00") forms, read into and written from the
// engine's dynamic value. The top level is always a dictionary (a gAny holding a gAnyMap).
//
// Kinds written: every signed integer width as "integer", 32-bit unsigned as the XML-only
// "uinteger", float and double as "real", bool, string, gAnyData as "data", gDate as "date",
// gAnyArray and gAnyMap. Integers read back as 32-bit signed (their low 32 bits), reals as
// double. Every error is raised as gPlistError; a target is changed only by a complete read.
//
// Strings are UTF-8 text. The binary writer stores ASCII as an ASCII string and other text as
// UTF-16; the reader takes both, and also UTF-8 under the ASCII marker (files written so
// before). The XML reader takes numbers and dates only when their whole text is one; the XML
// writer refuses a string holding a control character XML 1.0 cannot carry (NUL included).
#include "engine/core/any.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TAM {

class gPlistError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deeper nesting than this is refused by the readers and the writers alike.
constexpr int kPlistMaxDepth = 256;

// Reads a property list held in memory: binary when it starts with "bplist00", else XML.
void readPlist(gAny& target, const void* bytes, size_t size);
// Reads the dictionary described by the element's first child (the element may have any
// name); false for a null element.
bool readPlistFromXml(gAny& target, pugi::xml_node element);
// Gives the element the attribute version="1.0" and appends the value below it.
void writePlistToXml(const gAny& value, pugi::xml_node element);
// A 32-bit little-endian length, then that many bytes of a binary property list.
void writeBinaryPlist(const gAny& value, std::ostream& stream);
void readBinaryPlist(gAny& target, std::istream& stream);

// Whole files: an XML document with its declaration and "plist" element, or binary bytes.
std::string writeXmlPlistDocument(const gAny& value);
std::vector<uint8_t> writeBinaryPlistBytes(const gAny& value);

// Base64 with "=" padding and a CR LF after every 72 characters.
std::string base64Encode(const uint8_t* bytes, size_t size);
// Skips characters outside the alphabet and stops at the first "=".
gAnyData base64Decode(std::string_view text);

// "YYYY-MM-DDTHH:MM:SSZ" in UTC, any year from 0000 to 9999; reading raises
// "PlistDate::set() date invalid" for any other text or a day or time that does not exist.
std::string plistDateText(const gDate& date);
gDate plistDateFromText(const std::string& text);

namespace plist_detail {
// Seconds between 1970-01-01 and 2001-01-01, the binary form's epoch.
constexpr int64_t kBinaryEpoch = 978307200;
// The type name used in "Plist Error: Can't serialize type " messages.
std::string kindName(const gAny& value);
} // namespace plist_detail

} // namespace TAM
