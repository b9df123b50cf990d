// The alley backgrounds: a bowling alley at night seen from a card table. The back wall with
// its windows, signs and lamps; the lanes running away to the lit pins; the table's wooden
// rail; the felt under a pool of lamp light. Every pack has its own colours, lights and hour.
#include "tools/bake/pictures/backgrounds.h"

#include "tools/bake/common/noise.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/pictures/card_art.h"
#include "tools/bake/pictures/materials.h"
#include "tools/bake/pictures/shapes.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace bake {

namespace {

// One background's full description, filled by readTheme and passed as const to the drawing
// functions below. Distances are in pixels with y growing downwards. readTheme leaves width and
// height alone, so each picture is 1024 by 768, and the painters use many fixed offsets chosen at
// that scale.
struct Theme {
    std::string name;
    int width = 1024, height = 768;
    double horizon = 165;  // far end of the lanes
    double tableTop = 262; // top edge of the table's rail
    double farWidth = 600; // width of all lanes at the far end
    double nearWidth = 1500;
    int lanes = 6;
    Rgba wall, wallLow, ceiling;
    Rgba skyTop, skyBottom;
    int windows = 0;
    int stars = 0;
    bool moon = false;
    bool sun = false;
    Rgba mask;                     // the masking panels above the pins
    Rgba neon;                     // signs and tube lights
    // Besides colouring the spots, a non-empty list replaces the neon or lamp colour for signs,
    // lane numbers, lamps, dust motes and carpet confetti, mostly by taking index modulo size.
    std::vector<Rgba> partyLights; // coloured spots for a party theme; empty for none
    Rgba light;                    // lamp light on the table and lanes
    Rgba laneWood;
    Rgba felt;
    Rgba wood;
    Rgba trim;
    int lamps = 5;
    double lightStrength = 1.0;
    double vignette = 0.85;
    bool props = false;      // cards and a ball on the table (menu)
    bool signWord = true;    // the neon word on the back wall
    bool laneNumbers = true; // the lanes' numbers on the masking panel
    bool tiles = false;      // pack-list tiles of this background (open and locked)
    uint32_t seed = 1;
};

// Values missing from the recipe keep the struct's default or the one given here. Flags compare
// with the exact text "true", so any other spelling switches a flag off, including sign_word and
// lane_numbers, which are on when absent.
Theme readTheme(pugi::xml_node n) {
    Theme t;
    t.name = text(n, "name");
    t.horizon = number(n, "horizon", t.horizon);
    t.tableTop = number(n, "table_top", t.tableTop);
    t.farWidth = number(n, "far_width", t.farWidth);
    t.nearWidth = number(n, "near_width", t.nearWidth);
    t.lanes = integer(n, "lanes", t.lanes);
    t.wall = color(n, "wall", {0.16, 0.08, 0.06, 1});
    // The wall colour has to be read before these two, because the lower wall and the ceiling fall
    // back to shades of it when the recipe leaves them out.
    t.wallLow = color(n, "wall_low", shade(t.wall, 0.15));
    t.ceiling = color(n, "ceiling", shade(t.wall, -0.5));
    t.skyTop = color(n, "sky_top", {0.1, 0.1, 0.3, 1});
    t.skyBottom = color(n, "sky_bottom", {0.9, 0.5, 0.3, 1});
    t.windows = integer(n, "windows", 0);
    t.stars = integer(n, "stars", 0);
    t.moon = text(n, "moon") == "true";
    t.sun = text(n, "sun") == "true";
    t.mask = color(n, "mask", {0.3, 0.1, 0.08, 1});
    t.neon = color(n, "neon", {1, 0.5, 0.3, 1});
    t.partyLights = colors(n, "party");
    t.light = color(n, "light", {1, 0.85, 0.6, 1});
    t.laneWood = color(n, "lane_wood", {0.85, 0.66, 0.42, 1});
    t.felt = color(n, "felt", {0.1, 0.38, 0.24, 1});
    t.wood = color(n, "wood", {0.4, 0.2, 0.1, 1});
    t.trim = color(n, "trim", {0.95, 0.76, 0.38, 1});
    t.lamps = integer(n, "lamps", t.lamps);
    t.lightStrength = number(n, "light_strength", 1.0);
    t.vignette = number(n, "vignette", 0.85);
    t.props = text(n, "props") == "true";
    t.signWord = text(n, "sign_word", "true") == "true";
    t.laneNumbers = text(n, "lane_numbers", "true") == "true";
    t.tiles = text(n, "tiles") == "true";
    // The seed comes from the name alone, so a theme keeps its stars, confetti and textures from
    // bake to bake, while renaming it rearranges them all.
    t.seed = hashText(t.name.c_str());
    return t;
}

// Perspective of the lane floor: t = 0 at the far end, 1 at the table edge; u from -1 to 1
// across all lanes. Lines of constant u converge on one vanishing point.
struct Floor {
    // Half widths are in pixels. Both x and y are linear in t, so a line of constant u stays
    // straight on screen. Neither u nor t is clamped: the carpet uses u up to 3.2 and the pin deck
    // a slightly negative t.
    double cx, yFar, yNear, halfFar, halfNear;
    double y(double t) const { return yFar + (yNear - yFar) * t; }
    double half(double t) const { return halfFar + (halfNear - halfFar) * t; }
    double x(double u, double t) const { return cx + u * half(t); }
    // Depth-correct t for a fraction d of the real lane length (0 far, 1 near).
    double tAt(double d) const {
        // Screen width shrinks as one over distance, so the inverse half width is what changes
        // evenly along the real lane. Interpolate that, invert it back to a half width and solve
        // for t. With half widths 300 and 750, d = 0.5 gives a half width of about 428.6 and t of
        // about 0.286: the far half of the lane fills only 29% of its height. The two half widths
        // must be non-zero and different, as the formula divides by each and by their difference.
        double zf = 1.0 / halfFar, zn = 1.0 / halfNear;
        double z = zf + (zn - zf) * d;
        return (1.0 / z - halfFar) / (halfNear - halfFar);
    }
};

// Appends a patch of floor to the current path without painting it; the caller fills or clips.
// Four corners are enough because edges of constant u are straight on screen.
void quad(cairo_t* cr, const Floor& f, double u0, double u1, double t0, double t1) {
    cairo_move_to(cr, f.x(u0, t0), f.y(t0));
    cairo_line_to(cr, f.x(u1, t0), f.y(t0));
    cairo_line_to(cr, f.x(u1, t1), f.y(t1));
    cairo_line_to(cr, f.x(u0, t1), f.y(t1));
    cairo_close_path(cr);
}

// The masking panel hangs from the horizon, so moving the horizon moves the panel, the signs, the
// window height and the pin deck together. The default horizon of 165 puts the panel between 107
// and 141.
double maskTop(const Theme& th) {
    return th.horizon - 58;
}
double maskBottom(const Theme& th) {
    return th.horizon - 24;
}

// One arched window onto the sky of the theme's hour, with a skyline and its frame.
void drawWindow(cairo_t* cr, const Theme& th, Rng& rng, int i, double x, double y, double ww,
                double wh) {
    // The pane is a lambda because the outline is needed three times, for the glow, the clip and
    // the frame, and cairo drops the path after each clip or stroke.
    auto pane = [&](cairo_t* c) {
        cairo_move_to(c, x, y + wh);
        cairo_line_to(c, x, y + ww / 2);
        cairo_arc(c, x + ww / 2, y + ww / 2, ww / 2, M_PI, 2 * M_PI);
        cairo_line_to(c, x + ww, y + wh);
        cairo_close_path(c);
    };
    // Painted before the clip is set, so the sky's glow can spill past the pane onto the wall.
    softShadow(cr, pane, 0, 0, 18, withAlpha(th.skyBottom, 0.35));
    cairo_save(cr);
    pane(cr);
    cairo_clip(cr);
    linearSource(cr, 0, y, 0, y + wh, {{0, th.skyTop}, {1, th.skyBottom}});
    cairo_paint(cr);
    // Stars draw from the generator that drawWall shares with drawLampsAndBeams. Changing the
    // number of stars or windows therefore also shifts the skylines that follow and the dust motes
    // painted later.
    for (int s = 0; s < th.stars; ++s) {
        double sx = x + rng.range(0, ww), sy = y + rng.range(0, wh * 0.7);
        double r = rng.range(0.4, 1.3);
        cairo_arc(cr, sx, sy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.95, rng.range(0.4, 0.95));
        cairo_fill(cr);
    }
    // The moon shows only in the last window and the sun only in the first, so a theme with
    // several windows never repeats them.
    if (th.moon && i == th.windows - 1) {
        double mx = x + ww * 0.62, my = y + wh * 0.3;
        softShadow(cr, [&](cairo_t* c) { cairo_arc(c, mx, my, 16, 0, 2 * M_PI); }, 0, 0, 20,
                   {1, 1, 0.9, 0.6});
        cairo_arc(cr, mx, my, 16, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.98, 0.88, 1);
        cairo_fill(cr);
        // A second disc in the sky's colour, shifted up and to the right, covers most of the first
        // and leaves a crescent. At 0.85 opacity the dark side stays faintly visible.
        cairo_arc(cr, mx + 7, my - 4, 14, 0, 2 * M_PI);
        setSource(cr, withAlpha(th.skyTop, 0.85));
        cairo_fill(cr);
    }
    if (th.sun && i == 0) {
        double sx = x + ww * 0.45, sy = y + wh * 0.78;
        softShadow(cr, [&](cairo_t* c) { cairo_arc(c, sx, sy, 26, 0, 2 * M_PI); }, 0, 0, 30,
                   {1, 0.85, 0.5, 0.9});
        cairo_arc(cr, sx, sy, 24, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.93, 0.7, 1);
        cairo_fill(cr);
    }
    // A skyline of far roofs.
    double bx = x - 10;
    cairo_move_to(cr, x, y + wh);
    // Each roof adds a left and a right corner at its own height, and the next starts where it
    // ended, which gives a stepped outline. The row begins 10 pixels before the pane and runs at
    // least 10 past it; the clip trims the overhang.
    while (bx < x + ww + 10) {
        double bw = rng.range(10, 26), bh = rng.range(wh * 0.12, wh * 0.36);
        cairo_line_to(cr, bx, y + wh - bh);
        cairo_line_to(cr, bx + bw, y + wh - bh);
        bx += bw;
    }
    cairo_line_to(cr, x + ww, y + wh);
    cairo_close_path(cr);
    setSource(cr, mix(th.skyTop, {0, 0, 0, 1}, 0.55));
    cairo_fill(cr);
    // Lit windows in the skyline.
    for (int k = 0; k < 14; ++k) {
        cairo_rectangle(cr, x + rng.range(0, ww), y + wh - rng.range(3, wh * 0.28), 2, 2.5);
    }
    cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.7);
    cairo_fill(cr);
    // The clip has to go before the frame is stroked, otherwise the outer half of the 7 pixel line
    // would be cut away.
    cairo_restore(cr);
    // Frame and mullions.
    pane(cr);
    setSource(cr, shade(th.wood, -0.3));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_move_to(cr, x + ww / 2, y);
    cairo_line_to(cr, x + ww / 2, y + wh);
    cairo_move_to(cr, x, y + wh * 0.55);
    cairo_line_to(cr, x + ww, y + wh * 0.55);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// Paints from the back forwards: wall, seams, windows, then the beam over the top edge. The
// generator is passed on to the windows and advances with each one.
void drawWall(cairo_t* cr, const Theme& th, Rng& rng) {
    double top = maskTop(th) + 8;
    cairo_rectangle(cr, 0, 0, th.width, th.horizon + 5);
    linearSource(cr, 0, 0, 0, th.horizon, {{0, th.ceiling}, {0.25, th.wall}, {1, th.wallLow}});
    cairo_fill(cr);
    // Wall panelling: faint vertical seams.
    for (int i = 0; i < 16; ++i) {
        double x = i * th.width / 16.0 + 20;
        cairo_rectangle(cr, x, 24, 1.5, top - 24);
    }
    setSource(cr, withAlpha(shade(th.wall, -0.5), 0.5));
    cairo_fill(cr);
    if (th.windows > 0) {
        // Windows are 150 wide with equal gaps between them and at both ends: three leave (1024 -
        // 450) / 4 = 143.5 pixels each. Their height follows the horizon. At the default 165 it is
        // 115 - 40 = 75, exactly half the width, so the pane is a bare half circle; a lower
        // horizon line gives it straight sides.
        double ww = 150, wh = top - 40, gap = (th.width - th.windows * ww) / (th.windows + 1);
        for (int i = 0; i < th.windows; ++i) {
            drawWindow(cr, th, rng, i, gap + i * (ww + gap), 28, ww, wh);
        }
    }
    // Ceiling beam with lamps.
    cairo_rectangle(cr, 0, 0, th.width, 22);
    linearSource(cr, 0, 0, 0, 22, {{0, shade(th.ceiling, -0.3)}, {1, th.ceiling}});
    cairo_fill(cr);
}

// A neon tube along shape's outline: a wide coloured halo, the coloured tube, a white core.
void neonTube(cairo_t* cr, const Shape& shape, Rgba c, double width = 3.5) {
    // The halo goes down first so that the tube and its core stay sharp on top of it. The shape is
    // run again for each stroke because cairo_stroke clears the path, so it must build the same
    // outline every time it is called.
    softGlowStroke(cr, shape, width * 3, 14, withAlpha(c, 0.7));
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, withAlpha(c, 0.95));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    shape(cr);
    setSource(cr, withAlpha(mix(c, {1, 1, 1, 1}, 0.75), 0.95));
    cairo_set_line_width(cr, width * 0.35);
    cairo_stroke(cr);
}

