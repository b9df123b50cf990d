#pragma once
// Colours of the recipes: "#rrggbb" or "#rrggbbaa", mixed and shaded in plain RGB.
#include <string_view>

namespace bake {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Parses "#rrggbb" or "#rrggbbaa"; fallback for anything else.
Rgba parseColor(std::string_view text, Rgba fallback = {});
Rgba mix(Rgba a, Rgba b, double t);
// Towards white (amount > 0) or black (amount < 0), keeping alpha.
Rgba shade(Rgba c, double amount);
Rgba withAlpha(Rgba c, double a);
// Grey of the same lightness, for disabled looks.
Rgba desaturate(Rgba c, double amount);
double luminance(Rgba c);

} // namespace bake
