// Icons of buttons, badges and shop items, as paths.
#include "tools/bake/pictures/icons.h"

#include "tools/bake/common/canvas.h"
#include "tools/bake/pictures/shapes.h"

#include <cmath>
#include <map>

namespace bake {

// A curved band from angle a0 to a1 (clockwise) ending in an arrow head.
void arcArrowPath(cairo_t* cr, double cx, double cy, double outer, double inner, double a0,
                  double a1, double head) {
    // Without a new sub-path, cairo_arc would join the current point to the start of the arc with
    // a stray line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, a0, a1);
    // The inner edge is traced back from a1 to a0, so the band is one closed outline running
    // clockwise along its outer edge.
    cairo_arc_negative(cr, cx, cy, inner, a1, a0);
    cairo_close_path(cr);
    double mid = (outer + inner) / 2;
    double ex = cx + mid * std::cos(a1), ey = cy + mid * std::sin(a1);
    // (tx, ty) points along the direction of travel at a1 and (nx, ny) points outwards from the
    // centre; y grows downwards, so increasing angles turn clockwise.
    double tx = -std::sin(a1), ty = std::cos(a1);
    double nx = std::cos(a1), ny = std::sin(a1);
    // Half the width of the head's base. For outer 40, inner 23 and head 20 this is 8.5 + 11 =
    // 19.5, so a 17 wide band gets a 39 wide head.
    double half = (outer - inner) / 2 + head * 0.55;
    // The base starts one unit behind the band's end, whatever the scale, so no seam shows between
    // the two. Going outer corner, tip, inner corner keeps the head clockwise like the band, which
    // keeps their overlap solid under the nonzero winding rule.
    cairo_move_to(cr, ex + nx * half - tx * 1, ey + ny * half - ty * 1);
    cairo_line_to(cr, ex + tx * head * 1.2, ey + ty * head * 1.2);
    cairo_line_to(cr, ex - nx * half - tx * 1, ey - ny * half - ty * 1);
    cairo_close_path(cr);
}

namespace {

// The rim is a disc with a hole traced the opposite way, so the windings cancel to zero between
// them. The star then lies inside that hole and is filled whichever way it winds.
void coin(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, s * 0.45, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.36, 2 * M_PI, 0);
    starPath(cr, cx, cy, s * 0.26, s * 0.11, 5);
}

void crown(cairo_t* cr, double cx, double cy, double s) {
    crownPath(cr, cx, cy + s * 0.05, s * 0.8, 0);
}

// Two cards fanned out by 0.38 radians to either side. They overlap in the middle and wind alike,
// so they fill as one silhouette.
void cards(cairo_t* cr, double cx, double cy, double s) {
    for (int i = -1; i <= 1; i += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + i * s * 0.17, cy);
        cairo_rotate(cr, i * 0.38);
        roundedRect(cr, -s * 0.22, -s * 0.32, s * 0.44, s * 0.64, s * 0.06);
        // Cairo transforms points as they are added to the path, so undoing the rotation here
        // leaves the card just traced where it is.
        cairo_restore(cr);
    }
}

void bolt(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx + s * 0.08, cy - s * 0.48);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.48);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.08);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.08);
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    suitPath(cr, Suit::Hearts, cx, cy, s * 0.8);
}

// The three holes run against the disc to cut through it. They must stay inside the disc and clear
// of each other: the farthest reaches about 0.29 s from the centre, against a radius of 0.42 s.
void ball(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + s * 0.05, cy - s * 0.2, s * 0.07, 2 * M_PI, 0);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + s * 0.2, cy - s * 0.1, s * 0.07, 2 * M_PI, 0);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + s * 0.1, cy + s * 0.06, s * 0.08, 2 * M_PI, 0);
}

void stars(cairo_t* cr, double cx, double cy, double s) {
    starPath(cr, cx, cy - s * 0.12, s * 0.3, s * 0.13, 5);
    starPath(cr, cx - s * 0.3, cy + s * 0.2, s * 0.2, s * 0.09, 5);
    starPath(cr, cx + s * 0.3, cy + s * 0.2, s * 0.2, s * 0.09, 5);
}

// The four arrows share one chevron, turned by its last argument, and are each shifted 0.05 s the
// way they point. With y growing downwards, -M_PI / 2 is up.
void arrowLeft(cairo_t* cr, double cx, double cy, double s) {
    chevronPath(cr, cx - s * 0.05, cy, s, M_PI);
}

void arrowRight(cairo_t* cr, double cx, double cy, double s) {
    chevronPath(cr, cx + s * 0.05, cy, s, 0);
}

void arrowUp(cairo_t* cr, double cx, double cy, double s) {
    chevronPath(cr, cx, cy - s * 0.05, s, -M_PI / 2);
}