void drawSigns(cairo_t* cr, const Theme& th, cairo_font_face_t* font) {
    // Signs and windows would occupy the same stretch of wall, so a theme with windows gets no
    // signs at all, whatever sign_word says.
    if (th.windows > 0) {
        return;
    }
    // Neon on the back wall: a pin and a star on each side, a word in the middle.
    double y = maskTop(th) * 0.5 + 8;
    // Signs shrink with the wall space above the panel and stop growing at 70. The default panel
    // top of 107 gives 107 * 0.62, about 66.
    double size = std::min(70.0, maskTop(th) * 0.62);
    for (int side : {-1, 1}) {
        double cx = th.width / 2.0 + side * 340;
        neonTube(
            cr, [&](cairo_t* c) { pinPath(c, cx - size * 0.42, y, size); }, th.neon);
        Rgba star = th.partyLights.empty() ? th.neon : th.partyLights[side < 0 ? 0 : 1];
        neonTube(
            cr,
            [&](cairo_t* c) { starPath(c, cx + size * 0.36, y, size * 0.33, size * 0.14, 5, 0.2); },
            star);
    }
    if (!th.signWord) {
        return;
    }
    // Takes the third party colour when there are at least three. With one or two, 2 modulo the
    // size is 0 and the first is used.
    Rgba word = th.partyLights.empty() ? mix(th.neon, th.light, 0.35)
                                       : th.partyLights[2 % th.partyLights.size()];
    neonTube(
        cr,
        [&](cairo_t* c) {
            // The font is selected inside the shape so that whichever context runs it, for the
            // halo or for the strokes, has the right face and size before the outline is built.
            useFont(c, font, size * 0.78);
            centredTextPath(c, "BOWLING", th.width / 2.0, y);
        },
        word, 2.6);
}

