/*
 * Turns text from the GUI files into numbers and UTF-16 strings, and compares names. The functions
 * share no state and report no errors: text that is not a number simply counts as 0.
 */
#include "engine/gui/xml_values.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace TAM::gui_values {

int32_t wholePixels(float value) {
    constexpr float kBound = 1048576.0f;
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Clamping must come before the cast: 12.9 gives 12, -12.9 gives -12 and 3e9 gives 1048576.
    return static_cast<int32_t>(std::clamp(value, -kBound, kBound));
}

float parseFloat(std::string_view text) {
    // A view need not end in a zero byte, which strtof relies on. Text after the number is
    // ignored, so "12px" gives 12.
    std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

// "1 2  3" gives 1, 2, 0, 3, and a trailing space adds a last 0; only empty text gives an empty
// list.
std::vector<float> parseNumbers(std::string_view text) {
    std::vector<float> numbers;
    if (text.empty()) {
        return numbers;
    }
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        std::string_view token = text.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        numbers.push_back(parseFloat(token));
        if (space == std::string_view::npos) {
            break;
        }
        start = space + 1;
    }
    return numbers;
}

std::u16string utf16FromUtf8(std::string_view text) {
    std::wstring wide = pugi::as_wide(std::string(text).c_str());
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t c : wide) {
        auto code = static_cast<uint32_t>(c);
        // Applies where wchar_t has 32 bits; 16-bit units pass through as they are. U+1F600 less
        // 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
        if (code >= 0x10000u && code <= 0x10FFFFu) {
            code -= 0x10000u;
            out.push_back(static_cast<char16_t>(0xD800u + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00u + (code & 0x3FFu)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::u16string widenBytes(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        // Without the step through unsigned char, a signed char such as 0xE9 would widen to
        // 0xFFE9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace TAM::gui_values
