// The shipped string tables against English and against the baked fonts: a key missing from a
// language shows the player a bare key, a lost "%d" shows a stray number or none, and a letter
// the bitmap fonts lack is drawn as nothing.
#include "game/progression/language.h"
#include "tests/integration/bake/baked_resources.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bake_test::listFolder;
using bake_test::readResource;

// One row of the sheet: key comes from the first cell and text from the second.
struct Entry {
    std::string key;
    std::string text;
};

// While read is false, error holds the reason and entries is empty, so callers check read first.
struct Table {
    bool read = false;
    std::string error;
    std::vector<Entry> entries;
};

Table readTable(const std::string& language) {
    Table table;
    // Resource names join folder and file with a space, as in "data/en strings.xml"; the slash
    // appears only in the error message.
    std::optional<std::string> bytes = readResource("data/" + language + " strings.xml");
    if (!bytes) {
        table.error = "no data/" + language + "/strings.xml";
        return table;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(bytes->data(), bytes->size());
    if (!parsed) {
        table.error = std::string("unreadable: ") + parsed.description();
        return table;
    }
    // pugixml answers a missing child with an empty node, so a document of another layout gives no
    // rows and still counts as read.
    pugi::xml_node sheet = document.child("Workbook").child("Worksheet").child("Table");
    bool header = true;
    for (pugi::xml_node row : sheet.children("Row")) {
        std::vector<std::string> cells;
        for (pugi::xml_node cell : row.children("Cell")) {
            cells.emplace_back(cell.child("Data").text().as_string());
        }
        // The first row holds the column titles and is dropped whatever it contains.
        if (header) {
            header = false;
            continue;
        }
        // A row with missing cells is kept with empty strings, so the tests can report it instead
        // of losing it.
        table.entries.push_back({cells.empty() ? "" : cells[0], cells.size() < 2 ? "" : cells[1]});
    }
    table.read = true;
    return table;
}

// Expects well-formed UTF-8. The lead byte gives the length and the mask strips its length bits:
// for C3 A9, C3 & 1F is 3, then 3 << 6 | 29 gives E9 (hex).
std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        // The size check keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += static_cast<size_t>(length);
    }
    return out;
}

// The printf conversions of a text, in order ("%%" is no conversion).
std::vector<std::string> conversions(const std::string& text) {
    // "%%" has to match here although it is dropped below: in "100%%d" it consumes both signs, so
    // the second one cannot pair with the "d" and pass for "%d".
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it) {
        if (it->str() != "%%") {
            out.push_back(it->str());
        }
    }
    return out;
}

// The bitmap fonts the windows and the HUD name, by repository name, with the characters
// each one has.
std::map<std::string, std::set<char32_t>> screenFonts() {
    static const std::regex fontName("data/share/font font_[a-z_]+\\.xml");
    std::set<std::string> names;
    for (const char* folder :
         {"data/share/main/windows", "data/share/main/other", "data/share/main/game_process"}) {
        for (const std::string& file : listFolder(folder)) {
            // The length is tested first because size() - 4 would wrap around for a shorter name.
            if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0) {
                continue;
            }
            // The raw text is searched instead of the parsed XML, so a font name is found in
            // whichever element or attribute it stands.
            std::string text = readResource(std::string(folder) + " " + file).value_or("");
            for (std::sregex_iterator it(text.begin(), text.end(), fontName), end; it != end;
                 ++it) {
                names.insert(it->str());
            }
        }
    }
    std::map<std::string, std::set<char32_t>> fonts;
    for (const std::string& name : names) {
        // The entry is made before the font is parsed, so an unreadable font stays in the map with
        // no characters and fails the glyph count instead of disappearing.
        std::set<char32_t>& glyphs = fonts[name];
        pugi::xml_document document;
        std::string bytes = readResource(name).value_or("");
        if (document.load_buffer(bytes.data(), bytes.size())) {
            for (pugi::xml_node c : document.child("font").child("chars").children("char")) {
                glyphs.insert(static_cast<char32_t>(c.attribute("id").as_uint()));
            }
        }
    }
    return fonts;
}

// No zero padding: the code point E9 prints as "U+E9".
std::string hex(char32_t c) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(c);
    return out.str();
}

