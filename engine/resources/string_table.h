#pragma once
// The string table: every text the player reads, by key, from "strings.xml", a spreadsheet in
// the XML spreadsheet form (Workbook, Worksheet, Table, Row, Cell, Data).
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace TAM {

struct gStringEntry {
    int32_t row = 0; // 1-based
    std::string key = "Value not loaded";
    std::string value = "Value not loaded"; // UTF-8
};

class gStringTable {
public:
    // Appends one entry per row of the first table of the first worksheet. Columns are 1-based
    // cell positions; 0 keeps the default (keys in 1, texts in 2). Cells are counted as they
    // stand: the spreadsheet's index attribute is not interpreted.
    void load(pugi::xml_node document, int32_t keyColumn = 0, int32_t valueColumn = 0);
    // The text of the first entry with exactly this key; "etwas" when there is none.
    const std::string& text(const std::string& key) const;
    // The same text in UTF-16.
    std::u16string wideText(const std::string& key) const;
    void clear();

    int32_t count() const { return count_; }
    const std::vector<gStringEntry>& entries() const { return entries_; }
    int32_t keyColumn() const { return keyColumn_; }
    int32_t valueColumn() const { return valueColumn_; }

private:
    std::vector<gStringEntry> entries_;
    int32_t count_ = 0;
    int32_t keyColumn_ = 1;
    int32_t valueColumn_ = 2;
};

// UTF-8 to UTF-16 through pugixml's conversion.
std::u16string utf8ToUtf16(const std::string& text);

} // namespace TAM
