// Icons of buttons, badges and shop items, as paths.
#include "tools/bake/pictures/icons.h"

#include "tools/bake/common/canvas.h"
#include "tools/bake/pictures/shapes.h"

#include <cmath>

namespace bake {

// A curved band from angle a0 to a1 (clockwise) ending in an arrow head.
void arcArrowPath(cairo_t* cr, double cx, double cy, double outer, double inner, double a0,
                  double a1, double head) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, a0, a1);
    cairo_arc_negative(cr, cx, cy, inner, a1, a0);
    cairo_close_path(cr);
    double mid = (outer + inner) / 2;
    double ex = cx + mid * std::cos(a1), ey = cy + mid * std::sin(a1);
    double tx = -std::sin(a1), ty = std::cos(a1);
    double nx = std::cos(a1), ny = std::sin(a1);
    double half = (outer - inner) / 2 + head * 0.55;
    cairo_move_to(cr, ex + nx * half - tx * 1, ey + ny * half - ty * 1);
    cairo_line_to(cr, ex + tx * head * 1.2, ey + ty * head * 1.2);
    cairo_line_to(cr, ex - nx * half - tx * 1, ey - ny * half - ty * 1);
    cairo_close_path(cr);
}

void iconPath(cairo_t* cr, const std::string& icon, double cx, double cy, double s) {
    if (icon == "coin") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.45, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, s * 0.36, 2 * M_PI, 0);
        starPath(cr, cx, cy, s * 0.26, s * 0.11, 5);
        return;
    }
    if (icon == "crown") {
        crownPath(cr, cx, cy + s * 0.05, s * 0.8, 0);
        return;
    }
    if (icon == "cards") {
        for (int i = -1; i <= 1; i += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + i * s * 0.17, cy);
            cairo_rotate(cr, i * 0.38);
            roundedRect(cr, -s * 0.22, -s * 0.32, s * 0.44, s * 0.64, s * 0.06);
            cairo_restore(cr);
        }
        return;
    }
    if (icon == "bolt") {
        cairo_move_to(cr, cx + s * 0.08, cy - s * 0.48);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.06);
        cairo_line_to(cr, cx - s * 0.02, cy + s * 0.06);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.48);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.08);
        cairo_line_to(cr, cx + s * 0.02, cy - s * 0.08);
        cairo_close_path(cr);
        return;
    }
    if (icon == "heart") {
        suitPath(cr, Suit::Hearts, cx, cy, s * 0.8);
        return;
    }
    if (icon == "ball") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx + s * 0.05, cy - s * 0.2, s * 0.07, 2 * M_PI, 0);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx + s * 0.2, cy - s * 0.1, s * 0.07, 2 * M_PI, 0);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx + s * 0.1, cy + s * 0.06, s * 0.08, 2 * M_PI, 0);
        return;
    }
    if (icon == "stars") {
        starPath(cr, cx, cy - s * 0.12, s * 0.3, s * 0.13, 5);
        starPath(cr, cx - s * 0.3, cy + s * 0.2, s * 0.2, s * 0.09, 5);
        starPath(cr, cx + s * 0.3, cy + s * 0.2, s * 0.2, s * 0.09, 5);
        return;
    }
    if (icon == "arrow_left") {
        chevronPath(cr, cx - s * 0.05, cy, s, M_PI);
    } else if (icon == "arrow_right") {
        chevronPath(cr, cx + s * 0.05, cy, s, 0);
    } else if (icon == "arrow_up") {
        chevronPath(cr, cx, cy - s * 0.05, s, -M_PI / 2);
    } else if (icon == "arrow_down") {
        chevronPath(cr, cx, cy + s * 0.05, s, M_PI / 2);
    } else if (icon == "close") {
        crossPath(cr, cx, cy, s * 0.95, s * 0.22);
    } else if (icon == "pause") {
        roundedRect(cr, cx - s * 0.32, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.05);
        roundedRect(cr, cx + s * 0.1, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.05);
    } else if (icon == "play") {
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.42);
        cairo_line_to(cr, cx + s * 0.42, cy);
        cairo_line_to(cr, cx - s * 0.28, cy + s * 0.42);
        cairo_close_path(cr);
    } else if (icon == "restart") {
        arcArrowPath(cr, cx, cy, s * 0.4, s * 0.23, -0.1 * M_PI, 1.45 * M_PI, s * 0.2);
    } else if (icon == "home") {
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
    } else if (icon == "plus") {
        roundedRect(cr, cx - s * 0.4, cy - s * 0.11, s * 0.8, s * 0.22, s * 0.06);
        roundedRect(cr, cx - s * 0.11, cy - s * 0.4, s * 0.22, s * 0.8, s * 0.06);
    } else if (icon == "minus") {
        roundedRect(cr, cx - s * 0.4, cy - s * 0.11, s * 0.8, s * 0.22, s * 0.06);
    } else if (icon == "check") {
        checkPath(cr, cx, cy, s * 0.9);
    } else if (icon == "pin") {
        pinPath(cr, cx, cy, s * 1.05);
    } else if (icon == "star") {
        starPath(cr, cx, cy, s * 0.5, s * 0.22, 5);
    } else if (icon == "joker") {
        // A jester's hat: a dome on a band and three floppy horns ending in bells.
        // Both horns and the dome must wind the same way, or their overlaps would cut holes;
        // the mirrored horn is therefore traced backwards.
        auto horn = [&](double k) {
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
        cairo_move_to(cr, cx - 0.16 * s, cy - 0.02 * s);
        cairo_curve_to(cr, cx - 0.2 * s, cy - 0.36 * s, cx + 0.0 * s, cy - 0.52 * s, cx + 0.16 * s,
                       cy - 0.56 * s);
        cairo_curve_to(cr, cx + 0.06 * s, cy - 0.4 * s, cx + 0.1 * s, cy - 0.2 * s, cx + 0.18 * s,
                       cy - 0.02 * s);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + 0.08 * s, 0.34 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        const double bells[3][2] = {{-0.6, 0.12}, {0.2, -0.58}, {0.6, 0.12}};
        for (const auto& b : bells) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + b[0] * s, cy + b[1] * s, s * 0.085, 0, 2 * M_PI);
        }
        roundedRect(cr, cx - s * 0.4, cy + s * 0.08, s * 0.8, s * 0.17, s * 0.06);
    } else if (icon == "reshuffle") {
        // Two arrows chasing each other round.
        for (int k = 0; k < 2; ++k) {
            arcArrowPath(cr, cx, cy, s * 0.4, s * 0.24, k * M_PI + 0.3, k * M_PI + M_PI - 0.45,
                         s * 0.2);
        }
    } else if (icon == "slot") {
        // A card outline with a plus: one more slot.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(cr, cx - s * 0.3, cy - s * 0.42, s * 0.6, s * 0.84, s * 0.1);
        roundedRect(cr, cx - s * 0.2, cy - s * 0.32, s * 0.4, s * 0.64, s * 0.05);
        roundedRect(cr, cx - s * 0.15, cy - s * 0.04, s * 0.3, s * 0.08, s * 0.02);
        roundedRect(cr, cx - s * 0.04, cy - s * 0.15, s * 0.08, s * 0.3, s * 0.02);
    } else if (icon == "help") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - s * 0.16, s * 0.24, M_PI, 2.25 * M_PI);
        cairo_line_to(cr, cx + s * 0.08, cy + s * 0.14);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.14);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.02);
        cairo_arc_negative(cr, cx, cy - s * 0.16, s * 0.1, 0.25 * M_PI, M_PI);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + s * 0.32, s * 0.1, 0, 2 * M_PI);
    } else if (icon == "music") {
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
    } else if (icon == "sound") {
        cairo_move_to(cr, cx - s * 0.42, cy - s * 0.14);
        cairo_line_to(cr, cx - s * 0.2, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.06, cy - s * 0.4);
        cairo_line_to(cr, cx + s * 0.06, cy + s * 0.4);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.14);
        cairo_line_to(cr, cx - s * 0.42, cy + s * 0.14);
        cairo_close_path(cr);
        for (double r : {0.24, 0.4}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * 0.02, cy, s * r, -0.8, 0.8);
            cairo_arc_negative(cr, cx + s * 0.02, cy, s * (r - 0.07), 0.8, -0.8);
            cairo_close_path(cr);
        }
    }
}

} // namespace bake