void drawMasking(cairo_t* cr, const Theme& th, const Floor& f, cairo_font_face_t* font) {
    double y0 = maskTop(th), y1 = maskBottom(th);
    // The panel reaches a little past the outer lanes at their far end. With the default widths
    // the lanes span 212 to 812 there and the panel 164 to 860.
    double x0 = f.x(-1.06, 0) - 30, x1 = f.x(1.06, 0) + 30;
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    linearSource(cr, 0, y0, 0, y1, {{0, shade(th.mask, 0.15)}, {1, shade(th.mask, -0.35)}});
    cairo_fill(cr);
    cairo_rectangle(cr, x0, y1 - 3, x1 - x0, 3);
    setSource(cr, withAlpha(th.neon, 0.9));
    cairo_fill(cr);
    softShadow(
        cr, [&](cairo_t* c) { cairo_rectangle(c, x0, y1 - 3, x1 - x0, 3); }, 0, 0, 10,
        withAlpha(th.neon, 0.8));
    // Lane numbers glowing on the panel.
    useFont(cr, font, 20);
    // Each number sits over the middle of its lane slot. For the first of six lanes u is -1 + 0.5
    // * 2 / 6, about -0.833, which lands at x = 262 with the default far width. Party colours
    // repeat when there are more lanes than colours.
    for (int i = 0; th.laneNumbers && i < th.lanes; ++i) {
        double u = -1 + (i + 0.5) * 2.0 / th.lanes;
        double cx = f.x(u, 0);
        std::string label = std::to_string(i + 1);
        Rgba c = th.partyLights.empty() ? th.neon : th.partyLights[i % th.partyLights.size()];
        softShadow(
            cr, [&](cairo_t* x) { centredTextPath(x, label, cx, (y0 + y1) / 2 - 2); }, 0, 0, 10,
            withAlpha(c, 0.9));
        centredTextPath(cr, label, cx, (y0 + y1) / 2 - 2);
        setSource(cr, mix(c, {1, 1, 1, 1}, 0.6));
        cairo_fill(cr);
    }
}