TEST(StringTables, EveryShippedLanguageHasATableAndNoTableIsUnreachable) {
    std::set<std::string> shipped(game::shippedLanguages().begin(), game::shippedLanguages().end());
    std::set<std::string> present;
    for (const std::string& folder : bake_test::dataFolders()) {
        std::smatch m;
        static const std::regex language("data/([a-z]+)");
        // The whole name must match, so "data/en" yields "en" while a deeper folder is passed
        // over. "data/share" would match too, which is why strings.xml must also be present.
        if (std::regex_match(folder, m, language)) {
            std::vector<std::string> files = listFolder(folder);
            if (std::find(files.begin(), files.end(), "strings.xml") != files.end()) {
                present.insert(m[1]);
            }
        }
    }
    // Comparing whole sets catches both a shipped language without a table and a table whose
    // language is not shipped.
    EXPECT_EQ(present, shipped);
    EXPECT_EQ(bake_test::settingsValue("lang"), "auto");
}

TEST(StringTables, EveryLanguageHasTheEnglishKeysWithTheirConversions) {
    Table english = readTable("en");
    ASSERT_TRUE(english.read) << english.error;
    std::map<std::string, std::string> englishText;
    for (const Entry& e : english.entries) {
        EXPECT_TRUE(englishText.emplace(e.key, e.text).second) << "en: \"" << e.key << "\" twice";
    }
    // Without this floor, tables that all read as empty would pass the comparisons below with
    // nothing checked.
    ASSERT_GT(englishText.size(), 100u);

    for (const std::string& language : game::shippedLanguages()) {
        SCOPED_TRACE(language);
        Table table = readTable(language);
        ASSERT_TRUE(table.read) << table.error;
        std::set<std::string> seen;
        for (const Entry& e : table.entries) {
            // Unknown keys are recorded as well, so their repeats are reported; the loop over the
            // English keys then uses the same set to find missing ones.
            EXPECT_TRUE(seen.insert(e.key).second) << "\"" << e.key << "\" twice";
            auto english = englishText.find(e.key);
            if (english == englishText.end()) {
                ADD_FAILURE() << "\"" << e.key << "\" is not an English key";
                continue;
            }
            EXPECT_FALSE(e.text.find_first_not_of(" \t\n") == std::string::npos)
                << "\"" << e.key << "\" has no text";
            // Order and flags count: "%s %d" against "%d %s" fails, since printf arguments are
            // taken by position, and so does "%02d" against "%d".
            EXPECT_EQ(conversions(e.text), conversions(english->second))
                << "\"" << e.key << "\": " << e.text;
        }
        for (const auto& [key, text] : englishText) {
            EXPECT_TRUE(seen.count(key) != 0) << "\"" << key << "\" is missing";
        }
    }
}

// Nothing here tells which font draws which text, so each character has to be in all of them.
TEST(StringTables, EveryCharacterIsInEveryFontTheScreensUse) {
    std::map<std::string, std::set<char32_t>> fonts = screenFonts();
    ASSERT_GE(fonts.size(), 3u) << "the window files name too few fonts";
    for (const auto& [name, glyphs] : fonts) {
        // Also stops the test on a font that could not be read, before it produces a failure for
        // nearly every letter.
        ASSERT_GT(glyphs.size(), 95u) << name << " has hardly any characters";
    }
    for (const std::string& language : game::shippedLanguages()) {
        Table table = readTable(language);
        ASSERT_TRUE(table.read) << language << ": " << table.error;
        for (const Entry& e : table.entries) {
            std::set<char32_t> reported;
            for (char32_t c : codePoints(e.text)) {
                // Line breaks need no glyph, and a character repeated within one text is checked
                // once.
                if (c == U'\n' || !reported.insert(c).second) {
                    continue;
                }
                for (const auto& [name, glyphs] : fonts) {
                    if (glyphs.count(c) == 0) {
                        ADD_FAILURE() << language << " \"" << e.key << "\": " << hex(c)
                                      << " is not in " << name;
                        // One failure per character and entry is enough; it names the first font,
                        // in name order, that lacks it.
                        break;
                    }
                }
            }
        }
    }
}

} // namespace
