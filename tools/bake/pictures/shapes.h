#pragma once
// Vector shapes the pictures are made of. Each adds a closed path to cr, centred on
// (cx, cy) and scaled so that its height is size (its width follows its own proportions).
#include <cairo.h>

namespace bake {

enum class Suit { Spades = 0, Hearts = 1, Clubs = 2, Diamonds = 3 };

void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size);
void pinPath(cairo_t* cr, double cx, double cy, double size);
// The two neck stripes of a pin, as a path to fill after clipping to pinPath.
void pinStripesPath(cairo_t* cr, double cx, double cy, double size);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);
void crownPath(cairo_t* cr, double cx, double cy, double size, int style);
void chevronPath(cairo_t* cr, double cx, double cy, double size, double angle);
void checkPath(cairo_t* cr, double cx, double cy, double size);
void crossPath(cairo_t* cr, double cx, double cy, double size, double thickness);

// A bowling pin drawn in full: white body with shading, red neck stripes, soft outline.
void drawPin(cairo_t* cr, double cx, double cy, double size, double alpha = 1.0);
// A glossy bowling ball with finger holes.
void drawBall(cairo_t* cr, double cx, double cy, double radius, double r, double g, double b);

} // namespace bake
