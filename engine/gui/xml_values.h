#pragma once
// Text forms of the GUI data files that the shared ones (engine/graphics/transform.h) do not
// cover: number lists, names without regard to case, and text widening.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TAM::gui_values {

float parseFloat(std::string_view text);
// A size or place read from a file, cut to whole pixels toward zero. A value no screen could
// show (beyond a million pixels either way, infinite) is held at that bound and NaN is 0, so
// no file can make the conversion overflow.
int32_t wholePixels(float value);
// Numbers separated by single spaces; a doubled space counts as an empty number 0.
std::vector<float> parseNumbers(std::string_view text);
// UTF-8 text as UTF-16 (the XML library's conversion, then surrogate pairs where needed).
std::u16string utf16FromUtf8(std::string_view text);
// Each byte becomes one character.
std::u16string widenBytes(std::string_view text);
// Case-insensitive comparison of ASCII names.
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace TAM::gui_values
