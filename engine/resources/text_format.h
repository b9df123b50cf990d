#pragma once
// The one formatter for texts whose format comes from data (the string table, level and
// settings files): greetings, counters, results, bonus messages, questions. It fills only the
// arguments the game gives, each only into a conversion of its own kind, in order; every other
// '%' sequence (an unknown conversion, one of the wrong kind, one past the last argument) stays
// in the text as it stands. A format from a data file can therefore never read past its
// arguments or take a number for a string.
//
// Conversions: %d %i (an integer; flags '-' and '0', a width up to 99), %s %ls %S (a text,
// width and '-' as for integers), %% (a percent sign).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

namespace TAM {

using gTextArg = std::variant<int64_t, std::u16string>;

std::u16string formatText(std::u16string_view format, std::initializer_list<gTextArg> arguments);

// Shorthands for the common cases.
inline std::u16string formatText(std::u16string_view format, int64_t value) {
    return formatText(format, {gTextArg(value)});
}
inline std::u16string formatText(std::u16string_view format, const std::u16string& value) {
    return formatText(format, {gTextArg(value)});
}

} // namespace TAM
