// Pictures of the table itself: where the stockpile and the slots lie, the pins counter, the
// multiplier meter, the roll box, particles, the cursor, the screen-border tiles, the
// loading animation and the tutorial's arrow and card highlight.
#include "tools/bake/pictures/game_pictures.h"

#include "tools/bake/common/noise.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/pictures/gloss.h"
#include "tools/bake/pictures/icons.h"
#include "tools/bake/pictures/materials.h"
#include "tools/bake/pictures/shapes.h"

#include <cmath>
#include <cstdio>

namespace bake {

namespace {

// Layers a wooden tray, its sheen, a trim line and a sunken felt bed. Outer and inner shapes are
// path functions because each is needed several times, for shadow, texture and shading.
void deckPanel(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 104), h = integer(n, "height", 136);
    Rgba felt = color(n, "felt", {0.1, 0.3, 0.2, 1});
    Rgba trim = color(n, "trim", {0.92, 0.74, 0.36, 1});
    WoodLook look{color(n, "wood", {0.4, 0.21, 0.1, 1})};
    Surface wood = woodTexture(w, h, look, 11);
    Surface feltTex = feltTexture(w, h, shade(felt, -0.15), 12);
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    auto outer = [&](cairo_t* c) { roundedRect(c, 4, 3, w - 8, h - 8, 12); };
    softShadow(cr, outer, 0, 3, 5, {0, 0, 0, 0.5});
    outer(cr);
    fillWithTexture(cr, wood.get(), 0, 0);
    // Drops whatever path is left after the texture fill, so the outline is not added a second
    // time to an old one.
    cairo_new_path(cr);
    outer(cr);
    linearSource(cr, 0, 3, 0, h - 5,
                 {{0, {1, 1, 1, 0.2}}, {0.15, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.25}}});
    cairo_fill(cr);
    auto inner = [&](cairo_t* c) { roundedRect(c, 10, 9, w - 20, h - 20, 8); };
    // The trim lies 8 in from the sides, between the tray edge at 4 and the felt at 10. At 1.4
    // wide it leaves a narrow strip of wood before the felt begins.
    roundedRect(cr, 8, 7, w - 16, h - 16, 9.5);
    setSource(cr, trim);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    inner(cr);
    fillWithTexture(cr, feltTex.get(), 0, 0);
    cairo_new_path(cr);
    // Drawn after the felt so that it darkens the cloth along its rim, which makes the bed look
    // sunken.
    innerShadow(cr, inner, 0, 3, 8, {0, 0, 0, 0.7});
    // A faint pin pressed into the felt where the pile sits.
    pinPath(cr, w / 2.0, h / 2.0 - 1, h * 0.42);
    setSource(cr, withAlpha(shade(felt, 0.25), 0.35));
    cairo_fill(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

void slotPanel(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 88), h = integer(n, "height", 120);
    Rgba trim = color(n, "trim", {0.95, 0.8, 0.45, 1});
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    auto shape = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 9); };
    // The fill is translucent black, so the slot darkens the table beneath it instead of hiding
    // it.
    shape(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    innerShadow(cr, shape, 0, 2, 6, {0, 0, 0, 0.55});
    roundedRect(cr, 6.5, 6.5, w - 13, h - 13, 7);
    double dash[2] = {6, 4};
    // Dashes are 6 long with gaps of 4. The pattern is part of the context's state, so it is
    // switched off after this stroke to keep later lines solid.
    cairo_set_dash(cr, dash, 2, 0);
    setSource(cr, withAlpha(trim, 0.8));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    starPath(cr, w / 2.0, h / 2.0, 10, 4.2, 5);
    setSource(cr, withAlpha(trim, 0.35));
    cairo_fill(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

// Pins standing in their triangle, back row on top; frame k shows k pins knocked down,
// the front pin first, then row by row.
void pinsPicture(PictureKit& kit, pugi::xml_node n) {
    int fw = integer(n, "frame_width", 120), fh = integer(n, "frame_height", 100);
    Rgba plate = color(n, "plate", {0.08, 0.06, 0.05, 0.55});
    // Positions of the ten pins in knock-down order: front pin, second row, third, back.
    struct Spot {
        double col, row;
    };
    // The order serves two purposes: counted up it is the order of falling, counted down it is the
    // painting order from back to front. Columns are in pin spacings from the middle, hence the
    // half steps on alternate rows.
    const Spot spots[10] = {{0, 3}, {-0.5, 2}, {0.5, 2},  {-1, 1},  {0, 1},
                            {1, 1}, {-1.5, 0}, {-0.5, 0}, {0.5, 0}, {1.5, 0}};
    // Eleven frames cover 0 to 10 fallen pins, so the frame number is the count itself.
    Surface s = paintFrames(fw, fh, 11, 1, 11, [&](cairo_t* cr, int down) {
        auto shape = [&](cairo_t* c) { roundedRect(c, 3, 3, fw - 6, fh - 6, 12); };
        shape(cr);
        setSource(cr, plate);
        cairo_fill(cr);
        innerShadow(cr, shape, 0, 1.5, 4, {0, 0, 0, 0.5});
        double pinH = fh * 0.28;
        // Spacing follows the frame size: at 120 by 100 the pins stand 22.8 apart, so the back row
        // spans 25.8 to 94.2, and the front pin is placed at y 80.
        double dx = fw * 0.19, dy = fh * 0.2;
        double cx = fw / 2.0, y0 = fh * 0.2;
        // Back rows first so nearer pins overlap them.
        for (int i = 9; i >= 0; --i) {
            double x = cx + spots[i].col * dx;
            double y = y0 + spots[i].row * dy;
            // With down = 3, spots 0, 1 and 2 are faint ghosts and the other seven stand. Ghosts
            // get no shadow, so they read as empty places.
            if (i < down) {
                pinPath(cr, x, y, pinH);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
            } else {
                softShadow(cr, [&](cairo_t* c) { pinPath(c, x, y, pinH); }, 0, 1.5, 2,
                           {0, 0, 0, 0.6});
                drawPin(cr, x, y, pinH);
            }
        }
        // By this frame all ten pins are ghosts, so the star covers no standing pin. Its glow goes
        // on first, from the same path.
        if (down == 10) {
            // All down: a gold star over the empty triangle.
            auto star = [&](cairo_t* c) { starPath(c, cx, fh * 0.5, fh * 0.26, fh * 0.11, 5); };
            softShadow(cr, star, 0, 0, 8, {1, 0.8, 0.3, 0.9});
            star(cr);
            linearSource(
                cr, 0, fh * 0.25, 0, fh * 0.75,
                {{0, {1, 0.96, 0.7, 1}}, {0.5, {1, 0.76, 0.2, 1}}, {1, {0.75, 0.45, 0.08, 1}}});
            cairo_fill(cr);
        }
    });
    kit.save(s.get(), text(n, "name"), fw, fh, 11, 1, 11);
}

// A ring of ten segments that light up one by one, warming from teal to gold to red.
void multiplierMeter(PictureKit& kit, pugi::xml_node n) {
    // The number of frames and the sheet's grid are set separately in the recipe: the defaults put
    // 10 frames on a sheet of 3 by 6 cells.
    int size = integer(n, "size", 100);
    int cols = integer(n, "columns", 3), rows = integer(n, "rows", 6);
    int frames = integer(n, "frames", 10);
    Rgba cool = color(n, "cool", {0.25, 0.85, 0.8, 1});
    Rgba warm = color(n, "warm", {1, 0.78, 0.25, 1});
    Rgba hot = color(n, "hot", {1, 0.35, 0.2, 1});
    Surface s = paintFrames(size, size, cols, rows, frames, [&](cairo_t* cr, int frame) {
        double c = size / 2.0;
        double ro = size * 0.46, ri = size * 0.33;
        // Runs from 0 on the first frame to 1 on the last. A single frame counts as full, which
        // also avoids dividing by zero.
        double level = frames > 1 ? double(frame) / (frames - 1) : 1;
        // The first half blends cool into warm and the second warm into hot, both scaled back to 0
        // to 1. Frame 3 of 10 has level 0.33 and takes two thirds of warm.
        Rgba lit = level < 0.5 ? mix(cool, warm, level * 2) : mix(warm, hot, (level - 0.5) * 2);
        // Dark bezel.
        cairo_arc(cr, c, c, ro + 2, 0, 2 * M_PI);
        radialSource(cr, c, c - size * 0.1, 0, ro + 2,
                     {{0, {0.2, 0.16, 0.14, 0.95}}, {1, {0.05, 0.04, 0.04, 0.95}}});
        cairo_fill(cr);
        int segs = 10;
        for (int i = 0; i < segs; ++i) {
            // Subtracting a quarter turn puts the first segment at the top, and growing angles run
            // clockwise because y points down. Trimming 0.05 at both ends leaves a gap of 0.1
            // radians between neighbours.
            double a0 = -M_PI / 2 + 2 * M_PI * i / segs + 0.05;
            double a1 = -M_PI / 2 + 2 * M_PI * (i + 1) / segs - 0.05;
            auto seg = [&](cairo_t* x) {
                cairo_new_sub_path(x);
                cairo_arc(x, c, c, ro - 2, a0, a1);
                // The inner arc runs backwards so that the outline returns to its start. cairo
                // joins the two arcs with a straight side, and closing the path adds the other.
                cairo_arc_negative(x, c, c, ri, a1, a0);
                cairo_close_path(x);
            };
            // Frame 0 already lights one segment and frame 9 lights all ten. The ring has ten
            // segments whatever the recipe's frame count, so fewer frames never fill it.
            bool on = i <= frame;
            if (on) {
                softShadow(cr, seg, 0, 0, 4, withAlpha(lit, 0.8));
            }
            seg(cr);
            if (on) {
                radialSource(cr, c, c, ri, ro,
                             {{0, shade(lit, -0.15)}, {0.6, lit}, {1, shade(lit, 0.4)}});
            } else {
                cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
            }
            cairo_fill(cr);
        }
        // The core glows brighter as the meter fills.
        cairo_arc(cr, c, c, ri - 4, 0, 2 * M_PI);
        // The core takes the same colour as the lit segments. Its centre rises from an opacity of
        // 0.35 on the first frame to 0.95 on the last.
        radialSource(cr, c, c - 3, 0, ri - 4,
                     {{0, withAlpha(shade(lit, 0.5), 0.35 + 0.6 * level)},
                      {1, withAlpha(shade(lit, -0.4), 0.25 + 0.4 * level)}});
        cairo_fill(cr);
        cairo_arc(cr, c, c, ri - 4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
    kit.save(s.get(), text(n, "name"), size, size, cols, rows, frames);
}

void rollBox(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 48), h = integer(n, "height", 48);
    Rgba paper = color(n, "paper", {0.98, 0.95, 0.87, 1});
    Rgba ink = color(n, "ink", {0.35, 0.2, 0.1, 1});
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    auto box = [&](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 6, 6); };
    softShadow(cr, box, 0, 2, 3, {0, 0, 0, 0.5});
    // The fill clears the path, so the box is built once for the paper and again for the ink
    // outline.
    box(cr);
    linearSource(cr, 0, 3, 0, h - 3, {{0, paper}, {1, shade(paper, -0.08)}});
    cairo_fill(cr);
    box(cr);
    setSource(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The small inner box of a score sheet, top right.
    roundedRect(cr, w * 0.56, 3.8, w * 0.44 - 4.6, h * 0.36, 2);
    setSource(cr, withAlpha(ink, 0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

void particle(PictureKit& kit, pugi::xml_node n) {
    int size = integer(n, "size", 32);
    std::string kind = text(n, "kind", "glow");
    Surface s = makeSurface(size, size);
    cairo_t* cr = cairo_create(s.get());
    double c = size / 2.0;
    // Only "star" is tested, so another or a missing kind gives the round glow. Both are pure
    // white, with the softness held in the opacity.
    if (kind == "star") {
        auto star = [&](cairo_t* x) { starPath(x, c, c + 0.5, size * 0.42, size * 0.18, 5); };
        softShadow(cr, star, 0, 0, 3, {1, 1, 1, 0.7});
        star(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, c, c, c, 0, 2 * M_PI);
        // The opacity falls steeply near the middle and reaches 0 at the picture's edge, so the
        // square border does not show.
        radialSource(
            cr, c, c, 0, c,
            {{0, {1, 1, 1, 1}}, {0.2, {1, 1, 1, 0.85}}, {0.5, {1, 1, 1, 0.3}}, {1, {1, 1, 1, 0}}});
        cairo_fill(cr);
        // A four-pointed glint.
        for (int k = 0; k < 2; ++k) {
            cairo_save(cr);
            cairo_translate(cr, c, c);
            // The first pass draws a thin spindle lying flat, the second the same one turned
            // upright. Each is filled by itself, and together they make four points.
            cairo_rotate(cr, k * M_PI / 2);
            cairo_move_to(cr, -c, 0);
            cairo_curve_to(cr, -c * 0.2, -c * 0.06, -c * 0.06, -c * 0.06, 0, -c * 0.08);
            cairo_curve_to(cr, c * 0.06, -c * 0.06, c * 0.2, -c * 0.06, c, 0);
            cairo_curve_to(cr, c * 0.2, c * 0.06, c * 0.06, c * 0.06, 0, c * 0.08);
            cairo_curve_to(cr, -c * 0.06, c * 0.06, -c * 0.2, c * 0.06, -c, 0);
            cairo_close_path(cr);
            // The finished path outlives the restore, so it keeps its turn while the fill is set
            // up in normal coordinates.
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), size, size);
}

void cursor(PictureKit& kit, pugi::xml_node n) {
    int size = integer(n, "size", 32);
    Rgba fill = color(n, "fill", {1, 0.98, 0.93, 1});
    Rgba accent = color(n, "accent", {0.95, 0.68, 0.22, 1});
    Surface s = makeSurface(size, size);
    cairo_t* cr = cairo_create(s.get());
    // The arrow is laid out on a grid of 32, and k scales it to the wanted size: at 64 each
    // coordinate, line width and shadow offset doubles.
    double k = size / 32.0;
    auto arrow = [&](cairo_t* c) {
        // This first point is the arrow's tip. It lies close to the picture's top-left corner, so
        // moving it shifts where the cursor seems to point.
        cairo_move_to(c, 2 * k, 1.5 * k);
        cairo_line_to(c, 2 * k, 24 * k);
        cairo_line_to(c, 7.5 * k, 19 * k);
        cairo_line_to(c, 11.5 * k, 28 * k);
        cairo_line_to(c, 15.5 * k, 26.3 * k);
        cairo_line_to(c, 11.6 * k, 17.6 * k);
        cairo_line_to(c, 18.5 * k, 17.6 * k);
        cairo_close_path(c);
    };
    softShadow(cr, arrow, 1.5 * k, 2 * k, 2.5 * k, {0, 0, 0, 0.55});
    arrow(cr);
    linearSource(cr, 0, 0, 18 * k, 26 * k, {{0, fill}, {1, shade(fill, -0.12)}});
    cairo_fill_preserve(cr);
    // Round joins keep the outline from growing a long spike at the sharp tip.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5 * k);
    cairo_set_source_rgba(cr, 0.16, 0.09, 0.04, 1);
    cairo_stroke(cr);
    // A gold stripe along the shaft.
    cairo_move_to(cr, 4 * k, 7 * k);
    cairo_line_to(cr, 4 * k, 19.5 * k);
    cairo_line_to(cr, 7.2 * k, 16.6 * k);
    cairo_close_path(cr);
    setSource(cr, withAlpha(accent, 0.9));
    cairo_fill(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), size, size, 1, 1, 1, "HS_UL");
}

// The tutorial's pointer: a fat amber arrow pointing down with a light rim and a soft shadow,
// turned by its layout to point elsewhere.
void tutorialArrow(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 64), h = integer(n, "height", 80);
    Rgba fill = color(n, "fill", {0.95, 0.65, 0.23, 1});
    Rgba rim = color(n, "rim", {1, 0.98, 0.9, 1});
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    // shaft and head are half widths measured from the middle. At 64 by 80 the shaft is 25.6 wide,
    // the head 56.3, and the head begins at y 40.
    double c = w / 2.0, shaft = w * 0.2, head = w * 0.44, neck = h * 0.5;
    auto arrow = [&](cairo_t* x) {
        cairo_move_to(x, c - shaft, 6);
        cairo_line_to(x, c + shaft, 6);
        cairo_line_to(x, c + shaft, neck);
        cairo_line_to(x, c + head, neck);
        cairo_line_to(x, c, h - 8);
        cairo_line_to(x, c - head, neck);
        cairo_line_to(x, c - shaft, neck);
        cairo_close_path(x);
    };
    // The arrow ends 8 above the lower edge, which leaves space for the shadow that falls 3 below
    // it.
    softShadow(cr, arrow, 0, 3, 4, {0, 0, 0, 0.55});
    arrow(cr);
    // The light runs from left to right across the full head, so the shaft shows only the middle
    // part of the gradient.
    linearSource(cr, c - head, 0, c + head, 0,
                 {{0, shade(fill, 0.35)}, {0.5, fill}, {1, shade(fill, -0.3)}});
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    setSource(cr, rim);
    cairo_stroke(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

// The tutorial's highlight round a card: a soft golden glow with a bright rounded rim and a
// clear middle, so the card shows through.
void tutorialRing(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 112), h = integer(n, "height", 144);
    Rgba glow = color(n, "glow", {1, 0.84, 0.35, 1});
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    for (int k = 0; k < 6; ++k) {
        // The insets go from 2 to 13 in steps of 2.2 while each line is 3 wide, so neighbours
        // overlap and blend. The opacity climbs from 0.1 to 0.4 towards the inside.
        double inset = 2 + k * 2.2;
        roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 14);
        setSource(cr, withAlpha(glow, 0.1 + 0.06 * k));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Only strokes are used, so the middle stays empty. At 112 by 144 the opening inside this rim
    // is 80.5 by 112.5, just larger than the card recipe's default cell of 80 by 112.
    roundedRect(cr, 14, 14, w - 28, h - 28, 9);
    setSource(cr, withAlpha(shade(glow, 0.5), 0.95));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

// A seamless wallpaper for the bars beside the picture: dark felt with a gold lattice.
void earTile(PictureKit& kit, pugi::xml_node n) {
    int size = integer(n, "size", 128);
    Rgba base = color(n, "base", {0.12, 0.07, 0.06, 1});
    Rgba line = color(n, "line", {0.8, 0.6, 0.3, 0.22});
    Surface s = feltTexture(size, size, base, 31, size);
    cairo_t* cr = cairo_create(s.get());
    double step = size / 4.0;
    cairo_set_line_width(cr, 1.2);
    setSource(cr, line);
    // The lines are a quarter of the tile apart and cross its full width over its height, so a
    // line leaving one side continues at the same place on the opposite side. The range from -4 to
    // 8 includes lines that start outside the tile.
    for (int k = -4; k <= 8; ++k) {
        cairo_move_to(cr, k * step, 0);
        cairo_line_to(cr, k * step + size, size);
        cairo_move_to(cr, k * step, size);
        cairo_line_to(cr, k * step + size, 0);
    }
    cairo_stroke(cr);
    // Both ends are included so that stars on the border are drawn on opposite edges, each showing
    // the part its neighbour lacks. They sit where lattice lines cross.
    for (int yy = 0; yy <= 4; ++yy) {
        for (int xx = 0; xx <= 4; ++xx) {
            double px = xx * step, py = yy * step;
            starPath(cr, px, py, 3, 1.2, 4);
        }
    }
    // The stars are twice as opaque as the lines: 0.22 in the default colour becomes 0.44.
    setSource(cr, withAlpha(line, line.a * 2));
    cairo_fill(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), size, size, 1, 1, 1, "HS_UL");
}

// The trim between the picture and the bars: a gold moulding, uniform from top to bottom.
void earLine(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 12), h = integer(n, "height", 64);
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    cairo_rectangle(cr, 0, 0, w, h);
    // The gradient changes only across the width, so every row is the same and the strip can be
    // repeated vertically without a visible joint.
    linearSource(cr, 0, 0, w, 0,
                 {{0, {0.1, 0.06, 0.03, 1}},
                  {0.2, {0.55, 0.36, 0.12, 1}},
                  {0.45, {1, 0.88, 0.55, 1}},
                  {0.6, {0.85, 0.62, 0.25, 1}},
                  {0.85, {0.45, 0.28, 0.1, 1}},
                  {1, {0.08, 0.05, 0.03, 1}}});
    cairo_fill(cr);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h, 1, 1, 1, "HS_UL");
}

// A bowling ball turning: its finger holes go round once over the frames.
void loadingBall(PictureKit& kit, pugi::xml_node n) {
    int size = integer(n, "size", 96);
    int cols = integer(n, "columns", 4), rows = integer(n, "rows", 3);
    int frames = integer(n, "frames", 12);
    Rgba ball = color(n, "ball", {0.75, 0.2, 0.25, 1});
    Surface s = paintFrames(size, size, cols, rows, frames, [&](cairo_t* cr, int frame) {
        double c = size / 2.0, r = size * 0.4;
        // The shadow circle is also lowered by 2, so it shows beneath the ball, which covers the
        // rest.
        softShadow(cr, [&](cairo_t* x) { cairo_arc(x, c, c + 2, r, 0, 2 * M_PI); }, 0, 3, 6,
                   {0, 0, 0, 0.5});
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        radialSource(cr, c - r * 0.35, c - r * 0.4, r * 0.05, r * 1.25,
                     {{0, shade(ball, 0.45)}, {0.35, ball}, {1, shade(ball, -0.75)}});
        cairo_fill(cr);
        // Marbled swirl, turning with the ball.
        double turn = 2 * M_PI * frame / frames;
        cairo_save(cr);
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        cairo_clip(cr);
        // Swirl and holes are placed around the origin from here on, so one rotation turns them
        // together about the ball's centre.
        cairo_translate(cr, c, c);
        cairo_rotate(cr, turn);
        for (int k = 0; k < 3; ++k) {
            cairo_new_sub_path(cr);
            // Three arcs at 0.45, 0.63 and 0.81 of the radius, each starting 2.1 radians after the
            // last and spanning 1.4, so they do not line up.
            cairo_arc(cr, 0, 0, r * (0.45 + 0.18 * k), k * 2.1, k * 2.1 + 1.4);
        }
        cairo_set_line_width(cr, r * 0.09);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
        cairo_stroke(cr);
        const double holes[3][2] = {{0.0, -0.45}, {0.24, -0.3}, {0.12, 0.0}};
        for (const auto& h : holes) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, h[0] * r, h[1] * r, r * 0.1, 0, 2 * M_PI);
        }
        cairo_set_source_rgba(cr, 0.04, 0.02, 0.02, 0.95);
        cairo_fill(cr);
        // Ends the rotation before the highlight is drawn, so the shine stays at the upper left
        // while the ball turns beneath it.
        cairo_restore(cr);
        cairo_arc(cr, c - r * 0.38, c - r * 0.42, r * 0.34, 0, 2 * M_PI);
        radialSource(cr, c - r * 0.38, c - r * 0.42, 0, r * 0.34,
                     {{0, {1, 1, 1, 0.6}}, {1, {1, 1, 1, 0}}});
        cairo_fill(cr);
    });
    kit.save(s.get(), text(n, "name"), size, size, cols, rows, frames);
}

// Fills the current path as raised metal: a light-to-dark sweep and a crisp dark edge.
void metalFill(cairo_t* cr, Rgba metal, double top, double bottom) {
    linearSource(cr, 0, top, 0, bottom,
                 {{0, shade(metal, 0.55)},
                  {0.45, metal},
                  {0.55, shade(metal, -0.15)},
                  {1, shade(metal, -0.45)}});
    cairo_fill_preserve(cr);
    setSource(cr, withAlpha(shade(metal, -0.65), 0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void medal(cairo_t* cr, int size, Rgba metal, Rgba ribbon, const std::string& emblem) {
    double c = size / 2.0, cy = size * 0.44, r = size * 0.34;
    // Ribbon tails behind the medal.
    for (int side : {-1, 1}) {
        // The tails start at the medal's centre height, where the disc drawn later hides their
        // upper ends.
        cairo_move_to(cr, c + side * r * 0.15, cy);
        cairo_line_to(cr, c + side * r * 0.95, cy + r * 0.3);
        cairo_line_to(cr, c + side * r * 0.75, size - 6.0);
        // The middle point ends 16 above the lower edge and its neighbours 6 and 8, which cuts the
        // notch into the tail.
        cairo_line_to(cr, c + side * r * 0.45, size - 16.0);
        cairo_line_to(cr, c + side * r * 0.2, size - 8.0);
        cairo_close_path(cr);
        linearSource(cr, c - r, 0, c + r, 0,
                     {{0, shade(ribbon, -0.3)}, {0.5, ribbon}, {1, shade(ribbon, -0.3)}});
        cairo_fill(cr);
    }
    // A scalloped rim, then the disc and the emblem.
    auto rim = [&](cairo_t* k) {
        const int bumps = 24;
        // Points alternate between the full radius and 0.93 of it every 7.5 degrees, giving 24
        // bumps. The last one, at i = 48, falls on the first again before the path is closed.
        for (int i = 0; i <= bumps * 2; ++i) {
            double a = i * M_PI / bumps;
            double rr = i % 2 == 0 ? r : r * 0.93;
            double x = c + rr * std::cos(a), y = cy + rr * std::sin(a);
            if (i == 0) {
                cairo_move_to(k, x, y);
            } else {
                cairo_line_to(k, x, y);
            }
        }
        cairo_close_path(k);
    };
    softShadow(cr, rim, 0, 3, 5, {0, 0, 0, 0.55});
    rim(cr);
    metalFill(cr, metal, cy - r, cy + r);
    cairo_arc(cr, c, cy, r * 0.78, 0, 2 * M_PI);
    radialSource(cr, c - r * 0.2, cy - r * 0.3, 1, r,
                 {{0, shade(metal, 0.2)}, {1, shade(metal, -0.35)}});
    cairo_fill_preserve(cr);
    setSource(cr, shade(metal, -0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The emblem is sized to the medal and drawn after the inner disc, which would otherwise cover
    // it.
    iconPath(cr, emblem, c, cy, r * 0.95);
    embossFill(cr, shade(metal, 0.75), 1.5);
    // Shine across the top.
    cairo_save(cr);
    // The clip limits the shine to the inner disc. The lighter circle is larger than the part
    // shown and sits up and to the left, so its lower edge appears as a curve across the face.
    cairo_arc(cr, c, cy, r * 0.78, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, c - r * 0.25, cy - r * 0.55, r * 0.7, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
}

void plate(cairo_t* cr, int size, Rgba base, Rgba trim, const std::string& emblem) {
    double m = size * 0.08;
    auto shape = [&](cairo_t* k) {
        // The plate sits 2 higher than centred, which gives the shadow more space below. The inner
        // panel and the emblem use the same shift, so the three must change together.
        roundedRect(k, m, m - 2, size - 2 * m, size - 2 * m, size * 0.16);
    };
    softShadow(cr, shape, 0, 3, 6, {0, 0, 0, 0.55});
    shape(cr);
    linearSource(cr, 0, m, 0, size - m,
                 {{0, shade(trim, 0.4)}, {0.5, trim}, {1, shade(trim, -0.4)}});
    cairo_fill(cr);
    auto inner = [&](cairo_t* k) {
        // The inner panel is 5 in from the plate on all four sides: m + 3 is the plate's top at m
        // - 2 plus 5. The ring left uncovered is the trim.
        roundedRect(k, m + 5, m + 3, size - 2 * m - 10, size - 2 * m - 10, size * 0.12);
    };
    inner(cr);
    radialSource(cr, size / 2.0, size * 0.35, 2, size * 0.6,
                 {{0, shade(base, 0.25)}, {1, shade(base, -0.35)}});
    cairo_fill(cr);
    innerShadow(cr, inner, 0, 2, 5, {0, 0, 0, 0.5});
    iconPath(cr, emblem, size / 2.0, size / 2.0 - 2, size * 0.5);
    embossFill(cr, {1, 0.98, 0.92, 1}, 2);
}

// Trophy medals (with a grey locked twin) and shop pictures on a square plate.
void badge(PictureKit& kit, pugi::xml_node n) {
    int size = integer(n, "size", 128);
    // A missing shape counts as a medal, and another value gives the plate.
    bool isMedal = text(n, "shape", "medal") == "medal";
    Rgba metal = color(n, "color", {0.9, 0.68, 0.22, 1});
    Rgba ribbon = color(n, "ribbon", {0.75, 0.12, 0.16, 1});
    std::string emblem = text(n, "emblem", "star");
    std::string name = text(n, "name");
    // A medal is painted twice from the same colours, once as it is and once to be greyed. A plate
    // has no locked twin.
    for (int locked = 0; locked < (isMedal ? 2 : 1); ++locked) {
        Surface s = makeSurface(size, size);
        cairo_t* cr = cairo_create(s.get());
        if (isMedal) {
            medal(cr, size, metal, ribbon, emblem);
        } else {
            // The recipe's colours change roles here: "ribbon" fills the plate's panel and "color"
            // its trim.
            plate(cr, size, ribbon, metal, emblem);
        }
        cairo_destroy(cr);
        if (locked) {
            // Runs after the context is released, on the finished picture. The grey is darkened
            // and lifted a little, with more blue: white becomes 0.68, 0.68, 0.7 and black 0.08,
            // 0.08, 0.1. Scaling the opacity leaves clear pixels clear.
            mapPixels(s.get(), [](int, int, Rgba c) {
                Rgba g = desaturate(c, 1.0);
                return Rgba{g.r * 0.6 + 0.08, g.g * 0.6 + 0.08, g.b * 0.6 + 0.1, c.a * 0.9};
            });
        }
        kit.save(s.get(), locked ? name + "_locked" : name, size, size);
    }
}

int writeEars(PictureKit& kit, pugi::xml_node root) {
    std::string folder = text(root, "ears_folder");
    std::string file = text(root, "ears_file");
    if (folder.empty() || file.empty()) {
        // A recipe that leaves out the folder or the file asks for no description, which counts as
        // success.
        return 1;
    }
    pugi::xml_document doc;
    pugi::xml_node ears = doc.append_child("ears");
    // The names are fixed here and not read from the recipe's elements, so the pictures must be
    // saved as "ear_tile" and "ear_line" for these entries to find them.
    for (const char* name : {"ear_tile", "ear_line"}) {
        pugi::xml_node node = ears.append_child(name);
        std::string resource = kit.folder + " " + name + ".png";
        node.append_child("FILE").text() = resource.c_str();
        node.append_child("HOT_SPOT").text() = "HS_UL";
    }
    return kit.out.write(folder, file, xmlText(doc));
}

} // namespace

// Works through the recipe in order and picks a painter by element name. Problems are counted in
// the kit and do not stop the loop, so one run can report several.
int bakeGamePictures(PictureKit& kit, pugi::xml_node root) {
    for (pugi::xml_node n : root.children()) {
        std::string kind = n.name();
        if (kind == "deck_panel") {
            deckPanel(kit, n);
        } else if (kind == "slot_panel") {
            slotPanel(kit, n);
        } else if (kind == "pins") {
            pinsPicture(kit, n);
        } else if (kind == "multiplier") {
            multiplierMeter(kit, n);
        } else if (kind == "roll_box") {
            rollBox(kit, n);
        } else if (kind == "particle") {
            particle(kit, n);
        } else if (kind == "cursor") {
            cursor(kit, n);
        } else if (kind == "ear_tile") {
            earTile(kit, n);
        } else if (kind == "ear_line") {
            earLine(kit, n);
        } else if (kind == "loading_ball") {
            loadingBall(kit, n);
            // With the defaults, 12 frames at 12 fps make one turn of the ball a second.
            kit.animate(integer(n, "fps", 12));
        } else if (kind == "tutorial_arrow") {
            tutorialArrow(kit, n);
        } else if (kind == "tutorial_ring") {
            tutorialRing(kit, n);
        } else if (kind == "badge") {
            badge(kit, n);
        } else {
            std::fprintf(stderr, "game recipe: unknown element <%s>\n", kind.c_str());
            // An unknown element is skipped, but the count makes the final result -1 even when the
            // other pictures are written.
            ++kit.failures;
        }
    }
    // The description is written even after earlier failures, and its own failure joins the same
    // count.
    if (writeEars(kit, root) != 1) {
        ++kit.failures;
    }
    return kit.failures == 0 ? 1 : -1;
}

} // namespace bake
