/*
 * Draws playing cards as vector art with cairo: faces, backs, the joker, a glow and badges, all
 * positioned from a CardGeometry and coloured from a CardStyle or BackDesign. Each public function
 * paints straight onto the caller's context and keeps nothing between calls, so a picture is built
 * up by calling them in painting order. A face starts with drawFaceBackground, and drawValue or
 * drawJoker goes on top; a back starts with drawBack, which picks one pattern by name, and
 * drawSpecialBackOverlay covers its centre. The helpers mostly follow one rhythm: build a path,
 * set a source, then fill or stroke, which empties the path for the next shape.
 */
#include "tools/bake/pictures/card_art.h"

#include "tools/bake/common/noise.h"
#include "tools/bake/common/typefaces.h"

#include <cmath>

namespace bake {

// Moves all four sides out by grow and changes the corner radius by the same amount, so the
// outlines stay parallel. A negative value goes inwards: -1.5 takes 1.5 off each side, 3 off the
// width, and 1.5 off the radius.
void CardGeometry::bodyPath(cairo_t* cr, double grow) const {
    roundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, radius + grow);
}

namespace {

// Indexed by rank from 0, so 0 is the ace, 9 is the ten and 10 to 12 are the court cards. The
// tests for rank >= 10 and the expression 12 - rank below depend on this order.
const char* const kRanks[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Fills the current path with a suit colour: a slight vertical sheen and a crisp edge.
void inkFill(cairo_t* cr, Rgba c, double top, double bottom) {
    // The top and bottom values only place the gradient and do not limit what is filled, so
    // callers pass the rough extent of their shape.
    linearSource(cr, 0, top, 0, bottom, {{0, shade(c, 0.16)}, {0.55, c}, {1, shade(c, -0.18)}});
    // The path has to survive the fill because the edge is stroked along it; the stroke then
    // clears it, so the caller starts its next shape with an empty path.
    cairo_fill_preserve(cr);
    setSource(cr, withAlpha(shade(c, -0.45), 0.6));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

void pip(cairo_t* cr, Suit suit, double cx, double cy, double size, Rgba c) {
    suitPath(cr, suit, cx, cy, size);
    inkFill(cr, c, cy - size / 2, cy + size / 2);
}

// The rank text with its ink box centred on (cx, cy), at most maxWidth wide.
void rankText(cairo_t* cr, cairo_font_face_t* font, const char* rank, double cx, double cy,
              double size, double maxWidth, Rgba c) {
    cairo_save(cr);
    useFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, rank, &e);
    // Only text that is too wide is narrowed, and only horizontally, so the height stays the same
    // across ranks. With a limit of 28, ink 40 wide gets a factor of 0.7, while ink 20 wide keeps
    // 1.
    double squeeze = e.width > maxWidth ? maxWidth / e.width : 1.0;
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squeeze, 1);
    centredTextPath(cr, rank, 0, 0);
    // Cairo does not keep the path in the saved state, so the squeezed outline survives this
    // restore while the font and scale are dropped. Restoring before the ink goes on keeps the
    // edge line evenly thick and lets the gradient use card coordinates.
    cairo_restore(cr);
    inkFill(cr, c, cy - size / 2, cy + size / 2);
}

// Draws fn twice: as it stands and turned half round about the card's centre.
template <typename Fn> void bothCorners(cairo_t* cr, const CardGeometry& g, Fn fn) {
    // The callback uses top-left coordinates both times. In the second pass a mark 17 from the
    // left and 19 from the top lands 17 from the right and 19 from the bottom, upside down, with
    // its gradient turned along with it. It must therefore set its own sources and finish its own
    // paths.
    fn();
    cairo_save(cr);
    cairo_translate(cr, g.x + g.w / 2, g.y + g.h / 2);
    cairo_rotate(cr, M_PI);
    cairo_translate(cr, -(g.x + g.w / 2), -(g.y + g.h / 2));
    fn();
    cairo_restore(cr);
}

// Builds the centre of a jack, queen or king from the middle outwards: a tinted panel, a gold
// inner line, a crown in the upper half and a pip in the lower. Nearly all sizes scale with w and
// h, but the 2.5 inset and the corner radii are fixed, so a much smaller panel would need those
// changed too.
void courtPanel(cairo_t* cr, const CardStyle& style, int rank, Suit suit, double cx, double cy,
                double w, double h) {
    Rgba c = style.suitColors[static_cast<int>(suit)];
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, 5);
    linearSource(cr, 0, cy - h / 2, 0, cy + h / 2,
                 {{0, mix(c, {1, 1, 1, 1}, 0.9)}, {1, mix(c, {1, 0.97, 0.9, 1}, 0.8)}});
    cairo_fill_preserve(cr);
    setSource(cr, withAlpha(c, 0.75));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    roundedRect(cr, cx - w / 2 + 2.5, cy - h / 2 + 2.5, w - 5, h - 5, 3.5);
    setSource(cr, withAlpha(style.gold, 0.9));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Crown in gold over the suit.
    double crown = w * 0.62;
    // 12 - rank hands crownPath 2 for the jack, 1 for the queen and 0 for the king. At the panel
    // width of 40 used by drawValue, crown is 24.8 and the size passed here is about 15.4.
    crownPath(cr, cx, cy - h * 0.2, crown * 0.62, 12 - rank);
    linearSource(cr, 0, cy - h * 0.2 - crown * 0.35, 0, cy - h * 0.2 + crown * 0.25,
                 {{0, {1, 0.9, 0.5, 1}}, {0.5, style.gold}, {1, shade(style.gold, -0.35)}});
    cairo_fill_preserve(cr);
    setSource(cr, shade(style.gold, -0.55));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // Jewels on the band.
    for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, cx + i * crown * 0.18, cy - h * 0.2 + crown * 0.12, crown * 0.045, 0,
                  2 * M_PI);
        setSource(cr, c);
        cairo_fill(cr);
    }
    pip(cr, suit, cx, cy + h * 0.2, h * 0.36, c);
}

} // namespace