void arrowDown(cairo_t* cr, double cx, double cy, double s) {
    chevronPath(cr, cx, cy + s * 0.05, s, M_PI / 2);
}

void close(cairo_t* cr, double cx, double cy, double s) {
    crossPath(cr, cx, cy, s * 0.95, s * 0.22);
}

// The bars span -0.32 s to -0.1 s and 0.1 s to 0.32 s, so they are symmetric about cx.
void pause(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.32, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.05);
    roundedRect(cr, cx + s * 0.1, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.05);
}

// The tip reaches farther from cx than the back edge does, which puts the triangle's centre of
// mass near cx: (-0.28 - 0.28 + 0.42) / 3 is about -0.05 s.
void play(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.42, cy);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.42);
    cairo_close_path(cr);
}

// The band sweeps 1.55 pi and ends just before the top. The remaining 0.45 pi is the gap that the
// head points into, so a longer sweep or a larger head would close the ring.
void restart(cairo_t* cr, double cx, double cy, double s) {
    arcArrowPath(cr, cx, cy, s * 0.4, s * 0.23, -0.1 * M_PI, 1.45 * M_PI, s * 0.2);
}

// One outline with the door as a notch in its bottom edge, so the door stays open under either
// fill rule.
void home(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - s * 0.44);
    cairo_line_to(cr, cx + s * 0.46, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.4);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.4);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.32, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.32, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.46, cy - s * 0.02);
    cairo_close_path(cr);
}

// The bars cross in the centre, so this shape needs the nonzero winding rule to stay solid there.
void plus(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.4, cy - s * 0.11, s * 0.8, s * 0.22, s * 0.06);
    roundedRect(cr, cx - s * 0.11, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.06);
}

void minus(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.4, cy - s * 0.11, s * 0.8, s * 0.22, s * 0.06);
}

void check(cairo_t* cr, double cx, double cy, double s) {
    checkPath(cr, cx, cy, s * 0.9);
}

void pin(cairo_t* cr, double cx, double cy, double s) {
    pinPath(cr, cx, cy, s * 1.05);
}

void star(cairo_t* cr, double cx, double cy, double s) {
    starPath(cr, cx, cy, s * 0.5, s * 0.22, 5);
}

void joker(cairo_t* cr, double cx, double cy, double s) {
    // A jester's hat: a dome on a band and three floppy horns ending in bells.
    // Both horns and the dome must wind the same way, or their overlaps would cut holes;
    // the mirrored horn is therefore traced backwards.
    auto horn = [&](double k) {
        // A start point followed by two cubic segments of three points each, in units of s; k = -1
        // or 1 picks the side.
        double pts[7][2] = {{0.3, 0.02},   {0.38, -0.42}, {0.72, -0.4}, {0.6, 0.06},
                            {0.56, -0.16}, {0.36, -0.2},  {0.1, -0.06}};
        auto at = [&](int i, double& x, double& y) {
            x = cx + k * pts[i][0] * s;
            y = cy + pts[i][1] * s;
        };
        double x0, y0, x1, y1, x2, y2;
        int order[7] = {0, 1, 2, 3, 4, 5, 6};
        if (k > 0) {
            for (int i = 0; i < 7; ++i) {
                // Reversing the list keeps points 0, 3 and 6 as curve ends and swaps each pair of
                // control points, so the same curve is drawn backwards: start at 6, controls 5 and
                // 4, end at 3, and so on.
                order[i] = 6 - i;
            }
        }
        at(order[0], x0, y0);
        cairo_move_to(cr, x0, y0);
        for (int seg = 0; seg < 2; ++seg) {
            at(order[1 + seg * 3], x0, y0);
            at(order[2 + seg * 3], x1, y1);
            at(order[3 + seg * 3], x2, y2);
            cairo_curve_to(cr, x0, y0, x1, y1, x2, y2);
        }
        cairo_close_path(cr);
    };
    horn(-1);
    horn(1);
    // The middle horn, which leans to the right.
    cairo_move_to(cr, cx - 0.16 * s, cy - 0.02 * s);
    cairo_curve_to(cr, cx - 0.2 * s, cy - 0.36 * s, cx + 0.0 * s, cy - 0.52 * s, cx + 0.16 * s,
                   cy - 0.56 * s);
    cairo_curve_to(cr, cx + 0.06 * s, cy - 0.4 * s, cx + 0.1 * s, cy - 0.2 * s, cx + 0.18 * s,
                   cy - 0.02 * s);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // From pi to 2 pi the arc passes over the top; closing it gives a flat base at cy + 0.08 s,
    // exactly where the band begins.
    cairo_arc(cr, cx, cy + 0.08 * s, 0.34 * s, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    const double bells[3][2] = {{-0.6, 0.12}, {0.2, -0.58}, {0.6, 0.12}};
    for (const auto& b : bells) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + b[0] * s, cy + b[1] * s, s * 0.085, 0, 2 * M_PI);
    }
    roundedRect(cr, cx - s * 0.4, cy + s * 0.08, s * 0.8, s * 0.17, s * 0.06);
}

