/*
 * Parses hex colours and blends them as straight-alpha components from 0 to 1; shade and
 * desaturate are both a mix towards another colour that keeps alpha.
 */
#include "tools/bake/common/color.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace bake {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

Rgba parseColor(std::string_view text, Rgba fallback) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        return fallback;
    }
    double parts[4] = {0, 0, 0, 1};
    // Steps over digit pairs: "#FF8000" gives 1, 128/255 and 0 and leaves alpha at 1, while nine
    // characters also fill alpha. One bad digit discards the whole text.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]);
        int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            return fallback;
        }
        parts[i / 2] = (hi * 16 + lo) / 255.0;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// t is not clamped: 0 gives a, 1 gives b, and values beyond extrapolate.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, double amount) {
    // With amount 0.5 a channel of 0.4 becomes 0.7, with -0.5 it becomes 0.2.
    Rgba target = amount >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return mix(c, target, std::clamp(std::abs(amount), 0.0, 1.0));
}

Rgba withAlpha(Rgba c, double a) {
    c.a = a;
    return c;
}

double luminance(Rgba c) {
    // The weights add up to 1, so a grey keeps its value.
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

Rgba desaturate(Rgba c, double amount) {
    double y = luminance(c);
    return mix(c, Rgba{y, y, y, c.a}, amount);
}

} // namespace bake