// Confetti shapes on a dark carpet, shrinking with distance: the floor beside the lanes.
void drawCarpet(cairo_t* cr, const Theme& th, const Floor& f) {
    // A generator of its own keeps the confetti in place when the number of windows or stars
    // changes.
    Rng rng(th.seed + 21);
    std::vector<Rgba> inks = th.partyLights;
    if (inks.empty()) {
        inks = {th.neon, th.trim, mix(th.neon, th.light, 0.5)};
    }
    for (int i = 0; i < 420; ++i) {
        // The depth is picked evenly along the real floor and then turned into t, so pieces crowd
        // together towards the far end as an even scatter would in perspective. Picking t directly
        // would spread them evenly over the screen and flatten the floor.
        double d = rng.uniform();
        double t = f.tAt(d);
        double side = rng.chance(0.5) ? -1 : 1;
        double u = side * rng.range(1.03, 3.2);
        double x = f.x(u, t), y = f.y(t);
        if (x < -20 || x > th.width + 20) {
            continue;
        }
        // Size follows the floor's width at that depth: 9 pixels at the near end and, with the
        // default widths, 300 / 750 * 9 = 3.6 at the far end.
        double k = f.half(t) / f.halfNear * 9;
        Rgba c = withAlpha(
            inks[static_cast<size_t>(rng.pick(0, static_cast<int>(inks.size()) - 1))], 0.5);
        int shape = rng.pick(0, 2);
        if (shape == 0) {
            cairo_arc(cr, x, y, k * 0.5, 0, 2 * M_PI);
        } else if (shape == 1) {
            starPath(cr, x, y, k * 0.6, k * 0.25, 5, rng.range(0, 1));
        } else {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.4);
            cairo_arc(cr, 0, 0, k * 0.8, 0, M_PI);
            // The squash is undone before stroking so that the streamer's line keeps an even
            // thickness. The path survives the restore, as cairo does not save it with the state.
            // This shape is stroked as an open arc, hence the continue past the shared fill.
            cairo_restore(cr);
            setSource(cr, c);
            cairo_set_line_width(cr, std::max(0.6, k * 0.15));
            cairo_stroke(cr);
            continue;
        }
        setSource(cr, c);
        cairo_fill(cr);
    }
}

