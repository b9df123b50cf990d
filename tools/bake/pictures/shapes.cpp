/*
 * Builds the outlines of suits, pins, stars, crowns and marks, and paints a finished pin and ball
 * from layers of gradients. The path functions only append to the context's current path; the
 * caller chooses the source and then fills, strokes or clips. Most outlines are written as
 * fractions of the size and go through Unit, which turns them into the caller's coordinates.
 * drawPin and drawBall do their own painting and put the graphics state back afterwards.
 */
#include "tools/bake/pictures/shapes.h"

#include "tools/bake/common/canvas.h"

#include <cmath>

namespace bake {

namespace {

// Drawing in a unit box (-0.5 .. 0.5 high) placed at (cx, cy) with height s.
struct Unit {
    // Borrowed from the caller for the length of one path call; Unit neither references nor
    // destroys it.
    cairo_t* cr;
    double cx, cy, s;
    // With y growing downwards, -0.5 is the top. For cy = 100 and s = 40, y = -0.5 gives 80 and y
    // = 0.5 gives 120.
    void move(double x, double y) const { cairo_move_to(cr, cx + x * s, cy + y * s); }
    void line(double x, double y) const { cairo_line_to(cr, cx + x * s, cy + y * s); }
    void curve(double x1, double y1, double x2, double y2, double x3, double y3) const {
        cairo_curve_to(cr, cx + x1 * s, cy + y1 * s, cx + x2 * s, cy + y2 * s, cx + x3 * s,
                       cy + y3 * s);
    }
    void circle(double x, double y, double r) const {
        // Without a new sub-path, cairo_arc would draw a line from the current point to the start
        // of the circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + x * s, cy + y * s, r * s, 0, 2 * M_PI);
        cairo_close_path(cr);
    }
};

// Runs from the bottom tip up the left side and down the right. The right half repeats the left
// with x negated and the points in reverse order, so a change to one side has to be mirrored in
// the other.
void heart(const Unit& u) {
    u.move(0, 0.47);
    // The control points on both sides of (-0.52, -0.18) share its x, which makes the curve pass
    // it vertically, without a corner.
    u.curve(-0.1, 0.33, -0.52, 0.08, -0.52, -0.18);
    u.curve(-0.52, -0.39, -0.37, -0.5, -0.25, -0.5);
    u.curve(-0.12, -0.5, -0.03, -0.42, 0, -0.31);
    u.curve(0.03, -0.42, 0.12, -0.5, 0.25, -0.5);
    u.curve(0.37, -0.5, 0.52, -0.39, 0.52, -0.18);
    u.curve(0.52, 0.08, 0.1, 0.33, 0, 0.47);
    cairo_close_path(u.cr);
}

void diamond(const Unit& u) {
    u.move(0, -0.5);
    u.curve(0.12, -0.31, 0.24, -0.15, 0.38, 0);
    u.curve(0.24, 0.15, 0.12, 0.31, 0, 0.5);
    u.curve(-0.12, 0.31, -0.24, 0.15, -0.38, 0);
    u.curve(-0.24, -0.15, -0.12, -0.31, 0, -0.5);
    cairo_close_path(u.cr);
}

// The leaf and the foot form one closed outline: the curves pinch in to 0.035 either side of the
// centre at y = 0.25, then flare out to 0.2 at the base.
void spade(const Unit& u) {
    u.move(0, -0.5);
    u.curve(-0.08, -0.37, -0.5, -0.13, -0.5, 0.11);
    u.curve(-0.5, 0.29, -0.37, 0.37, -0.25, 0.37);
    u.curve(-0.15, 0.37, -0.07, 0.32, -0.035, 0.25);
    u.curve(-0.045, 0.36, -0.11, 0.45, -0.2, 0.5);
    u.line(0.2, 0.5);
    u.curve(0.11, 0.45, 0.045, 0.36, 0.035, 0.25);
    u.curve(0.07, 0.32, 0.15, 0.37, 0.25, 0.37);
    u.curve(0.37, 0.37, 0.5, 0.29, 0.5, 0.11);
    u.curve(0.5, -0.13, 0.08, -0.37, 0, -0.5);
    cairo_close_path(u.cr);
}

void club(const Unit& u) {
    u.circle(0, -0.25, 0.215);
    u.circle(-0.25, 0.07, 0.215);
    u.circle(0.25, 0.07, 0.215);
    // Covers the gap between the three lobes: (0, 0.02) lies about 0.255 from the side centres and
    // 0.27 from the top one, beyond their radius of 0.215.
    u.circle(0, 0.02, 0.12);
    u.move(-0.04, 0.1);
    u.curve(-0.04, 0.3, -0.11, 0.44, -0.2, 0.5);
    u.line(0.2, 0.5);
    u.curve(0.11, 0.44, 0.04, 0.3, 0.04, 0.1);
    cairo_close_path(u.cr);
}

} // namespace

void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size) {
    Unit u{cr, cx, cy, size};
    switch (suit) {
    case Suit::Hearts:
        heart(u);
        break;
    case Suit::Diamonds:
        diamond(u);
        break;
    case Suit::Spades:
        spade(u);
        break;
    case Suit::Clubs:
        club(u);
        break;
    }
}