void reshuffle(cairo_t* cr, double cx, double cy, double s) {
    // Two arrows chasing each other round.
    for (int k = 0; k < 2; ++k) {
        // Each arrow covers pi - 0.75 radians, leaving 0.75 for its head. The head reaches 0.24 s
        // along the tangent at radius 0.32 s, about 0.64 radians, so it stops just short of the
        // other arrow's tail.
        arcArrowPath(cr, cx, cy, s * 0.4, s * 0.24, k * M_PI + 0.3, k * M_PI + M_PI - 0.45,
                     s * 0.2);
    }
}

void slot(cairo_t* cr, double cx, double cy, double s) {
    // A card outline with a plus: one more slot.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Under the even-odd rule the area inside both rectangles counts twice and stays empty,
    // leaving a frame 0.1 s thick. The rule belongs to the cairo state and not to the path, so it
    // must still be in force when the path is filled.
    roundedRect(cr, cx - s * 0.3, cy - s * 0.42, s * 0.6, s * 0.84, s * 0.1);
    roundedRect(cr, cx - s * 0.2, cy - s * 0.32, s * 0.4, s * 0.64, s * 0.05);
    roundedRect(cr, cx - s * 0.15, cy - s * 0.04, s * 0.3, s * 0.08, s * 0.02);
    roundedRect(cr, cx - s * 0.04, cy - s * 0.15, s * 0.08, s * 0.3, s * 0.02);
}

void help(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.16, s * 0.24, M_PI, 2.25 * M_PI);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.02);
    // Since pi is greater than 0.25 pi, cairo_arc_negative lowers the end angle to -pi and runs
    // back over the top, following the outer arc to give an even hook.
    cairo_arc_negative(cr, cx, cy - s * 0.16, s * 0.1, 0.25 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy + s * 0.32, s * 0.1, 0, 2 * M_PI);
}

// Heads, stems and beam overlap and are all traced clockwise, so they merge into one solid shape
// under the nonzero winding rule.
void music(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - s * 0.18, cy + s * 0.28, s * 0.14, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + s * 0.26, cy + s * 0.18, s * 0.14, 0, 2 * M_PI);
    cairo_rectangle(cr, cx - s * 0.06, cy - s * 0.38, s * 0.08, s * 0.66);
    cairo_rectangle(cr, cx + s * 0.38, cy - s * 0.48, s * 0.08, s * 0.66);
    cairo_move_to(cr, cx - s * 0.06, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.46, cy - s * 0.48);
    cairo_line_to(cr, cx + s * 0.46, cy - s * 0.32);
    cairo_line_to(cr, cx - s * 0.06, cy - s * 0.22);
    cairo_close_path(cr);
}

void sound(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.14);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.42, cy + s * 0.14);
    cairo_close_path(cr);
    // Each wave is a band 0.07 s thick, closed by an inner arc traced back. The inner wave begins
    // at radius 0.17 s, which keeps it clear of the speaker's front edge.
    for (double r : {0.24, 0.4}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.02, cy, s * r, -0.8, 0.8);
        cairo_arc_negative(cr, cx + s * 0.02, cy, s * (r - 0.07), 0.8, -0.8);
        cairo_close_path(cr);
    }
}

} // namespace

// Adds the named shape to the current path of cr; painting is left to the caller. An unknown name
// adds nothing and reports nothing. s is a nominal size and not a strict bound: the joker's bells
// reach 0.685 s to either side of cx. A new icon needs a function of this signature and an entry
// in the table.
void iconPath(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    using Icon = void (*)(cairo_t*, double, double, double);
    static const std::map<std::string, Icon> icons = {
        {"coin", coin},
        {"crown", crown},
        {"cards", cards},
        {"bolt", bolt},
        {"heart", heart},
        {"ball", ball},
        {"stars", stars},
        {"arrow_left", arrowLeft},
        {"arrow_right", arrowRight},
        {"arrow_up", arrowUp},
        {"arrow_down", arrowDown},
        {"close", close},
        {"pause", pause},
        {"play", play},
        {"restart", restart},
        {"home", home},
        {"plus", plus},
        {"minus", minus},
        {"check", check},
        {"pin", pin},
        {"star", star},
        {"joker", joker},
        {"reshuffle", reshuffle},
        {"slot", slot},
        {"help", help},
        {"music", music},
        {"sound", sound},
    };
    auto it = icons.find(icon);
    if (it != icons.end()) {
        it->second(cr, cx, cy, s);
    }
}

} // namespace bake
