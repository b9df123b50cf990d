/*
 * Flattens a spreadsheet document into a list of entries and answers lookups by scanning it in
 * order, so the earliest row wins when a key repeats. Loading appends, so a second document's rows
 * follow those already held. Lookups return references into the list, valid only until the next
 * load or clear.
 */
#include "engine/resources/string_table.h"

namespace TAM {

namespace {

const std::string kUnknown = "etwas";

pugi::xml_node nextElement(pugi::xml_node node) {
    do {
        node = node.next_sibling();
    } while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node firstElement(pugi::xml_node node) {
    pugi::xml_node child = node.first_child();
    return !child || child.type() == pugi::node_element ? child : nextElement(child);
}

gStringEntry readRow(pugi::xml_node row, int32_t number, int32_t keyColumn, int32_t valueColumn) {
    gStringEntry entry;
    entry.row = number;
    int32_t column = 1;
    for (pugi::xml_node cell = firstElement(row); cell; cell = nextElement(cell), ++column) {
        // A row that ends before a wanted column leaves that field at its default text, while a
        // cell with no child element gives an empty string.
        if (column == keyColumn) {
            entry.key = firstElement(cell).text().get();
        }
        if (column == valueColumn) {
            entry.value = firstElement(cell).text().get();
        }
    }
    return entry;
}

} // namespace

void gStringTable::load(pugi::xml_node document, int32_t keyColumn, int32_t valueColumn) {
    keyColumn_ = keyColumn != 0 ? keyColumn : 1;
    valueColumn_ = valueColumn != 0 ? valueColumn : 2;
    pugi::xml_node table = document.child("Workbook").child("Worksheet").child("Table");
    // Restarts at 1 with each load, so after a second load it no longer matches the position in
    // entries_.
    int32_t number = 1;
    for (pugi::xml_node row = table.child("Row"); row; row = nextElement(row), ++number) {
        entries_.push_back(readRow(row, number, keyColumn_, valueColumn_));
    }
    count_ = static_cast<int32_t>(entries_.size());
}

const std::string& gStringTable::text(const std::string& key) const {
    for (const gStringEntry& entry : entries_) {
        if (entry.key == key) {
            return entry.value;
        }
    }
    return kUnknown;
}

std::u16string gStringTable::wideText(const std::string& key) const {
    return utf8ToUtf16(text(key));
}

void gStringTable::clear() {
    entries_.clear();
    count_ = 0;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::wstring wide = pugi::as_wide(text);
    std::u16string units;
    units.reserve(wide.size());
    for (wchar_t c : wide) {
        auto code = static_cast<uint32_t>(c);
        // With a 32-bit wchar_t, a code past 0xFFFF is split into a surrogate pair: 0x1F600 less
        // 0x10000 is 0xF600, giving 0xD83D and 0xDE00. With 16 bits the pairs arrive already split
        // and are copied as they are.
        if (code > 0xFFFF && code <= 0x10FFFF) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
        } else if (code <= 0xFFFF) {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

} // namespace TAM
