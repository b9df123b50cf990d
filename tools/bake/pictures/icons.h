#pragma once
// Icons drawn as paths: arrows, close, pause, play, restart, home, plus, minus, check, pin,
// star, joker, reshuffle, slot, help, music, sound, coin, crown, cards, bolt, heart, ball.
#include <cairo.h>

#include <string>

namespace bake {

// A curved band from angle a0 to a1 (clockwise) ending in an arrow head.
void arcArrowPath(cairo_t* cr, double cx, double cy, double outer, double inner, double a0,
                  double a1, double head);
// Adds the icon's outline centred on (cx, cy), about s pixels across; unknown names add nothing.
void iconPath(cairo_t* cr, const std::string& icon, double cx, double cy, double s);

} // namespace bake
