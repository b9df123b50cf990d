// Property lists: both forms against each other, against Python's plistlib, and against
// damaged input.
#include "engine/resources/plist.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using namespace TAM;

// The canonical text the fixtures' describe_plist.py prints for a value.
std::string describe(const gAny& v) {
    // Scratch space for one formatted real or one byte in hex.
    char number[64];
    // as<T>() gives a null pointer when the value holds another type, so the kinds are tried one
    // after another and the first match returns.
    if (const auto* b = v.as<bool>()) {
        return *b ? "true" : "false";
    }
    // The prefixes keep signed and unsigned apart: 5 reads as i:5 or u:5, so a value that changes
    // type on a round trip shows up.
    if (const auto* i = v.as<int32_t>()) {
        return "i:" + std::to_string(*i);
    }
    if (const auto* u = v.as<uint32_t>()) {
        return "u:" + std::to_string(*u);
    }
    if (const auto* d = v.as<double>()) {
        // Seventeen significant digits identify a double exactly. 0.8 prints as
        // 0.80000000000000004, so even a difference in the last bit changes the text.
        std::snprintf(number, sizeof number, "r:%.17g", *d);
        return number;
    }
    if (const auto* s = v.as<std::string>()) {
        return "\"" + *s + "\"";
    }
    if (const auto* data = v.as<gAnyData>()) {
        // The prefix makes empty data "x:", distinct from the empty string, which is a pair of
        // quotes.
        std::string text = "x:";
        for (uint8_t byte : *data) {
            std::snprintf(number, sizeof number, "%02x", byte);
            text += number;
        }
        return text;
    }
    if (const auto* date = v.as<gDate>()) {
        return "d:" + std::to_string(date->seconds);
    }
    std::string text;
    if (const auto* array = v.as<gAnyArray>()) {
        for (const gAny& item : *array) {
            // An empty text means no item has been added yet. This works because describe() never
            // returns an empty string, so the first item always leaves something behind.
            text += (text.empty() ? "" : ",") + describe(item);
        }
        return "[" + text + "]";
    }
    if (const auto* map = v.as<gAnyMap>()) {
        // Keys come out in the map's own order, which the expected texts below rely on: they list
        // keys sorted by byte value.
        for (const auto& [key, item] : *map) {
            text += (text.empty() ? "" : ",") + key + "=" + describe(item);
        }
        return "{" + text + "}";
    }
    // The question mark appears in no expected text, so a value of an unforeseen kind fails the
    // comparison and names its kind.
    return "?" + plist_detail::kindName(v);
}

// Lets gPlistError pass through to the caller; errorOf() is the variant that turns it into text.
gAny read(const std::string& bytes) {
    gAny value;
    readPlist(value, bytes.data(), bytes.size());
    return value;
}

// Makes the writer's byte vector usable with read() and with string searches.
std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Catches only gPlistError. An exception of another type escapes and fails the test, so damaged
// input must be refused with the reader's own error. The marker for success equals no real
// message.
std::string errorOf(const std::string& bytes) {
    try {
        read(bytes);
    } catch (const gPlistError& error) {
        return error.what();
    }
    return "<no error>";
}

