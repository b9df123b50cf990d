#pragma once
// Formats from data files filled with the one value the screen gives: the first conversion of
// the expected kind (%s for a text, %d / %i / %u for a number, with optional flags and width)
// takes the value, %% is a percent sign, and every other % sequence stays as text. A format
// from a file can never read past the value it is given.
#include <cstddef>
#include <cstdint>
#include <string>

namespace game {

std::u16string formatWithText(const std::u16string& format, const std::u16string& text,
                              size_t limit = 512);
std::u16string formatWithNumber(const std::u16string& format, int64_t value, size_t limit = 512);

} // namespace game
