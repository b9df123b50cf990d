#pragma once
// Text forms of the GUI data files: booleans, numbers, points, colours and transforms, read the
// way the XML library converts them (unparsable numbers read as 0).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TAM::gui_values {

// True when the text begins with 1, t, T, y or Y.
bool parseBool(std::string_view text);
int32_t parseInt(std::string_view text);
uint32_t parseUint(std::string_view text);
float parseFloat(std::string_view text);
// Numbers separated by single spaces; a doubled space counts as an empty number 0.
std::vector<float> parseNumbers(std::string_view text);
// Four decimal numbers alpha, red, green, blue; false (colour unchanged) with fewer than four.
bool parseDecimalColor(std::string_view text, uint32_t& argb);
// One hexadecimal number AARRGGBB; an optional 0x prefix; stops at the first non-digit.
uint32_t parseHexColor(std::string_view text);
// UTF-8 text as UTF-16 (the XML library's conversion, then surrogate pairs where needed).
std::u16string utf16FromUtf8(std::string_view text);
// Each byte becomes one character.
std::u16string widenBytes(std::string_view text);
// Case-insensitive comparison of ASCII names.
bool equalsNoCase(std::string_view a, std::string_view b);
// Hot-spot code of a name ("HS_UL" .. "HS_DR"); any other name gives 4 (HS_MID).
int32_t hotSpotCode(std::string_view name);

} // namespace TAM::gui_values