// Supplies the declaration and plist element, so that cases need to spell out only the body.
std::string xml(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// A binary plist from hand-made objects: the offset table and trailer are computed, with the
// given widths and top-object field.
std::string binary(const std::vector<std::string>& objects, int offsetSize = 1, int refSize = 1,
                   uint64_t top = 0) {
    // The magic takes eight bytes, so the first object lies at offset 8. Nothing is validated
    // here: tests pass widths and top values that are wrong on purpose.
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        // The offset is taken before the object is appended, which makes it the object's first
        // byte, counted from the start of the file.
        offsets.push_back(out.size());
        out += object;
    }
    uint64_t table = out.size();
    // Writes big-endian, highest byte first: put(0x0102, 2) gives 01 02. With a width of 0 it
    // writes nothing, which the zero-width case uses.
    auto put = [&](uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    for (uint64_t offset : offsets) {
        put(offset, offsetSize);
    }
    // The trailer is 32 bytes: six unused, one for each width, then three 8-byte fields for object
    // count, top object and table offset. Tests that patch bytes counted from the end depend on
    // this layout.
    out += std::string(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    put(objects.size(), 8);
    put(top, 8);
    put(table, 8);
    return out;
}

// Keeps zero bytes, which a string made from a literal would stop at, and takes values above 127.
// It also avoids hex escapes that run into a following letter.
std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

// Holds the value kinds that both forms can write. Unsigned integers are left out because the
// binary writer refuses them. The long long is wider than 32 bits on purpose.
gAnyMap everyKind() {
    gAnyMap map;
    map["short"] = gAny(int16_t{-12});
    map["int"] = gAny(int32_t{-70000});
    map["long"] = gAny(long{123456});
    map["longlong"] = gAny(static_cast<long long>(0x123456789LL));
    map["double"] = gAny(0.8);
    map["float"] = gAny(0.3f);
    map["yes"] = gAny(true);
    map["no"] = gAny(false);
    map["text"] = gAny(std::string("a<b>&c \xc3\xa9"));
    map["spaces"] = gAny(std::string("   "));
    map["empty"] = gAny(std::string());
    map["data"] = gAny(gAnyData{0, 1, 2, 255});
    map["nodata"] = gAny(gAnyData{});
    map["when"] = gAny(gDate{1709210096});
    map["list"] = gAny(gAnyArray{gAny(1), gAny("two"), gAny(gAnyArray{}), gAny(gAnyMap{})});
    map["nested"] = gAny(gAnyMap{{"inner", gAny(gAnyMap{{"x", gAny(1)}})}});
    return map;
}

// What everyKind() becomes after XML. All integer widths come back as int32, so 0x123456789 keeps
// only 0x23456789, which is 591751049. The float 0.3 was written as "0.3" and is read as the
// double nearest to that.
const std::string kEveryKindRead =
    "{data=x:000102ff,double=r:0.80000000000000004,empty=\"\",float=r:0.29999999999999999,"
    "int=i:-70000,list=[i:1,\"two\",[],{}],long=i:123456,longlong=i:591751049,"
    "nested={inner={x=i:1}},no=false,nodata=x:,short=i:-12,spaces=\"   \","
    "text=\"a<b>&c \xc3\xa9\",when=d:1709210096,yes=true}";

TEST(PlistTest, EveryKindRoundTripsThroughBothForms) {
    gAny value(everyKind());
    EXPECT_EQ(describe(read(writeXmlPlistDocument(value))), kEveryKindRead);
    // The binary form widens a float to a double as it is; XML writes its shortest text.
    std::string widened = kEveryKindRead;
    // The number is 19 characters long and occurs once, in the float entry, so nothing else in the
    // expected text changes.
    widened.replace(widened.find("0.29999999999999999"), 19, "0.30000001192092896");
    EXPECT_EQ(describe(read(asText(writeBinaryPlistBytes(value)))), widened);

    // The stream form puts a 4-byte length before the same binary document.
    std::stringstream stream;
    writeBinaryPlist(value, stream);
    std::string framed = stream.str();
    // Only the two low bytes are combined, which is enough while the document stays under 65536
    // bytes. The casts stop bytes above 127 from turning negative.
    uint32_t length = static_cast<uint8_t>(framed[0]) | static_cast<uint8_t>(framed[1]) << 8;
    EXPECT_EQ(length + 4, framed.size()); // little-endian length in front
    gAny back;
    // str() copied the contents without moving the read position, so this starts at the length
    // field.
    readBinaryPlist(back, stream);
    EXPECT_EQ(describe(back), widened);
}

TEST(PlistTest, XmlTextOfValues) {
    pugi::xml_document document;
    // The element name is arbitrary: the writer adds the version attribute and the dict to
    // whatever node it is given.
    pugi::xml_node root = document.append_child("root");
    gAnyMap map{{"a", gAny(0.8)},        {"b", gAny(1.0)},
                {"c", gAny(0.3f)},       {"d", gAny(uint32_t{4000000000u})},
                {"e", gAny(true)},       {"f", gAny(gDate{0})},
                {"g", gAny(1234567.891)}};
    writePlistToXml(gAny(map), root);
    EXPECT_STREQ(root.attribute("version").value(), "1.0");
    pugi::xml_node dict = root.child("dict");
    std::vector<std::pair<std::string, std::string>> seen;
    // In a dict each value is the element right after its key, so stepping from key to key and
    // taking the next sibling gives the pairs in order. The tag name matters as much as the text,
    // since a boolean has no text.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        seen.emplace_back(value.name(), value.text().get());
    }
    std::vector<std::pair<std::string, std::string>> expected = {
        {"real", "0.8"},
        {"real", "1"},
        {"real", "0.3"},
        {"uinteger", "4000000000"},
        {"true", ""},
        {"date", "1970-01-01T00:00:00Z"},
        {"real", "1234567.891"}, // no digits lost
    };
    EXPECT_EQ(seen, expected);

    gAny back;
    ASSERT_TRUE(readPlistFromXml(back, root));
    // Reading back turns the float into a double and the whole number 1 stays a real, while the
    // uinteger keeps its unsigned type.
    EXPECT_EQ(describe(back), "{a=r:0.80000000000000004,b=r:1,c=r:0.29999999999999999,"
                              "d=u:4000000000,e=true,f=d:0,g=r:1234567.8910000001}");
    // A null node is reported by the return value and not by an exception.
    EXPECT_FALSE(readPlistFromXml(back, pugi::xml_node()));
}

TEST(PlistTest, UnsignedAndOtherKindsTheBinaryFormCannotHold) {
    // 5 would fit a signed integer too. It is the type that is refused, not the size, and the
    // refusal also applies inside a dictionary.
    gAny unsignedValue(gAnyMap{{"u", gAny(uint32_t{5})}});
    EXPECT_NO_THROW(writeXmlPlistDocument(unsignedValue));
    try {
        writeBinaryPlistBytes(unsignedValue);
        FAIL() << "wrote an unsigned int";
    } catch (const gPlistError& error) {
        EXPECT_STREQ(error.what(), "Plist Error: Can't serialize type unsigned int");
    }
    // A default gAny holds none of the kinds either writer knows, so here even XML throws.
    gAny strange(gAnyMap{{"c", gAny()}});
    EXPECT_THROW(writeXmlPlistDocument(strange), gPlistError);
    EXPECT_THROW(writeBinaryPlistBytes(strange), gPlistError);
}

TEST(PlistTest, WideIntegersKeepTheirLow32Bits) {
    // 3000000000 does not fit int32: less 2^32 it becomes -1294967296. 0x100000005 loses its upper
    // half and leaves 5, while -2 is unchanged. Both forms must agree on this.
    gAny value(gAnyMap{{"a", gAny(static_cast<long long>(3000000000LL))},
                       {"b", gAny(static_cast<long long>(-2))},
                       {"c", gAny(static_cast<long long>(0x100000005LL))}});
    const std::string expected = "{a=i:-1294967296,b=i:-2,c=i:5}";
    EXPECT_EQ(describe(read(asText(writeBinaryPlistBytes(value)))), expected);
    EXPECT_EQ(describe(read(writeXmlPlistDocument(value))), expected);
}

TEST(PlistTest, Base64) {
    // 54 bytes make exactly 72 characters, a full line. The line break follows even though no data
    // comes after it, hence 74.
    gAnyData bytes54(54, 0xAB);
    std::string text54 = base64Encode(bytes54.data(), bytes54.size());
    EXPECT_EQ(text54.size(), 74u);
    EXPECT_EQ(text54.substr(72), "\r\n");

    // One byte more starts a second line. 0xAB splits into the 6-bit groups 101010 and 110000,
    // which are q and w, and two "=" fill the group. Decoding has to skip the line break between
    // the lines.
    gAnyData bytes55(55, 0xAB);
    std::string text55 = base64Encode(bytes55.data(), bytes55.size());
    EXPECT_EQ(text55.substr(0, 74), text54);
    EXPECT_EQ(text55.substr(74), "qw==");
    EXPECT_EQ(base64Decode(text55), bytes55);

    // Three bytes fill one group of four characters, so there is neither padding nor, on a line
    // this short, a line break.
    EXPECT_EQ(base64Encode(reinterpret_cast<const uint8_t*>("Man"), 3), "TWFu");
    // Characters outside the alphabet are skipped, not only white space: the asterisk is ignored
    // too.
    EXPECT_EQ(base64Decode("T W\tF\n u*"), (gAnyData{'M', 'a', 'n'}));
    EXPECT_EQ(base64Decode("TWE=TWFu"), (gAnyData{'M', 'a'})); // stops at the first "="
}

TEST(PlistTest, XmlReadingRules) {
    struct Case {
        std::string body, described;
    };
    // A repeated key keeps its last value. Numbers may have white space around them and a leading
    // plus. An integer must fit 64 bits and then keeps its low 32: 5000000000 less 2^32 is
    // 705032704, and the smallest 64-bit value becomes 0. Strings keep their spaces, and comments
    // and indentation between elements are ignored.
    const Case cases[] = {
        {"<dict><key>s</key><string/></dict>", "{s=\"\"}"},
        {"<dict><key>s</key><string> </string></dict>", "{s=\" \"}"},
        {"<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>",
         "{k=i:2}"},
        {"<dict><key>i</key><integer> 42\n</integer><key>j</key><integer>+7</integer>"
         "<key>k</key><integer>-9223372036854775808</integer><key>l</key>"
         "<integer>5000000000</integer><key>u</key><uinteger>4294967295</uinteger>"
         "<key>r</key><real> -2.5e3 </real></dict>",
         "{i=i:42,j=i:7,k=i:0,l=i:705032704,r=r:-2500,u=u:4294967295}"},
        {"<dict><key>b</key><boolean>Yes</boolean><key>c</key><boolean>no</boolean></dict>",
         "{b=true,c=false}"},
        {"<dict><key>d</key><date>2001-01-01T00:00:00Z</date></dict>", "{d=d:978307200}"},
        // Dates before 1970 read back as they were written.
        {"<dict><key>a</key><date>1969-12-31T23:59:59Z</date><key>b</key>"
         "<date>1900-03-01T12:00:00Z</date><key>c</key><date>2024-02-29T23:59:59Z</date></dict>",
         "{a=d:-1,b=d:-2203848000,c=d:1709251199}"},
        {"<dict>\n  <!-- a comment -->\n  <key>a</key>\n  <array>\n  </array>\n</dict>", "{a=[]}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(read(xml(c.body))), c.described) << c.body;
    }
}

TEST(PlistTest, XmlErrors) {
    // Wraps the text from the inside out, giving 300 nested arrays, enough to pass the reader's
    // depth limit. Every tag is closed, so depth is the only thing wrong with it.
    std::string deepArrays;
    for (int i = 0; i < 300; ++i) {
        deepArrays = "<array>" + deepArrays + "</array>";
    }
    struct Case {
        std::string bytes, message;
    };
    // The messages are compared in full, so any change of wording in the reader has to be repeated
    // here. The mismatched tags fail in the XML parser, whose own description is passed on; the
    // other cases fail in the property list code.
    const Case cases[] = {
        {xml("<dict><key>last</key></dict>"),
         "Plist: XML dictionary value expected for key lastbut not found"},
        {xml("<dict><key>a</key><key>b</key><string/></dict>"),
         "Plist: XML dictionary value expected for key abut found another key node"},
        {xml("<dict><string/></dict>"), "Plist: XML dictionary key expected but not found"},
        {xml("<dict><key>a</key><number>1</number></dict>"), "Plist: XML unknown node type number"},
        {xml("<array/>"), "Plist: top level is not a dictionary"},

        {"<plist><dict>", "Plist: XML parsed with error Start-end tags mismatch"},
        {"", "Plist: Empty plist data"},
        {xml("<dict><key>a</key>" + deepArrays + "</dict>"), "Plist: nesting too deep"},
    };
    for (const Case& c : cases) {
        // Only the first 80 characters go into a failure report, because the nested case is
        // thousands of characters long.
        EXPECT_EQ(errorOf(c.bytes), c.message) << c.bytes.substr(0, 80);
    }
}

// A number or date whose whole text is not one is an error, never 0, a prefix, a clipped
// value or some other day.
TEST(PlistTest, XmlNumbersAndDatesAreChecked) {
    struct Case {
        const char* element;
        const char* text;
    };
    // Some entries sit just past a limit. -9223372036854775809 is one below the smallest 64-bit
    // integer, which XmlReadingRules accepts, and 4294967296 is one above the largest uinteger.
    // Unlike integer, uinteger is not cut to 32 bits but refused.
    const Case numbers[] = {
        {"integer", "abc"},  {"integer", "12abc"},
        {"integer", ""},     {"integer", "99999999999999999999"},
        {"integer", "1.5"},  {"integer", "-"},
        {"integer", "0x10"}, {"integer", "-9223372036854775809"},
        {"uinteger", "-1"},  {"uinteger", "4294967296"},
        {"real", "x"},       {"real", "1.5x"},
        {"real", ""},
    };
    for (const Case& c : numbers) {
        std::string body = std::string("<dict><key>a</key><") + c.element + ">" + c.text + "</" +
                           c.element + "></dict>";
        // The message repeats the text exactly as it stood in the document, so an empty element
        // gives a pair of empty quotes.
        EXPECT_EQ(errorOf(xml(body)), std::string("Plist: XML ") + c.element +
                                          " is not a valid number: \"" + c.text + "\"")
            << body;
    }
    // Covers days missing from their month, such as 29 February in 2023, hours and minutes out of
    // range and wrong separators. "+024" has the right length, so a check of length alone would
    // let its sign through.
    for (const char* date :
         {"2024-13-01T00:00:00Z", "2024", "2023-02-29T00:00:00Z", "2024-04-31T00:00:00Z",
          "2024-01-01T24:00:00Z", "2024-01-01T00:60:00Z", "2024-01-01 00:00:00Z",
          "2024-01-01T00:00:00", "+024-01-01T00:00:00Z", ""}) {
        EXPECT_EQ(errorOf(xml(std::string("<dict><key>d</key><date>") + date + "</date></dict>")),
                  "PlistDate::set() date invalid")
            << date;
    }
    // What the writer makes of any date it can write, the reader takes back.
    for (int64_t seconds : {int64_t{-62167219200}, int64_t{-1}, int64_t{0}, int64_t{951782400},
                            int64_t{253402300799}}) {
        // The first and last values are the limits: the start of year 0000 and the last second of
        // 9999. 951782400 is 29 February 2000, a leap day in a year divisible by 100 and by 400.
        gAny value(gAnyMap{{"d", gAny(gDate{seconds})}});
        EXPECT_EQ(describe(read(writeXmlPlistDocument(value))),
                  "{d=d:" + std::to_string(seconds) + "}");
    }
    // One second later the year is 10000, which does not fit the four-digit form, so the writer
    // throws.
    EXPECT_THROW(writeXmlPlistDocument(gAny(gAnyMap{{"d", gAny(gDate{253402300800})}})),
                 gPlistError);
}

// XML 1.0 cannot carry NUL or most control characters: the writer refuses them instead of
// cutting the string or writing a document other readers reject; tab and line feed survive
// (a carriage return is allowed too, though XML reads line ends back as line feeds).
TEST(PlistTest, XmlWriterKeepsOrRefusesEveryCharacter) {
    // The carriage return and line feed at the end come back as a single line feed. 0x7F is
    // allowed in XML 1.0 and must survive.
    gAny kept(gAnyMap{{"s", gAny(std::string("a\tb\nc\x7F\r\n"))}});
    EXPECT_EQ(describe(read(writeXmlPlistDocument(kept))), "{s=\"a\tb\nc\x7F\n\"}");
    struct Case {
        gAnyMap map;
        std::string message;
    };
    // The explicit length of 12 carries the string past its zero byte; without it the constructor
    // would stop after "before". The other cases show that keys and items inside a list are
    // checked as well.
    const Case cases[] = {
        {{{"s", gAny(std::string("before\0after", 12))}},
         "Plist: XML cannot hold the control character 0x00 in a string"},
        {{{"s", gAny(std::string("bell\x07"))}},
         "Plist: XML cannot hold the control character 0x07 in a string"},
        {{{"k\x1b", gAny(1)}}, "Plist: XML cannot hold the control character 0x1B in a key"},
        {{{"list", gAny(gAnyArray{gAny(std::string("\x0c"))})}},
         "Plist: XML cannot hold the control character 0x0C in a string"},
    };
    for (const Case& c : cases) {
        try {
            writeXmlPlistDocument(gAny(c.map));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "written: " << c.message;
        } catch (const gPlistError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // The binary form holds them all.
    gAny nul(cases[0].map);
    // Compares against the description of the original value, which includes the zero byte and
    // everything after it.
    EXPECT_EQ(describe(read(asText(writeBinaryPlistBytes(nul)))), describe(gAny(cases[0].map)));
}

// Text that is not ASCII goes out as UTF-16 (marker 0x6), as other readers expect; ASCII and
// bytes that are no UTF-8 keep the ASCII marker. Keys follow the same rule.
TEST(PlistTest, BinaryStringsTakeTheFormTheirTextNeeds) {
    struct Case {
        std::string text, object;
    };
    // The low half of the marker counts UTF-16 units, not characters or bytes. U+1F3B3 needs the
    // pair D83C DFB3, so its marker is 0x62, as for a text of two plain letters. Under the ASCII
    // marker the count is in bytes: the three bytes of the encoded surrogate give 0x53.
    const Case cases[] = {
        {"lane", "\x54lane"},
        {"\xC3\xA9", bytesOf({0x61, 0x00, 0xE9})},
        {"a\xD0\x96", bytesOf({0x62, 0x00, 'a', 0x04, 0x16})},
        {"\xF0\x9F\x8E\xB3", bytesOf({0x62, 0xD8, 0x3C, 0xDF, 0xB3})}, // outside the BMP
        {"\xFF\xFE", "\x52\xFF\xFE"},                                  // not UTF-8
        {"\xC0\x80", "\x52\xC0\x80"},                                  // overlong
        {"\xED\xA0\x80", "\x53\xED\xA0\x80"},                          // a surrogate
    };
    for (const Case& c : cases) {
        // The same text serves once as a value and once as a key, so the read back covers both
        // places.
        gAny value(gAnyMap{{"s", gAny(c.text)}, {c.text, gAny(1)}});
        std::string bytes = asText(writeBinaryPlistBytes(value));
        EXPECT_NE(bytes.find(c.object), std::string::npos) << c.text;
        EXPECT_EQ(describe(read(bytes)), describe(value)) << c.text;
    }
}

TEST(PlistTest, AFailedReadLeavesTheTargetAlone) {
    gAny target(gAnyMap{{"kept", gAny(1)}});
    // The first entry is valid and the error comes only at the second key, so a reader that filled
    // the target as it went would leave "a" behind.
    std::string bad = xml("<dict><key>a</key><integer>1</integer><key>b</key></dict>");
    EXPECT_THROW(readPlist(target, bad.data(), bad.size()), gPlistError);
    // The third object is a single zero byte, built by length because a literal would give an
    // empty string. Its key is readable, so the failure again comes partway through a dictionary.
    std::string badBinary = binary({"\xD1\x01\x02",
                                    "\x51"
                                    "a",
                                    std::string(1, '\0')});
    EXPECT_THROW(readPlist(target, badBinary.data(), badBinary.size()), gPlistError);
    EXPECT_EQ(describe(target), "{kept=i:1}");
}

TEST(PlistTest, BinaryReadingRules) {
    struct Case {
        const char* what;
        std::string bytes, described;
    };
    // 0xD1 is a dictionary with one entry, followed by the object numbers of its key and its
    // value. Most cases therefore supply the key as object 1 and the value under test as object 2.
    const std::string dictAB = bytesOf({0xD1, 1, 2});
    // "\x51" and "a" are separate literals because a is a hex digit and would be drawn into the
    // escape. In the long count, 0x5F says that an integer object with the length follows: 10 0F
    // is 15. The 16-byte integer keeps its last four bytes, 80000001, which is -2147483647. Dates
    // count from 2001, so zero becomes 978307200.
    const Case cases[] = {
        // The trailer's top object is where reading starts.
        {"top field honoured",
         binary({"\x10\x07", bytesOf({0xD1, 2, 0}),
                 "\x51"
                 "a"},
                1, 1, 1),
         "{a=i:7}"},
        {"UTF-16",
         binary({dictAB,
                 "\x51"
                 "a",
                 bytesOf({0x63, 0x04, 0x16, 0xD8, 0x3C, 0xDF, 0xB3})}),
         "{a=\"\xD0\x96\xF0\x9F\x8E\xB3\"}"},
        {"UTF-8 under the ASCII marker, as written before",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x52\xC3\xA9"}),
         "{a=\"\xC3\xA9\"}"},
        {"3-byte widths",
         binary({bytesOf({0xD1, 0, 0, 1, 0, 0, 2}),
                 "\x51"
                 "a",
                 "\x09"},
                3, 3),
         "{a=true}"},
        {"8-byte widths",
         binary({bytesOf({0xD1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}),
                 "\x51"
                 "a",
                 "\x08"},
                8, 8),
         "{a=false}"},
        {"shared objects",
         binary({bytesOf({0xD2, 1, 2, 3, 3}),
                 "\x51"
                 "a",
                 "\x51"
                 "b",
                 "\x10\x05"}),
         "{a=i:5,b=i:5}"},
        {"16-byte integer",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x14" + std::string(12, '\x01') + bytesOf({0x80, 0, 0, 1})}),
         "{a=i:-2147483647}"},
        {"4-byte real",
         binary({dictAB,
                 "\x51"
                 "a",
                 bytesOf({0x22, 0x3F, 0xC0, 0, 0})}),
         "{a=r:1.5}"},
        {"date",
         binary({dictAB,
                 "\x51"
                 "a",
                 bytesOf({0x33, 0, 0, 0, 0, 0, 0, 0, 0})}),
         "{a=d:978307200}"},
        {"long count",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x5F\x10\x0F" + std::string(15, 'z')}),
         "{a=\"zzzzzzzzzzzzzzz\"}"},
        {"empty string and data",
         binary({bytesOf({0xD2, 1, 2, 3, 4}),
                 "\x51"
                 "a",
                 "\x51"
                 "b",
                 "\x50", "\x40"}),
         "{a=\"\",b=x:}"},
    };
    for (const Case& c : cases) {
        // The outer macro turns an exception into a failure of this one case, so the loop goes on
        // to the next.
        EXPECT_NO_THROW(EXPECT_EQ(describe(read(c.bytes)), c.described) << c.what) << c.what;
    }
}

TEST(PlistTest, BinaryErrors) {
    const std::string dictAB = bytesOf({0xD1, 1, 2});
    // Object 2 is an array whose only item is object 2 itself.
    std::string cycle = binary({bytesOf({0xD1, 1, 2}),
                                "\x51"
                                "a",
                                bytesOf({0xA1, 2})});
    // A chain of 400 arrays, each holding the next (two-byte references).
    std::string deep;
    {
        // References take two bytes because object numbers go past 255, and so do offsets in a
        // file of this length.
        std::vector<std::string> objects = {bytesOf({0xD1, 0, 1, 0, 2}), "\x51"
                                                                         "a"};
        for (int i = 2; i < 400; ++i) {
            // Splits the next object's number into high and low byte: for i = 299 the reference to
            // 300 is 01 2C.
            objects.push_back(bytesOf({0xA1, (i + 1) >> 8, (i + 1) & 0xFF}));
        }
        // The innermost array points at this true value, so every reference is valid and only the
        // depth can be refused.
        objects.push_back("\x09");
        deep = binary(objects, 2, 2);
    }
    // Each array holds the next one twice: 2^60 leaves if copies were free.
    std::string doubling;
    {
        // The file stays under 256 bytes, so one-byte offsets are enough.
        std::vector<std::string> objects = {bytesOf({0xD1, 1, 2}), "\x51"
                                                                   "a"};
        // Sixty arrays, objects 2 to 61, lead to the single leaf, object 62. The expected error is
        // the one about expansion, so this nesting must stay within the depth limit.
        for (int i = 2; i < 62; ++i) {
            objects.push_back(bytesOf({0xA2, i + 1, i + 1}));
        }
        objects.push_back("\x09");
        doubling = binary(objects);
    }
    struct Case {
        const char* what;
        std::string bytes, message;
    };
    // Each case breaks one rule. With three objects, top 3 is one past the end, and a top of 2^32
    // would look like 0 if only its low half were read. The "offset" case overwrites byte 15, the
    // second entry of a table that starts at 14, with 127, far beyond the end. The date holds a
    // NaN, which is no moment in time.
    const Case cases[] = {
        {"null",
         binary({dictAB,
                 "\x51"
                 "a",
                 std::string(1, '\0')}),
         "Plist: null byte encountered, unsure how to parse"},
        {"fill",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x0F"}),
         "Plist: fill byte encountered, unsure how to parse"},
        {"unknown",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x05"}),
         "Plist: unknown header 5"},
        {"lone surrogate",
         binary({dictAB,
                 "\x51"
                 "a",
                 bytesOf({0x62, 0xD8, 0x3C, 0, 'a'})}),
         "Plist: UTF-16 string with an unpaired surrogate"},
        {"UTF-16 length",
         binary({dictAB,
                 "\x51"
                 "a",
                 bytesOf({0x6F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}),
         "Out of bounds getRange"},
        {"top outside",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x09"},
                1, 1, 3),
         "Plist: top object outside the object table"},
        {"top high bytes",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x09"},
                1, 1, uint64_t{1} << 32),
         "Plist: top object outside the object table"},
        {"uid",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x80\x01"}),
         "This type is not supported"},
        {"key", binary({dictAB, "\x10\x01", "\x09"}),
         "Error parsing dictionary.  Key can't be parsed as a string"},
        {"top", binary({bytesOf({0xA0})}), "Plist: top level is not a dictionary"},
        {"reference",
         binary({
             dictAB,
             "\x51"
             "a",
         }),
         "Out of bounds getRange"},
        {"string length",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}),
         "Out of bounds getRange"},
        {"array count", binary({bytesOf({0xDF, 0x12, 0x40, 0, 0, 0, 1, 2})}),
         "Out of bounds getRange"},
        {"integer width",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x13\x01"}),
         "Out of bounds getRange"},
        {"offset",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x09"})
             .replace(15, 1, "\x7F"),
         "Out of bounds getRange"},
        {"object count",
         [&] {
             std::string b = binary({dictAB,
                                     "\x51"
                                     "a",
                                     "\x09"});
             // The object count starts 24 bytes before the end. Its fifth byte lies here, so the
             // count becomes 0x7F000003.
             b[b.size() - 20] = '\x7F';
             return b;
         }(),
         "Out of bounds getRange"},
        // The high halves of the 8-byte fields count as well.
        {"object count high bytes",
         [&] {
             std::string b = binary({dictAB,
                                     "\x51"
                                     "a",
                                     "\x09"});
             // The highest byte of the object count: its low half still says 3, so a reader that
             // dropped the upper half would notice nothing.
             b[b.size() - 24] = '\x01';
             return b;
         }(),
         "Out of bounds getRange"},
        {"table offset high bytes",
         [&] {
             std::string b = binary({dictAB,
                                     "\x51"
                                     "a",
                                     "\x09"});
             // The table offset is the last field, so its highest byte is eight from the end. The
             // low half still points at the real table.
             b[b.size() - 8] = '\x01';
             return b;
         }(),
         "Out of bounds getRange"},
        {"short", std::string("bplist00") + std::string(20, '\0'), "Out of bounds getRange"},
        {"widths",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x09"},
                1, 9),
         "Plist: invalid offset or reference size in trailer"},
        {"zero width",
         binary({dictAB,
                 "\x51"
                 "a",
                 "\x09"},
                0, 1),
         "Plist: invalid offset or reference size in trailer"},
        {"cycle", cycle, "Plist: reference cycle"},
        {"depth", deep, "Plist: nesting too deep"},
        {"doubling", doubling, "Plist: shared objects expand beyond the size of the data"},
        {"date",
         binary({dictAB,
                 "\x51"
                 "a",
                 bytesOf({0x33, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0})}),
         "PlistDate::set() date invalid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.bytes), c.message) << c.what;
    }
}

// The expected text for both fixture files and for both files written back to Python, so it must
// change together with the fixtures. The Cyrillic key comes last because its bytes are above those
// of ASCII letters.
const std::string kPythonFixture =
    "{blob=x:000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20212223242526272829"
    "2a2b2c2d2e2f303132333435363738393a3b,empty=\"\","
    "greeting=\"\xC5\x81ukasz \xC3\xA9 \xD0\x96 \xF0\x9F\x8E\xB3\",huge=i:705032704,"
    "levels={easy={score=i:100},hard={score=i:200}},list=[\"a\",i:1,r:2.5,[\"nested\"],"
    "{k=\"v\"}],name=\"Pinfall\",negative=i:-5,nothing=x:,off=false,on=true,"
    "ratio=r:0.29999999999999999,shared=[\"same\",\"same\",\"same\"],small=i:7,"
    "when=d:1709210096,wide=i:70000,\xD1\x81\xD1\x87\xD1\x91\xD1\x82=i:3}";

TEST(PlistTest, ReadsWhatPythonWrote) {
    // The binary and the XML fixture must give the same text, so neither form may lose or change a
    // value the other keeps.
    for (const char* name : {"python_binary.plist", "python_xml.plist"}) {
        EXPECT_EQ(describe(read(resource_files::readFile(resource_files::fixture(name)))),
                  kPythonFixture)
            << name;
    }
}

TEST(PlistTest, PythonReadsWhatWeWrote) {
    // A machine without Python skips this test and does not fail it.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 with plistlib is not installed";
    }
    // Starts from the XML fixture through our own reader, then writes both forms. A value that the
    // reader changed would therefore show up here too.
    gAny value(read(resource_files::readFile(resource_files::fixture("python_xml.plist"))));
    // Must stay alive until both commands have run, since the script reads its input from here.
    resource_files::TempFolder folder;
    resource_files::writeFile(folder.path() + "ours.xml", writeXmlPlistDocument(value));
    resource_files::writeFile(folder.path() + "ours.bplist", asText(writeBinaryPlistBytes(value)));
    for (const char* name : {"ours.xml", "ours.bplist"}) {
        std::string command =
            "python3 " + resource_files::fixture("describe_plist.py") + " " + folder.path() + name;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[512];
        // A line longer than the buffer arrives in several pieces, which are simply joined again.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        // Fails when the script ends with an error, for example because plistlib rejects our file.
        EXPECT_EQ(pclose(pipe), 0) << name;
        // The script ends its output with a line feed, which kPythonFixture does not contain.
        EXPECT_EQ(out, kPythonFixture + "\n") << name;
    }
}

} // namespace
