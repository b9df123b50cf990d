#include "game/screens/screen_text.h"

#include <algorithm>

namespace game {

namespace {

struct Conversion {
    size_t end = 0; // one past the conversion character
    char16_t kind = 0;
    bool zeroPad = false;
    bool leftAlign = false;
    size_t width = 0;
};

// Reads the conversion that starts at format[start] (a '%'); kind 0 when it is none we fill.
Conversion readConversion(const std::u16string& format, size_t start) {
    Conversion c;
    size_t i = start + 1;
    while (i < format.size() && (format[i] == u'-' || format[i] == u'0' || format[i] == u' ' ||
                                 format[i] == u'+' || format[i] == u'#')) {
        c.zeroPad = c.zeroPad || format[i] == u'0';
        c.leftAlign = c.leftAlign || format[i] == u'-';
        ++i;
    }
    // A width from a file is capped: no format may ask for more than a screen can show.
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
        c.width = std::min<size_t>(c.width * 10 + static_cast<size_t>(format[i] - u'0'), 4096);
        ++i;
    }
    while (i < format.size() && (format[i] == u'l' || format[i] == u'h')) {
        ++i;
    }
    if (i < format.size()) {
        c.kind = format[i];
        c.end = i + 1;
    }
    return c;
}

std::u16string padded(std::u16string text, const Conversion& c, bool number) {
    if (text.size() >= c.width) {
        return text;
    }
    size_t fill = c.width - text.size();
    if (c.leftAlign) {
        return text + std::u16string(fill, u' ');
    }
    if (number && c.zeroPad) {
        size_t sign = (!text.empty() && text[0] == u'-') ? 1 : 0;
        return text.substr(0, sign) + std::u16string(fill, u'0') + text.substr(sign);
    }
    return std::u16string(fill, u' ') + text;
}

std::u16string decimal(int64_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

template <typename Accepts>
std::u16string fill(const std::u16string& format, const std::u16string& value, bool number,
                    Accepts accepts, size_t limit) {
    std::u16string out;
    bool used = false;
    size_t i = 0;
    while (i < format.size() && out.size() < limit) {
        if (format[i] != u'%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        Conversion c = readConversion(format, i);
        if (!used && c.kind != 0 && accepts(c.kind)) {
            out += padded(value, c, number);
            used = true;
            i = c.end;
            continue;
        }
        // Not ours to fill: the sequence stays as it was written.
        out += format[i++];
    }
    if (out.size() > limit) {
        out.resize(limit);
    }
    return out;
}

} // namespace

std::u16string formatWithText(const std::u16string& format, const std::u16string& text,
                              size_t limit) {
    return fill(
        format, text, false, [](char16_t k) { return k == u's' || k == u'S'; }, limit);
}

std::u16string formatWithNumber(const std::u16string& format, int64_t value, size_t limit) {
    return fill(
        format, decimal(value), true,
        [](char16_t k) { return k == u'd' || k == u'i' || k == u'u'; }, limit);
}

} // namespace game