// Lane i of n: gutters, polished boards with the pin lights' reflection, guide arrows, and
// the lit pin deck with its ten pins.
void drawLane(cairo_t* cr, const Theme& th, const Floor& f, int i, int n, double laneFrac) {
    // Each lane owns an equal slot of u, and the boards fill the middle laneFrac of it. For the
    // first of six lanes the slot runs from -1 to about -0.667 and the boards from about -0.967 to
    // -0.7. The gutters stop 0.012 short of the slot's edges, the half width of the dividers
    // drawLanes adds afterwards.
    double s0 = -1 + i * 2.0 / n, s1 = s0 + 2.0 / n;
    double mid = (s0 + s1) / 2, halfLane = (s1 - s0) * laneFrac / 2;
    double l0 = mid - halfLane, l1 = mid + halfLane;
    // Gutters.
    quad(cr, f, s0 + 0.012, l0, 0, 1);
    quad(cr, f, l1, s1 - 0.012, 0, 1);
    linearSource(cr, 0, f.y(0), 0, f.y(1), {{0, {0.05, 0.05, 0.06, 1}}, {1, {0.18, 0.18, 0.2, 1}}});
    cairo_fill(cr);
    // The lane: polished maple, brighter near.
    quad(cr, f, l0, l1, 0, 1);
    linearSource(
        cr, 0, f.y(0), 0, f.y(1),
        {{0, shade(th.laneWood, -0.45)}, {0.6, shade(th.laneWood, -0.1)}, {1, th.laneWood}});
    cairo_fill(cr);
    // Boards.
    for (int b = 1; b < 14; ++b) {
        double u = l0 + (l1 - l0) * b / 14;
        cairo_move_to(cr, f.x(u, 0), f.y(0));
        cairo_line_to(cr, f.x(u, 1), f.y(1));
    }
    setSource(cr, withAlpha(shade(th.laneWood, -0.5), 0.35));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // Reflection of the pin lights running down the polish.
    cairo_save(cr);
    quad(cr, f, l0, l1, 0, 1);
    cairo_clip(cr);
    double rt = f.tAt(0.5);
    quad(cr, f, mid - halfLane * 0.35, mid + halfLane * 0.35, 0, rt);
    linearSource(cr, 0, f.y(0), 0, f.y(rt),
                 {{0, withAlpha(th.light, 0.55)}, {1, withAlpha(th.light, 0)}});
    cairo_fill(cr);
    // Guide arrows.
    double at = f.tAt(0.72);
    for (int a = 0; a < 5; ++a) {
        double u = l0 + (l1 - l0) * (0.2 + 0.15 * a);
        double ta = at - std::abs(a - 2) * 0.012;
        cairo_move_to(cr, f.x(u, ta - 0.02), f.y(ta - 0.02));
        cairo_line_to(cr, f.x(u + 0.012, ta), f.y(ta));
        cairo_line_to(cr, f.x(u - 0.012, ta), f.y(ta));
        cairo_close_path(cr);
    }
    setSource(cr, withAlpha(shade(th.laneWood, -0.6), 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
    // Pin deck, lit from above, and the ten pins standing on it.
    double laneW = f.half(0) * (l1 - l0);
    double pinH = laneW * 0.22;
    double deckTop = maskBottom(th) - 2;
    cairo_move_to(cr, f.x(l0, 0) + 2, deckTop);
    cairo_line_to(cr, f.x(l1, 0) - 2, deckTop);
    cairo_line_to(cr, f.x(l1, 0.02), f.y(0.02));
    cairo_line_to(cr, f.x(l0, 0.02), f.y(0.02));
    cairo_close_path(cr);
    linearSource(
        cr, 0, deckTop, 0, f.y(0.02),
        {{0, shade(th.wall, -0.3)}, {0.5, mix(th.laneWood, th.light, 0.3)}, {1, th.laneWood}});
    cairo_fill(cr);
    softShadow(
        cr, [&](cairo_t* c) { quad(c, f, l0 + 0.02, l1 - 0.02, -0.02, 0.015); }, 0, 0, 10,
        withAlpha(th.light, 0.6));
    // Sideways and forward steps of the ten pins: four in the back row, then three, two and the
    // head pin nearest the player.
    const double spots[10][2] = {{0, 3}, {-0.5, 2}, {0.5, 2},  {-1, 1},  {0, 1},
                                 {1, 1}, {-1.5, 0}, {-0.5, 0}, {0.5, 0}, {1.5, 0}};
    // The list starts with the head pin, so it is walked backwards to paint the back row first and
    // let nearer pins overlap it.
    for (int p = 9; p >= 0; --p) {
        double px = f.x(mid, 0) + spots[p][0] * laneW * 0.2;
        double py = f.y(0) + spots[p][1] * 1.6 - pinH * 0.5;
        drawPin(cr, px, py, pinH);
    }
}

void drawLanes(cairo_t* cr, const Theme& th, const Floor& f) {
    int n = th.lanes;
    double laneFrac = 0.8; // of each lane slot; the rest is gutters and dividers
    // Floor under everything, with the alley's patterned carpet beside the lanes.
    cairo_rectangle(cr, 0, maskBottom(th) - 4, th.width, th.tableTop - maskBottom(th) + 8);
    linearSource(cr, 0, maskBottom(th), 0, th.tableTop,
                 {{0, shade(th.wallLow, -0.35)}, {1, shade(th.wallLow, -0.2)}});
    cairo_fill(cr);
    drawCarpet(cr, th, f);
    for (int i = 0; i < n; ++i) {
        drawLane(cr, th, f, i, n, laneFrac);
    }
    // Dividers between lanes catch the light.
    for (int i = 0; i <= n; ++i) {
        double u = -1 + i * 2.0 / n;
        quad(cr, f, u - 0.012, u + 0.012, 0, 1);
        linearSource(cr, 0, f.y(0), 0, f.y(1),
                     {{0, shade(th.wall, -0.2)}, {1, shade(th.wallLow, 0.15)}});
        cairo_fill(cr);
    }
    // Haze over the far end.
    cairo_rectangle(cr, 0, f.y(0) - 10, th.width, (f.y(1) - f.y(0)) * 0.6);
    linearSource(cr, 0, f.y(0) - 10, 0, f.y(0) + (f.y(1) - f.y(0)) * 0.6,
                 {{0, withAlpha(shade(th.wall, 0.1), 0.45)}, {1, withAlpha(th.wall, 0)}});
    cairo_fill(cr);
}

void drawLampsAndBeams(cairo_t* cr, const Theme& th, Rng& rng) {
    for (int i = 0; i < th.lamps; ++i) {
        double x = th.width * (i + 0.5) / th.lamps;
        Rgba c = th.partyLights.empty() ? th.light : th.partyLights[i % th.partyLights.size()];
        // The beam falls across the lanes onto the table.
        auto beam = [&](cairo_t* k) {
            cairo_move_to(k, x - 16, 20);
            cairo_line_to(k, x + 16, 20);
            cairo_line_to(k, x + 120, th.tableTop + 140);
            cairo_line_to(k, x - 120, th.tableTop + 140);
            cairo_close_path(k);
        };
        cairo_save(cr);
        // The beam is painted into a group and then laid over the scene with the screen operator,
        // which can only brighten what is below. The surrounding save and restore puts the normal
        // operator back for the lamp shade.
        cairo_push_group(cr);
        beam(cr);
        linearSource(cr, 0, 20, 0, th.tableTop + 140,
                     {{0, withAlpha(c, 0.22 * th.lightStrength)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
        cairo_paint(cr);
        cairo_restore(cr);
        // The lamp shade.
        cairo_move_to(cr, x - 20, 26);
        cairo_line_to(cr, x + 20, 26);
        cairo_line_to(cr, x + 11, 8);
        cairo_line_to(cr, x - 11, 8);
        cairo_close_path(cr);
        linearSource(cr, x - 20, 0, x + 20, 0,
                     {{0, shade(th.trim, -0.6)}, {0.4, th.trim}, {1, shade(th.trim, -0.7)}});
        cairo_fill(cr);
        cairo_rectangle(cr, x - 1, 0, 2, 9);
        setSource(cr, shade(th.trim, -0.5));
        cairo_fill(cr);
        softShadow(
            cr, [&](cairo_t* k) { cairo_arc(k, x, 27, 9, 0, 2 * M_PI); }, 0, 0, 16,
            withAlpha(mix(c, {1, 1, 1, 1}, 0.5), 0.95));
        // Squashing the circle only while the path is built gives the flat glowing mouth of the
        // lamp; the path keeps its shape after the restore.
        cairo_save(cr);
        cairo_translate(cr, x, 27);
        cairo_scale(cr, 1, 0.35);
        cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
        cairo_restore(cr);
        setSource(cr, mix(c, {1, 1, 1, 1}, 0.7));
        cairo_fill(cr);
    }
    // Motes of dust and soft bokeh in the air.
    for (int i = 0; i < 26; ++i) {
        // Motes can fall below the rail's top edge, but drawTable paints over that area later, so
        // the ones that count hang over the wall and lanes.
        double x = rng.range(0, th.width), y = rng.range(30, th.tableTop + 60);
        double r = rng.range(2, 9);
        Rgba c = th.partyLights.empty() ? th.light : th.partyLights[i % th.partyLights.size()];
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        radialSource(cr, x, y, 0, r, {{0, withAlpha(c, 0.28)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    }
}

void drawTable(cairo_t* cr, const Theme& th) {
    int w = th.width, h = th.height;
    double rail = 38, top = th.tableTop;
    double feltTop = top + rail;
    // Felt.
    Surface felt = feltTexture(w, static_cast<int>(h - feltTop) + 2, th.felt, th.seed + 3);
    cairo_rectangle(cr, 0, feltTop, w, h - feltTop);
    fillWithTexture(cr, felt.get(), 0, feltTop);
    cairo_new_path(cr);
    // The rail's shadow on the felt.
    cairo_rectangle(cr, 0, feltTop, w, 40);
    linearSource(cr, 0, feltTop, 0, feltTop + 40, {{0, {0, 0, 0, 0.55}}, {1, {0, 0, 0, 0}}});
    cairo_fill(cr);
    // A thin line marks the playing field.
    roundedRect(cr, 34, feltTop + 26, w - 68, h - feltTop - 60, 26);
    setSource(cr, withAlpha(th.trim, 0.22));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 42, feltTop + 34, w - 84, h - feltTop - 76, 20);
    setSource(cr, withAlpha(th.trim, 0.12));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A big pin pressed into the centre of the felt.
    double cx = w / 2.0, cy = (feltTop + h) / 2.0 + 10;
    cairo_arc(cr, cx, cy, 120, 0, 2 * M_PI);
    setSource(cr, withAlpha(shade(th.felt, 0.25), 0.16));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    pinPath(cr, cx, cy, 170);
    setSource(cr, withAlpha(shade(th.felt, 0.3), 0.12));
    cairo_fill(cr);
    // Rail: rounded wooden profile with a brass piping.
    WoodLook look{th.wood, 0.7, 1.6};
    Surface wood = woodTexture(w, static_cast<int>(rail), look, th.seed + 5);
    cairo_rectangle(cr, 0, top, w, rail);
    fillWithTexture(cr, wood.get(), 0, top);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, top, w, rail);
    // The gradient makes a flat strip look round: dark at the back edge, a narrow highlight about
    // 3 pixels in, then fading into shadow at the front. It must go over the wood texture, which
    // carries no such shading here.
    linearSource(cr, 0, top, 0, top + rail,
                 {{0, {0, 0, 0, 0.5}},
                  {0.08, withAlpha(mix(th.light, {1, 1, 1, 1}, 0.5), 0.55)},
                  {0.2, {1, 1, 1, 0.12}},
                  {0.45, {1, 1, 1, 0}},
                  {0.8, {0, 0, 0, 0.25}},
                  {1, {0, 0, 0, 0.65}}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, top + rail - 5, w, 3);
    linearSource(cr, 0, top + rail - 5, 0, top + rail - 2,
                 {{0, shade(th.trim, 0.4)}, {1, shade(th.trim, -0.4)}});
    cairo_fill(cr);
    // The rail's shadow falling on the lanes behind it is a dark band above.
    cairo_rectangle(cr, 0, top - 14, w, 14);
    linearSource(cr, 0, top - 14, 0, top, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0.5}}});
    cairo_fill(cr);
}

void drawLightPool(cairo_t* cr, const Theme& th) {
    double cx = th.width / 2.0, cy = th.tableTop + (th.height - th.tableTop) * 0.42;
    cairo_save(cr);
    // The clip keeps the lamp's pool on the table, although its radius of 560 would reach far up
    // the lanes.
    cairo_rectangle(cr, 0, th.tableTop, th.width, th.height - th.tableTop);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    radialSource(cr, cx, cy, 10, 560,
                 {{0, withAlpha(th.light, 0.34 * th.lightStrength)},
                  {0.5, withAlpha(th.light, 0.14 * th.lightStrength)},
                  {1, withAlpha(th.light, 0)}});
    cairo_paint(cr);
    cairo_restore(cr);
    if (!th.partyLights.empty()) {
        // Coloured spots drifting over the felt.
        for (size_t i = 0; i < th.partyLights.size(); ++i) {
            // Spots spread evenly from 15% to 85% of the width: three colours land at about 154,
            // 512 and 870. The max keeps a single colour from dividing by zero and leaves it at
            // 15%. These spots are not clipped, so the upper ones, centred 176 pixels below the
            // rail's top, also tint the lanes.
            double x = th.width * (0.15 + 0.7 * i / std::max<size_t>(1, th.partyLights.size() - 1));
            double y = th.tableTop + 140 + 180 * ((i % 2) ? 1 : 0.2);
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
            radialSource(
                cr, x, y, 0, 260,
                {{0, withAlpha(th.partyLights[i], 0.2)}, {1, withAlpha(th.partyLights[i], 0)}});
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
}

void drawVignette(cairo_t* cr, const Theme& th) {
    double cx = th.width / 2.0, cy = th.height * 0.52;
    // Scaling y turns the circular gradient into a wide ellipse, and dividing the centre by the
    // same 0.8 keeps it where it was meant to be. The matrix is reset to identity rather than
    // restored, so the caller must not rely on a transform of its own.
    cairo_scale(cr, 1, 0.8);
    radialSource(cr, cx, cy / 0.8, th.width * 0.25, th.width * 0.72,
                 {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, th.vignette}}});
    cairo_paint(cr);
    cairo_identity_matrix(cr);
}

void drawProps(PictureKit& kit, cairo_t* cr, const Theme& th) {
    // A royal hand fanned out on the left and a ball resting on the right.
    CardStyle style;
    style.suitColors[0] = {0.11, 0.11, 0.14, 1};
    style.suitColors[1] = {0.78, 0.12, 0.17, 1};
    style.suitColors[2] = {0.11, 0.11, 0.14, 1};
    style.suitColors[3] = {0.78, 0.12, 0.17, 1};
    style.rankFont = kit.font("Lato-Black.ttf");
    // The card is laid out around the origin, so the rotation and scaling below act on its middle.
    CardGeometry g{-36, -52, 72, 104, 7};
    const int hand[5][2] = {{9, 0}, {10, 0}, {11, 0}, {12, 0}, {0, 0}};
    double px = 175, py = th.height - 125;
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        // Moving to a point 120 pixels below the hand, turning, and moving back up makes all cards
        // pivot on that point like a held fan. The angles run from -0.42 to 0.42 radians, and each
        // card overlaps the one to its left.
        cairo_translate(cr, px, py + 120);
        cairo_rotate(cr, -0.42 + i * 0.21);
        cairo_translate(cr, 0, -120);
        cairo_scale(cr, 1.25, 1.25);
        drawFaceBackground(cr, g, style, false);
        drawValue(cr, g, style, hand[i][0], static_cast<Suit>(hand[i][1]));
        cairo_restore(cr);
    }
    double bx = th.width - 170, by = th.height - 110, r = 62;
    softShadow(cr,
               [&](cairo_t* c) {
                   cairo_save(c);
                   cairo_translate(c, bx + 16, by + r * 0.85);
                   cairo_scale(c, 1.4, 0.35);
                   cairo_arc(c, 0, 0, r, 0, 2 * M_PI);
                   cairo_restore(c);
               },
               0, 0, 14, {0, 0, 0, 0.65});
    drawBall(cr, bx, by, r, 0.12, 0.25, 0.62);
    cairo_save(cr);
    cairo_translate(cr, bx - 130, by + 38);
    cairo_rotate(cr, -1.35);
    softShadow(cr, [&](cairo_t* c) { pinPath(c, 0, 8, 120); }, 0, 0, 8, {0, 0, 0, 0.55});
    drawPin(cr, 0, 0, 120);
    cairo_restore(cr);
}

void padlockPath(cairo_t* cr, double cx, double cy, double s) {
    // Starts a fresh subpath so that the first arc is not joined by a line to an earlier point.
    // The outer arc and the reversed inner arc close into a half ring, and two short legs overlap
    // both the ring and the body so no seam shows.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.12, s * 0.28, M_PI, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy - s * 0.12, s * 0.17, 2 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_rectangle(cr, cx - s * 0.28, cy - s * 0.13, s * 0.11, s * 0.1);
    cairo_rectangle(cr, cx + s * 0.17, cy - s * 0.13, s * 0.11, s * 0.1);
    roundedRect(cr, cx - s * 0.4, cy - s * 0.05, s * 0.8, s * 0.55, s * 0.08);
}

// The pack list shows each alley as a framed picture; a locked pack greys it out.
void saveTiles(PictureKit& kit, const Theme& th, cairo_surface_t* picture) {
    const int w = 248, h = 192, m = 8;
    // Both tiles are built from the picture again; the second pass then greys its own copy and
    // adds the padlock.
    for (int locked = 0; locked < 2; ++locked) {
        Surface tile = makeSurface(w, h);
        cairo_t* cr = cairo_create(tile.get());
        // The frame sits 2 pixels higher than centred, leaving 10 pixels below it for the shadow,
        // which falls downwards.
        double x = m, y = m - 2, iw = w - 2 * m, ih = h - 2 * m;
        auto frame = [&](cairo_t* c) { roundedRect(c, x, y, iw, ih, 14); };
        softShadow(cr, frame, 0, 3, 6, {0, 0, 0, 0.6});
        frame(cr);
        linearSource(cr, 0, y, 0, y + ih,
                     {{0, shade(th.trim, 0.3)}, {0.5, th.trim}, {1, shade(th.trim, -0.45)}});
        cairo_fill(cr);
        cairo_save(cr);
        roundedRect(cr, x + 5, y + 5, iw - 10, ih - 10, 10);
        cairo_clip(cr);
        cairo_translate(cr, x + 5, y + 5);
        cairo_scale(cr, (iw - 10) / th.width, (ih - 10) / th.height);
        cairo_set_source_surface(cr, picture, 0, 0);
        // The picture shrinks to little more than a fifth of its size, 222 pixels from 1024, so
        // the best filter is chosen to keep thin lines from breaking up.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
        roundedRect(cr, x + 5, y + 5, iw - 10, ih - 10, 10);
        linearSource(cr, 0, y, 0, y + ih * 0.5, {{0, {1, 1, 1, 0.3}}, {1, {1, 1, 1, 0}}});
        cairo_fill(cr);
        innerShadow(cr, [&](cairo_t* c) { roundedRect(c, x + 5, y + 5, iw - 10, ih - 10, 10); }, 0,
                    2, 5, {0, 0, 0, 0.6});
        cairo_destroy(cr);
        if (locked) {
            // Greying runs before the padlock is drawn, so the lock keeps its gold. Alpha is
            // passed through unchanged, which preserves the rounded frame and its soft shadow.
            mapPixels(tile.get(), [](int, int, Rgba c) {
                Rgba g = desaturate(c, 0.85);
                return Rgba{g.r * 0.55, g.g * 0.55, g.b * 0.55, c.a};
            });
            cr = cairo_create(tile.get());
            padlockPath(cr, w / 2.0, h / 2.0, 70);
            // The outline is copied so that the shadow and the fill can both replay it. The
            // current path is then cleared, and the copy is freed only after its last use.
            cairo_path_t* path = cairo_copy_path(cr);
            cairo_new_path(cr);
            softShadow(cr, [&](cairo_t* c) { cairo_append_path(c, path); }, 0, 3, 5,
                       {0, 0, 0, 0.7});
            cairo_append_path(cr, path);
            linearSource(
                cr, 0, h / 2.0 - 30, 0, h / 2.0 + 35,
                {{0, {1, 0.92, 0.6, 1}}, {0.5, {0.9, 0.68, 0.25, 1}}, {1, {0.6, 0.4, 0.12, 1}}});
            cairo_fill(cr);
            cairo_path_destroy(path);
            cairo_arc(cr, w / 2.0, h / 2.0 + 12, 6, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.25, 0.14, 0.04, 1);
            cairo_fill(cr);
            cairo_destroy(cr);
        }
        kit.save(tile.get(), th.name + (locked ? "_tile_locked" : "_tile"), w, h);
    }
}

// Paints back to front, and the order matters: the table hides the lower ends of lanes and beams,
// the light pool brightens the finished table, and the vignette darkens the props too.
void paintBackground(PictureKit& kit, const Theme& th) {
    Surface s = makeSurface(th.width, th.height);
    cairo_t* cr = cairo_create(s.get());
    Rng rng(th.seed);
    // The floor's near end lies 40 pixels below the top of the rail, so the lanes run on
    // underneath it and no gap opens at the table's edge.
    Floor f{th.width / 2.0, th.horizon, th.tableTop + 40, th.farWidth / 2, th.nearWidth / 2};
    cairo_font_face_t* font = kit.font("Lato-Black.ttf");
    drawWall(cr, th, rng);
    drawSigns(cr, th, kit.font("Lato-Bold.ttf"));
    drawLanes(cr, th, f);
    drawMasking(cr, th, f, font);
    drawLampsAndBeams(cr, th, rng);
    drawTable(cr, th);
    drawLightPool(cr, th);
    if (th.props) {
        drawProps(kit, cr, th);
    }
    drawVignette(cr, th);
    cairo_destroy(cr);
    // Grain works on the pixels themselves, so the drawing context is closed first. The tiles are
    // made afterwards from the finished picture.
    addGrain(s.get(), 0.025, th.seed + 9);
    kit.save(s.get(), th.name, th.width, th.height);
    if (th.tiles) {
        saveTiles(kit, th, s.get());
    }
}

} // namespace

int bakeBackgrounds(PictureKit& kit, pugi::xml_node root) {
    std::string base = kit.folder;
    for (pugi::xml_node n : root.children("background")) {
        // A background may name its own folder; one that does not uses the kit's original folder,
        // not the one of the background before it. The original is put back after the loop for
        // whoever uses the kit next.
        kit.folder = text(n, "folder", base);
        paintBackground(kit, readTheme(n));
    }
    kit.folder = base;
    // The failure count belongs to the kit and is not reset here, so failures already counted
    // before this call also give -1.
    return kit.failures == 0 ? 1 : -1;
}

} // namespace bake
