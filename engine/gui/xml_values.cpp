#include "engine/gui/xml_values.h"

#include <pugixml.hpp>

#include <array>
#include <cctype>
#include <cstdlib>

namespace TAM::gui_values {

bool parseBool(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    char c = text.front();
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

int32_t parseInt(std::string_view text) {
    std::string copy(text);
    return static_cast<int32_t>(std::strtol(copy.c_str(), nullptr, 10));
}

uint32_t parseUint(std::string_view text) {
    std::string copy(text);
    return static_cast<uint32_t>(std::strtoul(copy.c_str(), nullptr, 10));
}

float parseFloat(std::string_view text) {
    std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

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

bool parseDecimalColor(std::string_view text, uint32_t& argb) {
    std::vector<float> n = parseNumbers(text);
    if (n.size() < 4) {
        return false;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8) | (static_cast<uint32_t>(static_cast<int32_t>(n[i])) & 0xFFu);
    }
    argb = value;
    return true;
}

uint32_t parseHexColor(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = (value << 4) | digit;
    }
    return value;
}

std::u16string utf16FromUtf8(std::string_view text) {
    std::wstring wide = pugi::as_wide(std::string(text).c_str());
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t c : wide) {
        auto code = static_cast<uint32_t>(c);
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
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int32_t hotSpotCode(std::string_view name) {
    static constexpr std::array<std::string_view, 9> names = {
        "HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID", "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return 4;
}

} // namespace TAM::gui_values