// The belly is widest at 0.172 either side of the axis, so a pin of size 150 is about 52 wide. The
// neck is narrowest at y = -0.2, where the half width is 0.056; the stripes are placed around that
// height.
void pinPath(cairo_t* cr, double cx, double cy, double size) {
    Unit u{cr, cx, cy, size};
    u.move(0, -0.5);
    u.curve(0.062, -0.5, 0.108, -0.45, 0.108, -0.38);
    u.curve(0.108, -0.3, 0.056, -0.27, 0.056, -0.2);
    u.curve(0.056, -0.1, 0.172, -0.03, 0.172, 0.15);
    u.curve(0.172, 0.31, 0.125, 0.42, 0.092, 0.5);
    u.line(-0.092, 0.5);
    u.curve(-0.125, 0.42, -0.172, 0.31, -0.172, 0.15);
    u.curve(-0.172, -0.03, -0.056, -0.1, -0.056, -0.2);
    u.curve(-0.056, -0.27, -0.108, -0.3, -0.108, -0.38);
    u.curve(-0.108, -0.45, -0.062, -0.5, 0, -0.5);
    cairo_close_path(cr);
}

void pinStripesPath(cairo_t* cr, double cx, double cy, double size) {
    // The bands reach a full size to either side, far wider than the pin, and get their curved
    // ends from the caller's clip. At size 150 the first starts 39.3 above cy and is 5.1 high.
    cairo_rectangle(cr, cx - size, cy - 0.262 * size, 2 * size, 0.034 * size);
    cairo_rectangle(cr, cx - size, cy - 0.205 * size, 2 * size, 0.034 * size);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    for (int i = 0; i < 2 * points; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        // Subtracting a quarter turn puts the first outer point at the top. Four points give eight
        // vertices 45 degrees apart, alternating between the outer and inner radius.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Style 0 and style 1 have their own shapes; any other value draws the cap.
void crownPath(cairo_t* cr, double cx, double cy, double size, int style) {
    Unit u{cr, cx, cy, size};
    if (style == 0) {
        // King: three tall points with balls on top.
        u.move(-0.5, 0.3);
        u.line(-0.5, -0.2);
        u.line(-0.25, 0.02);
        u.line(0, -0.36);
        u.line(0.25, 0.02);
        u.line(0.5, -0.2);
        u.line(0.5, 0.3);
        cairo_close_path(cr);
        // The balls overlap the tips: this one reaches down to -0.185 while its point ends at
        // -0.2. Both outlines run clockwise, so cairo's default winding rule fills the overlap
        // instead of cutting it out.
        u.circle(-0.5, -0.26, 0.075);
        u.circle(0, -0.42, 0.08);
        u.circle(0.5, -0.26, 0.075);
    } else if (style == 1) {
        // Queen: a rounded tiara of five arches.
        u.move(-0.48, 0.3);
        u.line(-0.48, -0.02);
        for (int i = 0; i < 5; ++i) {
            double x0 = -0.48 + i * 0.192;
            // The control points sit at top, but a cubic curve rises only three quarters of the
            // way to them: the middle arch peaks at -0.02 - 0.75 * 0.34 = -0.275. Five steps of
            // 0.192 span exactly -0.48 to 0.48.
            double top = (i == 2) ? -0.36 : (i == 1 || i == 3) ? -0.24 : -0.14;
            u.curve(x0 + 0.03, top, x0 + 0.162, top, x0 + 0.192, -0.02);
        }
        u.line(0.48, 0.3);
        cairo_close_path(cr);
        u.circle(0, -0.4, 0.06);
    } else {
        // Jack: a cap with a feather.
        u.move(-0.46, 0.3);
        u.curve(-0.46, -0.1, -0.2, -0.26, 0.08, -0.24);
        u.curve(0.32, -0.22, 0.46, -0.05, 0.46, 0.3);
        cairo_close_path(cr);
        u.move(0.1, -0.22);
        u.curve(0.2, -0.5, 0.45, -0.55, 0.56, -0.5);
        u.curve(0.4, -0.42, 0.3, -0.3, 0.2, -0.18);
        cairo_close_path(cr);
    }
}

// At angle 0 the tip points right; positive angles turn it clockwise, so M_PI / 2 points it down.
void chevronPath(cairo_t* cr, double cx, double cy, double size, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    double s = size;
    cairo_move_to(cr, -0.18 * s, -0.42 * s);
    cairo_line_to(cr, 0.3 * s, 0);
    cairo_line_to(cr, -0.18 * s, 0.42 * s);
    cairo_line_to(cr, -0.34 * s, 0.28 * s);
    cairo_line_to(cr, 0.02 * s, 0);
    cairo_line_to(cr, -0.34 * s, -0.28 * s);
    cairo_close_path(cr);
    // Only the transform is undone. Cairo keeps the path outside the saved state, so the rotated
    // outline stays for the caller.
    cairo_restore(cr);
}

void checkPath(cairo_t* cr, double cx, double cy, double size) {
    Unit u{cr, cx, cy, size};
    u.move(-0.44, 0.02);
    u.line(-0.28, -0.14);
    u.line(-0.1, 0.08);
    u.line(0.32, -0.42);
    u.line(0.48, -0.26);
    u.line(-0.1, 0.42);
    cairo_close_path(cr);
}

// Here size is the length of each bar along its diagonal, so the cross as a whole is narrower than
// size. A corner radius of half the thickness rounds the bar ends completely.
void crossPath(cairo_t* cr, double cx, double cy, double size, double thickness) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
        roundedRect(cr, -size / 2, -thickness / 2, size, thickness, thickness / 2);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void drawPin(cairo_t* cr, double cx, double cy, double size, double alpha) {
    cairo_save(cr);
    // The layers are collected in a group and alpha is applied once to the result. Fading each
    // layer separately would let the body show through the stripes and the outline.
    cairo_push_group(cr);
    pinPath(cr, cx, cy, size);
    linearSource(cr, cx - 0.18 * size, 0, cx + 0.18 * size, 0,
                 {{0, {0.78, 0.76, 0.74, 1}},
                  {0.35, {1, 1, 0.99, 1}},
                  {0.55, {0.98, 0.97, 0.95, 1}},
                  {1, {0.62, 0.6, 0.6, 1}}});
    cairo_fill(cr);
    cairo_save(cr);
    // cairo_fill has consumed the path, so the outline is built again, first for the clip and
    // later for the stroke.
    pinPath(cr, cx, cy, size);
    cairo_clip(cr);
    pinStripesPath(cr, cx, cy, size);
    linearSource(
        cr, cx - 0.18 * size, 0, cx + 0.18 * size, 0,
        {{0, {0.55, 0.05, 0.07, 1}}, {0.4, {0.9, 0.15, 0.16, 1}}, {1, {0.45, 0.04, 0.06, 1}}});
    cairo_fill(cr);
    // Drops the clip before the outline is stroked; otherwise the outer half of the line would be
    // cut away.
    cairo_restore(cr);
    pinPath(cr, cx, cy, size);
    // The floor keeps small pins outlined: size 40 would give 0.48 and gets 0.6, while size 150
    // gives 1.8.
    cairo_set_line_width(cr, std::max(0.6, size * 0.012));
    cairo_set_source_rgba(cr, 0.25, 0.22, 0.22, 0.55);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Expects an empty current path, since cairo_arc would join on to whatever is there. Colour parts
// run from 0 to 1; the bright spot adds 0.45 to each and stops at 1, so a red of 0.7 becomes 1
// there and 0.175 at the dark end.
void drawBall(cairo_t* cr, double cx, double cy, double radius, double r, double g, double b) {
    cairo_save(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    radialSource(
        cr, cx - radius * 0.35, cy - radius * 0.4, radius * 0.05, radius * 1.25,
        {{0, {std::min(1.0, r + 0.45), std::min(1.0, g + 0.45), std::min(1.0, b + 0.45), 1}},
         {0.35, {r, g, b, 1}},
         {1, {r * 0.25, g * 0.25, b * 0.25, 1}}});
    cairo_fill(cr);
    // Finger holes, tilted towards the light.
    const double holes[3][2] = {{0.12, -0.42}, {0.36, -0.3}, {0.22, -0.02}};
    for (const auto& h : holes) {
        // Only the third hole passes the test and is larger: 8.4 against 7 for a ball of radius
        // 70.
        double hr = radius * (h[1] > -0.1 ? 0.12 : 0.1);
        cairo_arc(cr, cx + h[0] * radius, cy + h[1] * radius, hr, 0, 2 * M_PI);
        // The gradient centre is shifted down and right, which leaves the lighter rim colour on
        // the upper left edge of the hole.
        radialSource(
            cr, cx + h[0] * radius + hr * 0.3, cy + h[1] * radius + hr * 0.3, 0, hr,
            {{0, {0, 0, 0, 1}}, {0.8, {0.05, 0.05, 0.06, 1}}, {1, {r * 0.5, g * 0.5, b * 0.5, 1}}});
        cairo_fill(cr);
    }
    // Soft specular highlight.
    cairo_arc(cr, cx - radius * 0.38, cy - radius * 0.42, radius * 0.36, 0, 2 * M_PI);
    // Fades to zero alpha exactly at the circle's edge, so no rim shows. The circle reaches about
    // 0.93 of the radius from the centre and stays inside the ball.
    radialSource(cr, cx - radius * 0.38, cy - radius * 0.42, 0, radius * 0.36,
                 {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace bake
