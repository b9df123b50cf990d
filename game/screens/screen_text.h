#pragma once
// The screens' shorthands for formats from data files, filled with the one value a screen
// gives through the game's one formatter (TAM::formatText): only a conversion of the value's
// kind takes it, and every other % sequence stays as text, so a format from a file can never
// read past the value it is given. The result is cut at the limit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

std::u16string formatWithText(const std::u16string& format, const std::u16string& text,
                              size_t limit = 512);
std::u16string formatWithNumber(const std::u16string& format, int64_t value, size_t limit = 512);

// The text broken into lines of at most width characters, at blanks or after a slash where it
// can be and inside a word that is longer than a line; its own line breaks stay.
std::u16string wrapText(const std::u16string& text, size_t width);
// The same for lines that fits() accepts (a line as wide on screen as its label allows).
std::u16string wrapText(const std::u16string& text,
                        const std::function<bool(std::u16string_view line)>& fits);

// What a player's name may not hold, typed into the name entry: the edit box's own refusals
// but for the space, which names like "Zoë Müller" need.
std::u16string nameEntryDenied();

} // namespace game