// Paints the blank face that the value or joker is drawn on, so it has to come first. A special
// card replaces the style's paper colours with fixed cream and gold tones and gains a pin pattern,
// a double frame and two emblems.
void drawFaceBackground(cairo_t* cr, const CardGeometry& g, const CardStyle& style, bool special) {
    // The outline takes its context as a parameter instead of capturing cr, so softShadow can
    // trace it on whichever context it passes in.
    auto body = [&](cairo_t* c) { g.bodyPath(c); };
    softShadow(cr, body, 0, 1, 2, {0, 0, 0, 0.4});
    Rgba top = special ? Rgba{1, 0.97, 0.88, 1} : style.paperTop;
    Rgba bottom = special ? Rgba{0.98, 0.88, 0.66, 1} : style.paperBottom;
    g.bodyPath(cr);
    linearSource(cr, 0, g.y, 0, g.y + g.h, {{0, top}, {1, bottom}});
    cairo_fill(cr);
    if (special) {
        // A faint pattern of pins behind everything, then a double gold frame.
        cairo_save(cr);
        g.bodyPath(cr);
        // The pin grid runs up to and over the card's edge, and this clip trims it to the rounded
        // body. The restore after the fill removes the clip again, so the frame and edge lines are
        // not cut.
        cairo_clip(cr);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Odd rows move right by 7.5, half the column step of 15, which staggers the pins.
                // They are gathered into one path and filled once after the loops, which needs
                // pinPath to add to the current path.
                double px = g.x + 6 + col * 15 + (row % 2) * 7.5;
                double py = g.y + 8 + row * 15.5;
                pinPath(cr, px, py, 11);
            }
        }
        setSource(cr, withAlpha(style.gold, 0.14));
        cairo_fill(cr);
        cairo_restore(cr);
        roundedRect(cr, g.x + 2.5, g.y + 2.5, g.w - 5, g.h - 5, g.radius - 1.5);
        setSource(cr, style.gold);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        roundedRect(cr, g.x + 5, g.y + 5, g.w - 10, g.h - 10, g.radius - 3);
        setSource(cr, withAlpha(style.gold, 0.6));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        // Pin emblems in the two free corners.
        auto emblem = [&](double cx, double cy) {
            cairo_arc(cr, cx, cy, 8.5, 0, 2 * M_PI);
            radialSource(cr, cx - 2, cy - 3, 0.5, 9,
                         {{0, {0.85, 0.25, 0.22, 1}}, {1, {0.5, 0.07, 0.08, 1}}});
            cairo_fill_preserve(cr);
            setSource(cr, style.gold);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            drawPin(cr, cx, cy, 13);
        };
        // The top-right and bottom-left corners are used because drawValue puts the rank and suit
        // in the other two. These are two plain calls rather than bothCorners, so both pins stand
        // upright.
        emblem(g.x + g.w - 13, g.y + 13);
        emblem(g.x + 13, g.y + g.h - 13);
    }
    // Edge: a thin darker line and a bright line just inside it.
    g.bodyPath(cr, -0.5);
    setSource(cr, withAlpha(style.edge, 0.9));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    g.bodyPath(cr, -1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// Adds rank and suit to a face that is already painted. The rank must be 0 to 12 and the suit must
// have an entry in suitColors, as both are used as indexes without a check.
void drawValue(cairo_t* cr, const CardGeometry& g, const CardStyle& style, int rank, Suit suit) {
    Rgba c = style.suitColors[static_cast<int>(suit)];
    const char* r = kRanks[rank];
    double cx = g.x + g.w / 2, cy = g.y + g.h / 2;
    // Only the exact text "large" selects the big corner layout, which leaves the centre empty.
    // Any other value falls through to small corners with a centre picture.
    if (style.layout == "large") {
        bothCorners(cr, g, [&] {
            rankText(cr, style.rankFont, r, g.x + 17, g.y + 19, 34, 28, c);
            pip(cr, suit, g.x + 17, g.y + 45, 19, c);
        });
        if (rank >= 10) {
            // A small crown beside the letter tells court cards apart at a glance; it keeps
            // between the letter and the corner where a pin's emblem sits.
            bothCorners(cr, g, [&] {
                crownPath(cr, g.x + 40, g.y + 14, 14, 12 - rank);
                linearSource(cr, 0, g.y + 8, 0, g.y + 20,
                             {{0, {1, 0.9, 0.5, 1}}, {1, shade(style.gold, -0.3)}});
                cairo_fill(cr);
            });
        }
        return;
    }
    bothCorners(cr, g, [&] {
        rankText(cr, style.rankFont, r, g.x + 10.5, g.y + 12.5, 19, 16, c);
        pip(cr, suit, g.x + 10.5, g.y + 28, 11, c);
    });
    // The centre is drawn once and upright, not through bothCorners. Rank 12 gets the panel with a
    // crown, rank 0 the ringed ace, and ranks 1 to 9 a single pip of size 34 whatever their
    // number.
    if (rank >= 10) {
        courtPanel(cr, style, rank, suit, cx, cy, 40, 58);
    } else if (rank == 0) {
        // The ace: one grand pip in a thin ring.
        cairo_arc(cr, cx, cy, 24, 0, 2 * M_PI);
        setSource(cr, withAlpha(c, 0.18));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        pip(cr, suit, cx, cy, 40, c);
    } else {
        pip(cr, suit, cx, cy, 34, c);
    }
}

namespace {

// Like the other patterns, this one draws past the area it is given and relies on the clip set in
// drawBack. The diagonals shift sideways by the full height, so k starts at -g.h to cover the left
// side too.
void patternLattice(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    cairo_set_line_width(cr, 1.4);
    setSource(cr, withAlpha(d.accent, 0.55));
    for (double k = -g.h; k < g.w + g.h; k += 8) {
        cairo_move_to(cr, g.x + k, g.y);
        cairo_line_to(cr, g.x + k + g.h, g.y + g.h);
        cairo_move_to(cr, g.x + k, g.y + g.h);
        cairo_line_to(cr, g.x + k + g.h, g.y);
    }
    cairo_stroke(cr);
    for (double yy = g.y; yy < g.y + g.h + 8; yy += 8) {
        // Rows are 8 apart, so the remainder by 16 alternates between 0 and 8, and every second
        // row of diamonds starts 4 further right.
        for (double xx = g.x + (std::fmod(yy - g.y, 16.0) < 1 ? 0 : 4); xx < g.x + g.w + 8;
             xx += 8) {
            cairo_move_to(cr, xx, yy - 2);
            cairo_line_to(cr, xx + 2, yy);
            cairo_line_to(cr, xx, yy + 2);
            cairo_line_to(cr, xx - 2, yy);
            cairo_close_path(cr);
        }
    }
    setSource(cr, withAlpha(d.frame, 0.8));
    cairo_fill(cr);
}

void patternStripes(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    setSource(cr, withAlpha(d.accent, 0.6));
    // Each stripe is a parallelogram 4 wide that leans right as it rises. With a step of 10 the
    // gaps are 6 wide, so the stripes never overlap and one fill covers them all evenly.
    for (double k = -g.h; k < g.w + g.h; k += 10) {
        cairo_move_to(cr, g.x + k, g.y + g.h);
        cairo_line_to(cr, g.x + k + 4, g.y + g.h);
        cairo_line_to(cr, g.x + k + 4 + g.h, g.y);
        cairo_line_to(cr, g.x + k + g.h, g.y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void patternDots(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    setSource(cr, withAlpha(d.accent, 0.7));
    int row = 0;
    for (double yy = g.y + 3; yy < g.y + g.h + 6; yy += 7, ++row) {
        for (double xx = g.x + (row % 2 ? 3.5 : 0); xx < g.x + g.w + 6; xx += 7) {
            // Without a new sub-path, cairo would join the end of the previous dot to the start of
            // this arc with a straight line, and the fill would pick up slivers between dots.
            cairo_new_sub_path(cr);
            cairo_arc(cr, xx, yy, 1.9, 0, 2 * M_PI);
        }
    }
    cairo_fill(cr);
}

void patternStars(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    // Seeding from the design ties the variation to d.seed. Each star takes one draw, row by row,
    // so changing the spacing or the loop bounds gives different values to the stars that follow.
    Rng rng(d.seed);
    int row = 0;
    for (double yy = g.y + 5; yy < g.y + g.h + 8; yy += 11, ++row) {
        for (double xx = g.x + (row % 2 ? 5.5 : 0); xx < g.x + g.w + 8; xx += 11) {
            starPath(cr, xx, yy, 3.6, 1.5, 5, rng.range(-0.3, 0.3));
        }
    }
    setSource(cr, withAlpha(d.accent, 0.85));
    cairo_fill(cr);
}

void patternWaves(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    cairo_set_line_width(cr, 1.6);
    setSource(cr, withAlpha(d.accent, 0.7));
    for (double yy = g.y - 4; yy < g.y + g.h + 6; yy += 6) {
        cairo_move_to(cr, g.x - 2, yy);
        for (double xx = g.x - 2; xx <= g.x + g.w + 2; xx += 1) {
            // The curve is approximated by straight steps of 1 unit. At 0.35 radians per unit a
            // full wave is about 18 long and swings 2.2 each way. Starting 2 units left of the
            // area puts the short upright stub from the move to the first sine point outside the
            // clip.
            cairo_line_to(cr, xx, yy + 2.2 * std::sin((xx - g.x) * 0.35));
        }
    }
    cairo_stroke(cr);
}

void patternChevron(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    setSource(cr, withAlpha(d.accent, 0.65));
    for (double yy = g.y - 8; yy < g.y + g.h + 8; yy += 10) {
        // Each band is one closed outline: a zigzag to the right with peaks 4 above yy, then a
        // second zigzag back to the left along the lower edge. The return has to run backwards for
        // the shape to close as a band.
        cairo_move_to(cr, g.x - 2, yy);
        for (double xx = g.x - 2; xx <= g.x + g.w + 8; xx += 8) {
            cairo_line_to(cr, xx + 4, yy - 4);
            cairo_line_to(cr, xx + 8, yy);
        }
        cairo_line_to(cr, g.x + g.w + 8, yy + 4);
        for (double xx = g.x + g.w + 6; xx >= g.x - 2; xx -= 8) {
            cairo_line_to(cr, xx - 4, yy);
            cairo_line_to(cr, xx - 8, yy + 4);
        }
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void patternChecks(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    // One counter drives both directions, so it runs to g.w + g.h to cover the longer side, and
    // the surplus bands fall outside the clip. Each step fills on its own, so bands from different
    // steps build up where they cross: with an opaque accent, 0.35 over 0.35 covers about 0.58.
    for (double k = 0; k < g.w + g.h; k += 12) {
        setSource(cr, withAlpha(d.accent, 0.35));
        cairo_rectangle(cr, g.x + k, g.y, 5, g.h);
        cairo_rectangle(cr, g.x, g.y + k, g.w, 5);
        cairo_fill(cr);
        setSource(cr, withAlpha(d.frame, 0.45));
        cairo_rectangle(cr, g.x + k + 7.5, g.y, 1, g.h);
        cairo_rectangle(cr, g.x, g.y + k + 7.5, g.w, 1);
        cairo_fill(cr);
    }
}

void patternArgyle(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    double dw = 12, dh = 18;
    int row = 0;
    // Rows advance by half a diamond, 9, and odd rows shift by half a width, 6, so the diamonds of
    // one row fit exactly between those of the next. Even rows use the darkened base and odd rows
    // the accent, which is why each diamond is filled separately.
    for (double yy = g.y; yy < g.y + g.h + dh; yy += dh / 2, ++row) {
        for (double xx = g.x + (row % 2 ? dw / 2 : 0); xx < g.x + g.w + dw; xx += dw) {
            cairo_move_to(cr, xx, yy - dh / 2);
            cairo_line_to(cr, xx + dw / 2, yy);
            cairo_line_to(cr, xx, yy + dh / 2);
            cairo_line_to(cr, xx - dw / 2, yy);
            cairo_close_path(cr);
            setSource(cr, withAlpha(row % 2 ? d.accent : shade(d.base, -0.25), 0.6));
            cairo_fill(cr);
        }
    }
    cairo_set_line_width(cr, 0.7);
    setSource(cr, withAlpha(d.frame, 0.7));
    for (double k = -g.h; k < g.w + g.h; k += dw) {
        cairo_move_to(cr, g.x + k, g.y);
        // The sideways run is the height times 12/18, the same slope as the diamond sides, which
        // go 6 across for 9 down. Changing dw or dh keeps the lines parallel to the sides.
        cairo_line_to(cr, g.x + k + g.h * dw / dh, g.y + g.h);
        cairo_move_to(cr, g.x + k, g.y + g.h);
        cairo_line_to(cr, g.x + k + g.h * dw / dh, g.y);
    }
    cairo_stroke(cr);
}

void patternSunburst(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    double cx = g.x + g.w / 2, cy = g.y + g.h / 2;
    setSource(cr, withAlpha(d.accent, 0.5));
    int rays = 28;
    for (int i = 0; i < rays; ++i) {
        // Each ray takes half of its 1/28 share of the circle, about 6.4 degrees, and leaves the
        // other half as a gap. The fixed length of 90 fills the corners only while the
        // half-diagonal of the area is shorter than that.
        double a0 = 2 * M_PI * i / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 90 * std::cos(a0), cy + 90 * std::sin(a0));
        cairo_line_to(cr, cx + 90 * std::cos(a1), cy + 90 * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void patternScales(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    double r = 6;
    int row = 0;
    cairo_set_line_width(cr, 1.1);
    for (double yy = g.y - r; yy < g.y + g.h + r; yy += r * 0.8, ++row) {
        for (double xx = g.x + (row % 2 ? r : 0); xx < g.x + g.w + r * 2; xx += 2 * r) {
            cairo_new_sub_path(cr);
            // With y pointing down, 0 to pi is the lower half of the circle. The fill closes the
            // shape by itself, while the stroke follows only the curve and leaves the flat top
            // without a line. Rows are 4.8 apart but 6 deep, so each row paints over the lowest
            // part of the one above.
            cairo_arc(cr, xx, yy, r, 0, M_PI);
            setSource(cr, mix(d.base, d.accent, (row % 3) * 0.2 + 0.2));
            cairo_fill_preserve(cr);
            setSource(cr, withAlpha(d.frame, 0.6));
            cairo_stroke(cr);
        }
    }
}

void patternDeco(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    double r = 9;
    int row = 0;
    cairo_set_line_width(cr, 0.9);
    for (double yy = g.y; yy < g.y + g.h + 2 * r; yy += r, ++row) {
        for (double xx = g.x + (row % 2 ? r : 0); xx < g.x + g.w + 2 * r; xx += 2 * r) {
            // Gives four nested half circles of radius 9, 6.4, 3.8 and 1.2. Only the first, where
            // k still equals r, is filled with the base colour; the others have zero alpha, so
            // they add just their outlines. Going from large to small keeps that fill from
            // covering the inner rings.
            for (double k = r; k > 1; k -= 2.6) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, xx, yy, k, M_PI, 2 * M_PI);
                cairo_close_path(cr);
                setSource(cr, k == r ? d.base : withAlpha(d.accent, 0.0));
                cairo_fill_preserve(cr);
                setSource(cr, withAlpha(d.accent, 0.85));
                cairo_stroke(cr);
            }
        }
    }
}

void patternPins(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    int row = 0;
    for (double yy = g.y + 5; yy < g.y + g.h + 10; yy += 13, ++row) {
        for (double xx = g.x + (row % 2 ? 6 : 0); xx < g.x + g.w + 8; xx += 12) {
            pinPath(cr, xx, yy, 11);
        }
    }
    setSource(cr, withAlpha(d.accent, 0.55));
    cairo_fill(cr);
}

void patternLanes(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    for (double xx = g.x; xx < g.x + g.w; xx += 4) {
        cairo_rectangle(cr, xx, g.y, 2, g.h);
    }
    setSource(cr, withAlpha(d.accent, 0.25));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Places three upward-pointing triangles at 25, 50 and 75 percent of the width, over
        // stripes that are 2 wide with gaps of 2.
        double xx = g.x + g.w * (0.25 + 0.25 * i);
        cairo_move_to(cr, xx, g.y + g.h * 0.62);
        cairo_line_to(cr, xx + 3, g.y + g.h * 0.7);
        cairo_line_to(cr, xx - 3, g.y + g.h * 0.7);
        cairo_close_path(cr);
    }
    setSource(cr, withAlpha(d.frame, 0.8));
    cairo_fill(cr);
}

// Matches the design's pattern name exactly, including case. A name that is not listed draws
// nothing and reports nothing, which leaves the back with its shaded base only, so a new pattern
// needs a branch here.
void backPattern(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    const std::string& p = d.pattern;
    if (p == "lattice") {
        patternLattice(cr, g, d);
    } else if (p == "stripes") {
        patternStripes(cr, g, d);
    } else if (p == "dots") {
        patternDots(cr, g, d);
    } else if (p == "stars") {
        patternStars(cr, g, d);
    } else if (p == "waves") {
        patternWaves(cr, g, d);
    } else if (p == "chevron") {
        patternChevron(cr, g, d);
    } else if (p == "checks") {
        patternChecks(cr, g, d);
    } else if (p == "argyle") {
        patternArgyle(cr, g, d);
    } else if (p == "sunburst") {
        patternSunburst(cr, g, d);
    } else if (p == "scales") {
        patternScales(cr, g, d);
    } else if (p == "deco") {
        patternDeco(cr, g, d);
    } else if (p == "pins") {
        patternPins(cr, g, d);
    } else if (p == "lanes") {
        patternLanes(cr, g, d);
    }
}

} // namespace

// Layers a back from the outside in: shadow, pale paper, a clipped coloured area with pattern and
// sheen, frame lines, then the centre ornament and the outer edge. The pattern gets the inner
// rectangle rather than the whole card, so its spacing starts from there.
void drawBack(cairo_t* cr, const CardGeometry& g, const BackDesign& d) {
    auto body = [&](cairo_t* c) { g.bodyPath(c); };
    softShadow(cr, body, 0, 1, 2.5, {0, 0, 0, 0.5});
    g.bodyPath(cr);
    linearSource(cr, 0, g.y, 0, g.y + g.h, {{0, {1, 0.99, 0.95, 1}}, {1, {0.93, 0.9, 0.82, 1}}});
    cairo_fill(cr);
    // Leaves a paper margin of 4 on every side, hence 8 off the width and height.
    CardGeometry inner{g.x + 4, g.y + 4, g.w - 8, g.h - 8, g.radius - 3};
    cairo_save(cr);
    inner.bodyPath(cr);
    cairo_clip(cr);
    radialSource(cr, inner.x + inner.w / 2, inner.y + inner.h * 0.4, 2, inner.h * 0.75,
                 {{0, shade(d.base, 0.12)}, {1, shade(d.base, -0.3)}});
    cairo_paint(cr);
    backPattern(cr, inner, d);
    // A soft sheen from the top-left corner.
    linearSource(cr, inner.x, inner.y, inner.x + inner.w, inner.y + inner.h,
                 {{0, {1, 1, 1, 0.22}}, {0.45, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.15}}});
    cairo_paint(cr);
    // The clip must be gone before the frame is stroked. That line is 1.4 wide and centred on the
    // clip's edge, so its outer 0.7 would otherwise be cut away.
    cairo_restore(cr);
    inner.bodyPath(cr);
    setSource(cr, d.frame);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    inner.bodyPath(cr, -2.2);
    setSource(cr, withAlpha(d.frame, 0.55));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // A small oval cartouche in the centre.
    double cx = g.x + g.w / 2, cy = g.y + g.h / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 1.3);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    // Only the path needs the stretch, which makes an oval 11 by 14.3 in radius. Restoring before
    // the stroke keeps the outline equally thick all round.
    cairo_restore(cr);
    setSource(cr, shade(d.base, -0.15));
    cairo_fill_preserve(cr);
    setSource(cr, d.frame);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    starPath(cr, cx, cy, 6.5, 2.8, 5);
    setSource(cr, d.frame);
    cairo_fill(cr);
    g.bodyPath(cr, -0.5);
    cairo_set_source_rgba(cr, 0.45, 0.4, 0.32, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawSpecialBackOverlay(cairo_t* cr, const CardGeometry& g, const CardStyle& style) {
    double cx = g.x + g.w / 2, cy = g.y + g.h / 2;
    // A gold border inside the edge and a medallion with a pin.
    roundedRect(cr, g.x + 2.5, g.y + 2.5, g.w - 5, g.h - 5, g.radius - 1.5);
    setSource(cr, style.gold);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    softShadow(cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 19, 0, 2 * M_PI); }, 0, 0, 8,
               {1, 0.85, 0.4, 0.9});
    cairo_arc(cr, cx, cy, 19, 0, 2 * M_PI);
    linearSource(cr, 0, cy - 19, 0, cy + 19,
                 {{0, {1, 0.9, 0.55, 1}}, {0.5, style.gold}, {1, shade(style.gold, -0.4)}});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 15.5, 0, 2 * M_PI);
    radialSource(cr, cx - 4, cy - 6, 1, 17, {{0, {0.82, 0.2, 0.2, 1}}, {1, {0.42, 0.05, 0.08, 1}}});
    cairo_fill(cr);
    drawPin(cr, cx, cy + 0.5, 25);
}

// Has to be drawn before the card, since the last step fills the whole body and not just a rim.
// The wide blur goes first, the tighter one strengthens it near the edge, and the solid fill
// reaches 1.8 beyond the card, so the cell needs a margin around the body.
void drawHighlight(cairo_t* cr, const CardGeometry& g, Rgba glow) {
    // A bright rim right at the card's edge fading out over the cell margin; the card face
    // covers everything inside.
    softShadow(
        cr, [&](cairo_t* c) { g.bodyPath(c, 2.5); }, 0, 0, 3, glow);
    softShadow(
        cr, [&](cairo_t* c) { g.bodyPath(c, 2.0); }, 0, 0, 1.5, glow);
    g.bodyPath(cr, 1.8);
    setSource(cr, withAlpha(shade(glow, 0.6), 1));
    cairo_fill(cr);
}

void drawJoker(cairo_t* cr, const CardGeometry& g, const CardStyle& style) {
    double cx = g.x + g.w / 2, cy = g.y + g.h / 2;
    Rgba red{0.8, 0.12, 0.18, 1}, purple{0.42, 0.2, 0.62, 1}, green{0.1, 0.55, 0.35, 1};
    // Corners: a star over the word, read downwards.
    bothCorners(cr, g, [&] {
        starPath(cr, g.x + 9.5, g.y + 10, 6.5, 2.8, 5);
        // The star is inked, and its path cleared, before the letters are laid out. The five
        // letters then collect in one path, centred from 24 to 62 below the top, and share a
        // single red fill.
        inkFill(cr, purple, g.y + 4, g.y + 16);
        useFont(cr, style.rankFont, 8.5);
        const char* letters[5] = {"J", "O", "K", "E", "R"};
        for (int i = 0; i < 5; ++i) {
            centredTextPath(cr, letters[i], g.x + 9.5, g.y + 24 + i * 9.5);
        }
        setSource(cr, red);
        cairo_fill(cr);
    });
    // The jester's hat: three floppy points in red, purple and green with gold bells.
    double s = 44, top = cy - 8;
    struct Lobe {
        double tipX, tipY;
        Rgba c;
    } lobes[3] = {{-0.55, 0.05, red}, {0.0, -0.55, purple}, {0.55, 0.05, green}};
    for (const auto& l : lobes) {
        // Places the left end of each lobe's base at about -14, -7 and 0 from the centre, and each
        // base is 0.32 * s, about 14, wide. The purple base therefore overlaps both neighbours,
        // and the painting order puts it over red and under green.
        cairo_move_to(cr, cx - s * 0.32 + (l.tipX + 0.55) * s * 0.29, top + s * 0.28);
        cairo_curve_to(cr, cx + l.tipX * s * 0.5, top - s * 0.15, cx + l.tipX * s * 0.9,
                       top + l.tipY * s * 0.9 - s * 0.1, cx + l.tipX * s, top + l.tipY * s);
        cairo_curve_to(cr, cx + l.tipX * s * 0.5, top + l.tipY * s * 0.4, cx + l.tipX * s * 0.2,
                       top, cx - s * 0.32 + (l.tipX + 0.55) * s * 0.29 + s * 0.32, top + s * 0.28);
        cairo_close_path(cr);
        inkFill(cr, l.c, top - s * 0.5, top + s * 0.3);
    }
    // The bells get a loop of their own so that no lobe painted later can cover one.
    for (const auto& l : lobes) {
        double bx = cx + l.tipX * s, by = top + l.tipY * s;
        cairo_arc(cr, bx, by, 3.6, 0, 2 * M_PI);
        radialSource(cr, bx - 1, by - 1.2, 0.3, 4,
                     {{0, {1, 0.95, 0.7, 1}}, {1, shade(style.gold, -0.3)}});
        cairo_fill(cr);
    }
    // The band comes after the lobes because it hides their open lower ends: they stop 12.3 below
    // top, and the band spans about 11.4 to 18.4.
    roundedRect(cr, cx - s * 0.36, top + s * 0.26, s * 0.72, 7, 3);
    linearSource(cr, 0, top + s * 0.26, 0, top + s * 0.26 + 7,
                 {{0, {1, 0.9, 0.55, 1}}, {1, shade(style.gold, -0.3)}});
    cairo_fill(cr);
    // A smiling mask under the hat.
    double my = top + s * 0.26 + 17;
    cairo_save(cr);
    cairo_translate(cr, cx, my);
    cairo_scale(cr, 1.0, 0.8);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    cairo_restore(cr);
    setSource(cr, {1, 0.97, 0.92, 1});
    cairo_fill_preserve(cr);
    setSource(cr, withAlpha(purple, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        starPath(cr, cx + side * 4.5, my - 2, 2.4, 1, 4);
        setSource(cr, side < 0 ? red : green);
        cairo_fill(cr);
    }
    // With y pointing down, this sweep passes through the bottom of the circle, so the mouth
    // curves upwards at its ends.
    cairo_arc(cr, cx, my + 1.5, 4.5, 0.15 * M_PI, 0.85 * M_PI);
    setSource(cr, red);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

// Adds a star badge over a card that is already drawn. The radius of 12.5 is larger than the 11
// between its centre and the edges, so points can reach up to 1.5 outside the card. It sits in the
// same corner as the upper emblem of a special face and covers most of it when drawn later.
void drawBonus(cairo_t* cr, const CardGeometry& g, const CardStyle& style) {
    double cx = g.x + g.w - 11, cy = g.y + 11, r = 12.5;
    auto star = [&](cairo_t* c) { starPath(c, cx, cy, r, r * 0.48, 5); };
    // The dark shadow goes down before the golden glow so that the glow stays bright on top of it.
    // The star itself follows and hides the middle of both.
    softShadow(cr, star, 0, 1, 3, {0, 0, 0, 0.55});
    softShadow(cr, star, 0, 0, 6, {1, 0.85, 0.3, 0.8});
    star(cr);
    linearSource(cr, cx - r, cy - r, cx + r, cy + r,
                 {{0, {1, 0.96, 0.7, 1}}, {0.45, {1, 0.78, 0.2, 1}}, {1, shade(style.gold, -0.3)}});
    cairo_fill_preserve(cr);
    setSource(cr, shade(style.gold, -0.55));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.55, r * 0.26, 5);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.55);
    cairo_fill(cr);
}

} // namespace bake
