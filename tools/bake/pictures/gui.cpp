// The GUI strips: buttons, check boxes, the switch, panels and frames, sliders, the progress
// bar, list box and text box pieces, page marks and icon buttons.
#include "tools/bake/pictures/gui.h"

#include "tools/bake/common/noise.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/pictures/gloss.h"
#include "tools/bake/pictures/icons.h"
#include "tools/bake/pictures/materials.h"
#include "tools/bake/pictures/shapes.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace bake {

namespace {

using Schemes = std::map<std::string, Scheme>;

// The values fill Scheme by position, so this order must match the order of its fields. The glyph
// colour is the one entry given a default here, opaque white, so a recipe can leave it out.
Scheme readScheme(pugi::xml_node n) {
    return {color(n, "base"), color(n, "light"), color(n, "dark"), color(n, "rim"),
            color(n, "glyph", {1, 1, 1, 1})};
}

// Returns a copy of the scheme named by the element. An unknown name prints a message and falls
// back to the first entry of the map, which is the first by name and not the first in the recipe;
// with no schemes at all the result is a default Scheme. The fallback leaves kit.failures alone,
// so a misspelt scheme name does not make the bake fail.
Scheme schemeOf(const Schemes& schemes, pugi::xml_node n) {
    auto it = schemes.find(text(n, "scheme"));
    if (it != schemes.end()) {
        return it->second;
    }
    std::fprintf(stderr, "unknown scheme '%s', using the first\n", text(n, "scheme").c_str());
    return schemes.empty() ? Scheme{} : schemes.begin()->second;
}

// ---- buttons ---------------------------------------------------------------------------

void button(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int w = integer(n, "width", 200), h = integer(n, "height", 56);
    // The margin grows with the height but stays at four pixels or more, to leave room for the
    // shadow and hover glow. For the default 200 x 56 frame it is round(5.6) = 6, which gives a
    // body of 188 x 44 and a corner radius of 44 * 0.45 = 19.8.
    double pad = std::max(4.0, std::round(h * 0.1));
    double radius = number(n, "radius", (h - 2 * pad) * 0.45);
    // The frame index is used directly as the widget state, so the strip follows the numbering of
    // WidgetState. The body starts at pad - 1 and ends at h - pad - 1, one pixel above centre,
    // which leaves more room for the shadow below: in a 56 pixel frame it spans 5 to 49.
    Surface s = paintFrames(w, h, 5, 1, 5, [&](cairo_t* cr, int state) {
        auto shape = pillShape(pad, pad - 1, w - 2 * pad, h - 2 * pad, radius);
        paintGlossy(cr, shape, pad - 1, h - pad - 1, scheme, state);
    });
    kit.save(s.get(), text(n, "name"), w, h, 5, 1, 5);
}

void iconButton(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int size = integer(n, "size", 56);
    std::string icon = text(n, "icon");
    // With the default size of 56 the margin is 6, the radius 28 - 6 = 22 and the icon 0.5 * 44 =
    // 22 pixels. icon_scale is therefore a fraction of the body's diameter, not of the whole
    // frame.
    double pad = std::max(4.0, std::round(size * 0.1));
    double r = size / 2.0 - pad;
    double iconSize = number(n, "icon_scale", 0.5) * 2 * r;
    Surface s = paintFrames(size, size, 5, 1, 5, [&](cairo_t* cr, int state) {
        double cx = size / 2.0, cy = size / 2.0 - 1;
        paintGlossy(cr, circleShape(cx, cy, r), cy - r, cy + r, scheme, state);
        // paintGlossy takes the plain scheme together with the state, but the icon is painted
        // separately, so its colour has to be adjusted for the state here.
        Scheme look = schemeFor(scheme, state);
        cairo_save(cr);
        // The icon moves down one pixel with the pressed body. The shift sits between save and
        // restore so that it cannot carry over into later drawing.
        if (state == Pressed) {
            cairo_translate(cr, 0, 1);
        }
        iconPath(cr, icon, cx, cy, iconSize);
        embossFill(cr, look.glyph, 1.5);
        cairo_restore(cr);
    });
    kit.save(s.get(), text(n, "name"), size, size, 5, 1, 5);
}

// ---- check box and switch ---------------------------------------------------------------

void checkbox(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int size = integer(n, "size", 40);
    // For the default size of 40 the margin is 4, the box 32 and the corner radius about 7. The
    // margin is rounded, so the box edges fall on whole pixels, which the half-pixel outline
    // further down depends on.
    double pad = std::max(3.0, std::round(size * 0.1));
    double box = size - 2 * pad;
    double radius = box * 0.22;
    Rgba field = color(n, "field", {0.99, 0.96, 0.9, 1});
    Surface s = paintFrames(size, size, 5, 1, 5, [&](cairo_t* cr, int state) {
        auto shape = pillShape(pad, pad - 1, box, box, radius);
        if (state == Checked) {
            // The mark alone: it is drawn over the box of the current state.
            double cx = size * 0.52, cy = size * 0.46;
            checkPath(cr, cx, cy, box * 0.95);
            // The tick's outline is needed for the shadow, the rim and the fill. It is copied
            // because the shadow routine receives a callback that builds the path itself. The copy
            // belongs to this function and must be destroyed before the early return.
            cairo_path_t* path = cairo_copy_path(cr);
            cairo_new_path(cr);
            softShadow(cr,
                       [&](cairo_t* c) {
                           // Appending adds to whatever path the context already holds, so the
                           // path is cleared first to keep stray outlines out of the shadow.
                           cairo_new_path(c);
                           cairo_append_path(c, path);
                       },
                       0, 1.5, 2.5, {0, 0, 0, 0.5});
            cairo_append_path(cr, path);
            setSource(cr, scheme.rim);
            cairo_set_line_width(cr, 2.5);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The stroke keeps the path for the fill that follows. That fill covers the inner half
            // of the 2.5 pixel line, so about 1.25 pixels of rim remain visible around the tick.
            cairo_stroke_preserve(cr);
            linearSource(cr, 0, cy - box / 2, 0, cy + box / 2,
                         {{0, scheme.light}, {0.5, scheme.base}, {1, scheme.dark}});
            cairo_fill(cr);
            cairo_path_destroy(path);
            return;
        }
        Scheme look = schemeFor(scheme, state);
        auto outer = [&](cairo_t* c) { shape(c, 0); };
        // The shadow, and on hover the glow, are painted before the body so that the body covers
        // their middle and leaves just the soft edge around it. A disabled box gets half the usual
        // shadow strength.
        softShadow(cr, outer, 0, 2, 4, {0, 0, 0, state == Disabled ? 0.2 : 0.4});
        if (state == Hover) {
            softShadow(cr, outer, 0, 0, 7, withAlpha(look.light, 0.8));
        }
        shape(cr, 0);
        linearSource(cr, 0, pad, 0, pad + box, {{0, look.light}, {0.5, look.base}, {1, look.dark}});
        cairo_fill(cr);
        // A one-pixel line centred half a pixel inside the edge covers exactly one row of pixels.
        // Without the inset it would straddle two rows and look blurred.
        shape(cr, 0.5);
        setSource(cr, withAlpha(look.rim, 0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        auto inner = [&](cairo_t* c) { shape(c, std::max(3.0, box * 0.13)); };
        inner(cr);
        // The field colour is not part of the scheme, so schemeFor does not touch it. The disabled
        // and pressed looks are worked out here by hand: darkened and greyed for the first,
        // slightly darkened for the second.
        Rgba f = state == Disabled ? desaturate(shade(field, -0.15), 1) : field;
        if (state == Pressed) {
            f = shade(f, -0.1);
        }
        setSource(cr, f);
        cairo_fill(cr);
        // This has to come after the fill, which would otherwise hide it. A deeper offset and a
        // wider blur make the pressed field look pushed further in.
        innerShadow(cr, inner, 0, state == Pressed ? 2.5 : 1.5, state == Pressed ? 4 : 3,
                    {0, 0, 0, 0.45});
    });
    kit.save(s.get(), text(n, "name"), size, size, 5, 1, 5);
}

// Saves two separate pictures, the track and the knob, instead of a strip of states. The scheme
// colours the "on" half, while the "off" half has its own colour in the recipe. With the defaults
// the track is 100 x 44 and the knob 44 - 4 = 40 pixels square.
void switchPictures(PictureKit& kit, pugi::xml_node n, const Scheme& on) {
    int w = integer(n, "width", 100), h = integer(n, "height", 44);
    int k = integer(n, "knob_size", h - 4);
    Rgba off = color(n, "off", {0.42, 0.4, 0.38, 1});
    Surface panel = makeSurface(w, h);
    {
        cairo_t* cr = cairo_create(panel.get());
        double pad = 3;
        auto shape = pillShape(pad, pad, w - 2 * pad, h - 2 * pad, (h - 2 * pad) / 2);
        softShadow(cr, [&](cairo_t* c) { shape(c, 0); }, 0, 1.5, 3, {0, 0, 0, 0.4});
        shape(cr, 0);
        setSource(cr, on.rim);
        cairo_fill(cr);
        cairo_save(cr);
        // The two halves are plain rectangles meeting at w / 2. The clip gives them their round
        // outer ends and keeps 1.5 pixels of the rim colour visible around them, while the seam in
        // the middle stays straight.
        shape(cr, 1.5);
        cairo_clip(cr);
        linearSource(cr, 0, pad, 0, h - pad,
                     {{0, shade(on.dark, -0.1)}, {0.6, on.base}, {1, on.light}});
        cairo_rectangle(cr, 0, 0, w / 2.0, h);
        cairo_fill(cr);
        linearSource(cr, 0, pad, 0, h - pad,
                     {{0, shade(off, -0.25)}, {0.6, off}, {1, shade(off, 0.2)}});
        cairo_rectangle(cr, w / 2.0, 0, w / 2.0, h);
        cairo_fill(cr);
        cairo_restore(cr);
        innerShadow(cr, [&](cairo_t* c) { shape(c, 1.5); }, 0, 2.5, 5, {0, 0, 0, 0.55});
        // The symbol beside the knob: a tick when on (knob right), a ring when off.
        double sym = h * 0.36;
        // The symbols are placed by the knob size and mirrored about the middle. With a 40 pixel
        // knob and a 100 pixel track the tick is centred at 28 and the ring at 72.
        double left = k * 0.7;
        checkPath(cr, left, h / 2.0, sym);
        embossFill(cr, {1, 1, 1, 0.95}, 1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w - left, h / 2.0, sym * 0.34, 0, 2 * M_PI);
        // The inner circle runs in the opposite direction to the outer one. Under cairo's default
        // winding rule the two cancel inside it, which leaves a hole; two arcs in the same
        // direction would fill a solid disc.
        cairo_arc_negative(cr, w - left, h / 2.0, sym * 0.2, 2 * M_PI, 0);
        embossFill(cr, {0.92, 0.9, 0.88, 0.9}, 1);
        cairo_destroy(cr);
    }
    kit.save(panel.get(), text(n, "panel"), w, h);

    Surface knob = makeSurface(k, k);
    {
        cairo_t* cr = cairo_create(knob.get());
        double r = k / 2.0 - 3;
        // The glyph entry is left empty because nothing is drawn on the knob. The other colours
        // are fixed, so the knob looks the same whatever scheme the element names.
        Scheme cream{
            {0.97, 0.94, 0.88, 1}, {1, 1, 1, 1}, {0.8, 0.76, 0.7, 1}, {0.45, 0.4, 0.35, 1}, {}};
        paintGlossy(cr, circleShape(k / 2.0, k / 2.0 - 1, r), k / 2.0 - 1 - r, k / 2.0 - 1 + r,
                    cream, Normal);
        cairo_destroy(cr);
    }
    kit.save(knob.get(), text(n, "knob"), k, k);
}

// ---- panels -------------------------------------------------------------------------------

struct PanelLook {
    WoodLook wood;
    Rgba felt;
    Rgba trim;
    double rim = 14;
    double radius = 20;
    double shadow = 12;
    bool cream = false;
    // For the nine-piece frame: shading that changes along an edge would band when the piece
    // repeats, so only the rim's thickness is shaded.
    bool tiled = false;
};

// Reads the look shared by whole panels and nine-piece frames. Any style other than exactly
// "cream" selects wood and felt. The tiled flag is not read from the recipe; panel9 sets it
// afterwards.
PanelLook readPanelLook(pugi::xml_node n) {
    PanelLook look;
    look.wood.base = color(n, "wood", {0.42, 0.23, 0.11, 1});
    look.felt = color(n, "felt", {0.12, 0.36, 0.24, 1});
    look.trim = color(n, "trim", {0.93, 0.76, 0.38, 1});
    look.rim = number(n, "rim", 14);
    look.radius = number(n, "radius", 20);
    look.shadow = number(n, "shadow", 12);
    look.cream = text(n, "style") == "cream";
    return look;
}

// Paints a framed panel whose outer edge is the rectangle (x, y, w, h). The wood and felt
// textures are placed in absolute coordinates, so the nine-piece frame can be cut from the
// same painting and still tile.
void paintPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look,
                cairo_surface_t* wood, cairo_surface_t* felt) {
    auto outer = [&](cairo_t* c) { roundedRect(c, x, y, w, h, look.radius); };
    // The inner corner is tighter than the outer one, so the rim keeps an even look around the
    // bend. With rim 14 and radius 20 it is 20 - 9.8 = 10.2, and it stops at 2 when a thick rim
    // would push it to zero or below.
    double ri = look.rim;
    auto inner = [&](cairo_t* c) {
        roundedRect(c, x + ri, y + ri, w - 2 * ri, h - 2 * ri,
                    std::max(2.0, look.radius - ri * 0.7));
    };
    softShadow(cr, outer, 0, look.shadow * 0.45, look.shadow, {0, 0, 0, 0.55});
    outer(cr);
    // The tiled cream rim uses a flat colour plus light that fades out within 8 percent of the top
    // and bottom. With piece 40 and shadow 12 the panel spans about 5.8 to 110.4, so the clear
    // band runs from about 14 to 102. The middle row, 40 to 80, lies wholly inside it and can
    // repeat without bands.
    if (look.cream && look.tiled) {
        setSource(cr, {0.78, 0.6, 0.34, 1});
        cairo_fill(cr);
        outer(cr);
        linearSource(cr, 0, y, 0, y + h,
                     {{0, {1, 0.95, 0.8, 0.45}},
                      {0.08, {1, 1, 1, 0}},
                      {0.92, {0, 0, 0, 0}},
                      {1, {0, 0, 0, 0.25}}});
        cairo_fill(cr);
    } else if (look.cream) {
        linearSource(cr, 0, y, 0, y + h, {{0, {0.86, 0.7, 0.42, 1}}, {1, {0.62, 0.45, 0.22, 1}}});
        cairo_fill(cr);
    } else {
        // This branch is where the wood texture is used; the cream looks are painted from colours
        // and gradients and ignore both textures. The path is cleared afterwards so that nothing
        // left over joins the next outline.
        fillWithTexture(cr, wood, 0, 0);
        cairo_new_path(cr);
        // Light from above on the rim.
        outer(cr);
        linearSource(cr, 0, y, 0, y + h,
                     {{0, {1, 0.95, 0.85, 0.22}},
                      {0.08, {1, 1, 1, 0}},
                      {0.92, {0, 0, 0, 0}},
                      {1, {0, 0, 0, 0.3}}});
        cairo_fill(cr);
    }
    // An inset of half the line width keeps the dark outline inside the panel's outer edge, so it
    // does not spread onto the shadow.
    roundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, look.radius);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    // Gold inlay just inside the rim.
    roundedRect(cr, x + ri - 4, y + ri - 4, w - 2 * ri + 8, h - 2 * ri + 8,
                std::max(2.0, look.radius - ri * 0.7 + 4));
    cairo_set_line_width(cr, 1.6);
    setSource(cr, withAlpha(look.trim, 0.9));
    cairo_stroke(cr);
    inner(cr);
    if (look.cream && look.tiled) {
        setSource(cr, {0.98, 0.95, 0.88, 1});
        cairo_fill(cr);
    } else if (look.cream) {
        linearSource(cr, 0, y + ri, 0, y + h - ri,
                     {{0, {0.99, 0.97, 0.92, 1}}, {1, {0.95, 0.9, 0.8, 1}}});
        cairo_fill(cr);
    } else {
        fillWithTexture(cr, felt, 0, 0);
        cairo_new_path(cr);
    }
    // Painted last so that the rim's shade falls on the finished felt or paper and makes the
    // centre look sunken.
    innerShadow(cr, inner, 0, 3, 10, {0, 0, 0, 0.6});
}

void panel(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 480), h = integer(n, "height", 320);
    PanelLook look = readPanelLook(n);
    // The seed comes from the panel's name, so panels with different names can differ in grain
    // without a seed in the recipe. The felt takes the next seed so that its noise does not follow
    // the wood's.
    uint32_t seed = hashText(text(n, "name").c_str());
    Surface wood = woodTexture(w, h, look.wood, seed);
    Surface felt = feltTexture(w, h, look.felt, seed + 1);
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    // The margin is wider below than above because the shadow falls downwards. With shadow 12
    // there are 12 pixels at the left, right and bottom and 7.2 at the top, so a 480 x 320 picture
    // holds a panel of 456 x 300.8.
    double m = look.shadow;
    paintPanel(cr, m, m * 0.6, w - 2 * m, h - 1.6 * m, look, wood.get(), felt.get());
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

// Nine pieces cut from one painted panel of 3 x 3 pieces; edges and centre are uniform along
// the direction in which the widget repeats them.
void panel9(PictureKit& kit, pugi::xml_node n) {
    // A piece must be large enough to hold a whole corner, margin included, or the curve would run
    // into the pieces that repeat. With the defaults the margin is 12 * 0.8 = 9.6 and the radius
    // 20, so the curve ends at 29.6, inside the 40 pixel corner piece.
    int p = integer(n, "piece", 40);
    PanelLook look = readPanelLook(n);
    look.tiled = true;
    std::string prefix = text(n, "prefix");
    uint32_t seed = hashText(prefix.c_str());
    int full = 3 * p;
    // Grain parallel to every edge: horizontal wood for the whole picture, and the side pieces
    // get their own vertical grain below.
    WoodLook horizontal = look.wood;
    // The texture repeats once per piece, so the right edge of a middle piece continues into its
    // own left edge when the widget lays copies side by side. The felt gets the same period for
    // the same reason.
    horizontal.period = p;
    WoodLook vertical = look.wood;
    vertical.vertical = true;
    vertical.period = p;
    Surface woodH = woodTexture(full, full, horizontal, seed);
    Surface woodV = woodTexture(full, full, vertical, seed);
    Surface felt = feltTexture(full, full, look.felt, seed + 1, p);
    double m = look.shadow * 0.8;
    // Paints the complete panel with the given wood. It is called once for each grain direction
    // with the same geometry, so pieces taken from either painting fit together at the rim, inlay
    // and shadow.
    auto paintWith = [&](cairo_surface_t* wood) {
        Surface s = makeSurface(full, full);
        cairo_t* cr = cairo_create(s.get());
        paintPanel(cr, m, m * 0.6, full - 2 * m, full - 1.6 * m, look, wood, felt.get());
        cairo_destroy(cr);
        return s;
    };
    Surface withH = paintWith(woodH.get());
    Surface withV = paintWith(woodV.get());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Just the left and right pieces of the middle row take the vertical grain. The
            // corners, top, bottom and centre come from the horizontal painting.
            bool side = row == 1 && col != 1;
            Surface piece = makeSurface(p, p);
            cairo_t* cr = cairo_create(piece.get());
            // The painting is shifted so that the wanted cell lands on the piece's origin. Row 1,
            // column 2 is drawn at (-80, -40) for a piece of 40 and saved as prefix_2_3: row
            // first, counting from one.
            cairo_set_source_surface(cr, (side ? withV : withH).get(), -col * p, -row * p);
            cairo_paint(cr);
            cairo_destroy(cr);
            std::string name =
                prefix + "_" + std::to_string(row + 1) + "_" + std::to_string(col + 1);
            kit.save(piece.get(), name, p, p);
        }
    }
}

// ---- sliders, bars, lists -----------------------------------------------------------------

// A recessed groove from x0 to x1 (rounded ends unless cut), centred on cy.
void groove(cairo_t* cr, double x0, double x1, double cy, double thick, bool roundLeft,
            bool roundRight, Rgba fill, bool lit) {
    // A cut end is still drawn round, but pushed r + 2 pixels outwards, so the curve is over
    // before the requested end and the groove is straight there. With thickness 12.8 and x0 = -10
    // the shape starts at -18.4 and its curve ends at -12.
    double r = thick / 2;
    auto shape = [&](cairo_t* c) {
        double l = roundLeft ? x0 : x0 - r - 2;
        double rr = roundRight ? x1 : x1 + r + 2;
        roundedRect(c, l, cy - r, rr - l, thick, r);
    };
    shape(cr);
    // Dark at the top and lighter at the bottom, the reverse of a raised body, makes the groove
    // look hollow. A lit groove gets a weaker inner shadow and a gloss on its upper half, so it
    // reads as filled.
    linearSource(cr, 0, cy - r, 0, cy + r,
                 {{0, shade(fill, -0.35)}, {0.5, fill}, {1, shade(fill, 0.18)}});
    cairo_fill(cr);
    innerShadow(cr, shape, 0, 2, 4, {0, 0, 0, lit ? 0.35 : 0.65});
    if (lit) {
        cairo_save(cr);
        shape(cr);
        cairo_clip(cr);
        linearSource(cr, 0, cy - r, 0, cy, {{0, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}});
        cairo_rectangle(cr, x0 - r - 2, cy - r + 1.5, x1 - x0 + 2 * r + 4, r * 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void simpleSlider(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int w = integer(n, "width", 280), h = integer(n, "height", 24);
    int k = integer(n, "runner_size", 36);
    double thick = h * 0.55;
    Rgba empty = color(n, "empty", {0.2, 0.14, 0.1, 1});
    // Frame 0 is the empty track and frame 1 the lit one. Both have the same geometry, so one can
    // be laid over the other without a visible shift.
    Surface track = paintFrames(w, h, 2, 1, 2, [&](cairo_t* cr, int frame) {
        double r = thick / 2 + 2;
        auto rim = [&](cairo_t* c) { roundedRect(c, 2, h / 2.0 - r, w - 4, 2 * r, r); };
        softShadow(cr, rim, 0, 1, 2, {1, 1, 1, 0.25});
        rim(cr);
        setSource(cr, scheme.rim);
        cairo_fill(cr);
        groove(cr, 4 + thick / 2, w - 4 - thick / 2, h / 2.0, thick, true, true,
               frame == 0 ? empty : scheme.base, frame == 1);
    });
    kit.save(track.get(), text(n, "track"), w, h, 2, 1, 2);
    Surface runner = makeSurface(k, k);
    cairo_t* cr = cairo_create(runner.get());
    double r = k / 2.0 - 4;
    paintGlossy(cr, circleShape(k / 2.0, k / 2.0 - 1, r), k / 2.0 - 1 - r, k / 2.0 - 1 + r, scheme,
                Normal);
    cairo_new_sub_path(cr);
    cairo_arc(cr, k / 2.0, k / 2.0 - 1, r * 0.32, 0, 2 * M_PI);
    embossFill(cr, withAlpha(scheme.glyph, 0.85), 1);
    cairo_destroy(cr);
    kit.save(runner.get(), text(n, "runner"), k, k);
}

// Strip of 12 or 13 square frames: two arrow buttons (3 states each), the runner (3 states),
// the track's start cap, middle and end cap, and for 13 frames the filled middle.
void segmentSlider(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    // The thirteenth frame, the filled middle, is painted when the recipe asks for 13; the default
    // of 12 leaves it out. The branches below fix the order of the frames, so inserting one would
    // move those after it.
    int frames = integer(n, "frames", 12);
    int f = integer(n, "frame", 40);
    double thick = f * 0.32;
    Rgba empty = color(n, "empty", {0.2, 0.14, 0.1, 1});
    const int states[3] = {Normal, Hover, Pressed};
    Surface s = paintFrames(f, f, frames, 1, frames, [&](cairo_t* cr, int i) {
        double c = f / 2.0;
        if (i < 6) {
            // Frames 0 to 2 are the left arrow and 3 to 5 the right one, so the remainder picks
            // the state: frame 4 gives 4 % 3 = 1, the hovered right arrow. The left chevron is the
            // right one turned by half a circle.
            int state = states[i % 3];
            double r = f / 2.0 - 5;
            paintGlossy(cr, circleShape(c, c - 1, r), c - 1 - r, c - 1 + r, scheme, state);
            cairo_save(cr);
            if (state == Pressed) {
                cairo_translate(cr, 0, 1);
            }
            chevronPath(cr, c + (i < 3 ? -1 : 1), c - 1, r * 1.0, i < 3 ? M_PI : 0);
            embossFill(cr, schemeFor(scheme, state).glyph, 1);
            cairo_restore(cr);
        } else if (i < 9) {
            int state = states[i - 6];
            double r = f / 2.0 - 7;
            Scheme cream{{0.97, 0.94, 0.88, 1}, {1, 1, 1, 1}, {0.8, 0.76, 0.7, 1}, scheme.rim, {}};
            paintGlossy(cr, circleShape(c, c - 1, r), c - 1 - r, c - 1 + r, cream, state);
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c - 1 + (state == Pressed ? 1 : 0), r * 0.35, 0, 2 * M_PI);
            setSource(cr, scheme.base);
            cairo_fill(cr);
        } else if (i == 9) {
            // The caps and middles share thickness and centre line, so they join without a step.
            // Each cut end runs well past the frame, which keeps the inner shadow of that end out
            // of the visible part; otherwise a dark line would show at the joints.
            groove(cr, c, f + 10, c, thick, true, false, empty, false);
        } else if (i == 10) {
            groove(cr, -10, f + 10, c, thick, false, false, empty, false);
        } else if (i == 11) {
            groove(cr, -10, c, c, thick, false, true, empty, false);
        } else {
            groove(cr, -10, f + 10, c, thick, false, false, scheme.base, true);
        }
    });
    kit.save(s.get(), text(n, "name"), f, f, frames, 1, frames);
}

void progressBar(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int w = integer(n, "width", 320), h = integer(n, "height", 30);
    Rgba empty = color(n, "empty", {0.16, 0.11, 0.08, 1});
    Surface s = paintFrames(w, h, 2, 1, 2, [&](cairo_t* cr, int frame) {
        double r = h / 2.0 - 2;
        auto rim = [&](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, r); };
        if (frame == 0) {
            softShadow(cr, rim, 0, 1, 3, {0, 0, 0, 0.5});
            rim(cr);
            linearSource(cr, 0, 2, 0, h - 2, {{0, scheme.light}, {1, scheme.dark}});
            cairo_fill(cr);
            groove(cr, 5 + (h - 10) / 2.0, w - 5 - (h - 10) / 2.0, h / 2.0, h - 10, true, true,
                   empty, false);
        } else {
            // The fill sits inside the groove; its right end is cut where the value lies.
            double thick = h - 12;
            auto fill = [&](cairo_t* c) {
                roundedRect(c, 6, h / 2.0 - thick / 2, w - 12, thick, thick / 2);
            };
            fill(cr);
            linearSource(cr, 0, h / 2.0 - thick / 2, 0, h / 2.0 + thick / 2,
                         {{0, scheme.light}, {0.45, scheme.base}, {1, scheme.dark}});
            cairo_fill(cr);
            // The gloss and the stripes are simple shapes that reach beyond the bar, so both are
            // clipped to its rounded outline.
            cairo_save(cr);
            fill(cr);
            cairo_clip(cr);
            linearSource(cr, 0, h / 2.0 - thick / 2, 0, h / 2.0,
                         {{0, {1, 1, 1, 0.6}}, {1, {1, 1, 1, 0.05}}});
            cairo_rectangle(cr, 0, h / 2.0 - thick / 2 + 1, w, thick * 0.42);
            cairo_fill(cr);
            // Diagonal sheen stripes give the bar some life.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
            // Stripes lean right by h, so the first starts at -h to reach the top left corner. For
            // h = 30 they are 13.5 wide and 27 apart. They do not overlap and are filled together
            // after the loop, which keeps their faint white even.
            for (double x = -h; x < w + h; x += h * 0.9) {
                cairo_move_to(cr, x, h);
                cairo_line_to(cr, x + h * 0.45, h);
                cairo_line_to(cr, x + h * 0.45 + h, 0);
                cairo_line_to(cr, x + h, 0);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            cairo_restore(cr);
        }
    });
    kit.save(s.get(), text(n, "name"), w, h, 2, 1, 2);
}

void listBox(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int w = integer(n, "width", 380), h = integer(n, "height", 240);
    int rowH = integer(n, "row_height", 40);
    Rgba paper = color(n, "paper", {0.98, 0.95, 0.88, 1});
    {
        Surface s = makeSurface(w, h);
        cairo_t* cr = cairo_create(s.get());
        auto outer = [&](cairo_t* c) { roundedRect(c, 3, 2, w - 6, h - 6, 12); };
        softShadow(cr, outer, 0, 2, 4, {0, 0, 0, 0.45});
        outer(cr);
        setSource(cr, scheme.rim);
        cairo_fill(cr);
        auto inner = [&](cairo_t* c) { roundedRect(c, 6, 5, w - 12, h - 12, 9); };
        inner(cr);
        linearSource(cr, 0, 5, 0, h - 7, {{0, paper}, {1, shade(paper, -0.06)}});
        cairo_fill(cr);
        innerShadow(cr, inner, 0, 2, 6, {0, 0, 0, 0.4});
        cairo_destroy(cr);
        kit.save(s.get(), text(n, "panel"), w, h);
    }
    // The highlight and the separator are both made to the size of one row, 20 pixels narrower
    // than the panel. The paper is 12 narrower, so a centred row keeps 4 pixels clear of the rim
    // on either side.
    int rw = w - 20;
    {
        Surface s = makeSurface(rw, rowH);
        cairo_t* cr = cairo_create(s.get());
        auto bar = [&](cairo_t* c) { roundedRect(c, 2, 2, rw - 4, rowH - 4, (rowH - 4) * 0.3); };
        bar(cr);
        linearSource(cr, 0, 2, 0, rowH - 2,
                     {{0, withAlpha(scheme.light, 0.95)}, {1, withAlpha(scheme.base, 0.95)}});
        cairo_fill(cr);
        bar(cr);
        setSource(cr, withAlpha(scheme.dark, 0.9));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_destroy(cr);
        kit.save(s.get(), text(n, "highlight"), rw, rowH);
    }
    {
        Surface s = makeSurface(rw, rowH);
        cairo_t* cr = cairo_create(s.get());
        cairo_rectangle(cr, 8, rowH - 1.5, rw - 16, 1);
        // The line fades to nothing at both ends, so it does not stop abruptly beside the rim. The
        // rest of the row picture stays transparent.
        linearSource(
            cr, 8, 0, rw - 8, 0,
            {{0, {0.4, 0.3, 0.2, 0}}, {0.5, {0.4, 0.3, 0.2, 0.35}}, {1, {0.4, 0.3, 0.2, 0}}});
        cairo_fill(cr);
        cairo_destroy(cr);
        kit.save(s.get(), text(n, "row"), rw, rowH);
    }
}

void textBox(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int w = integer(n, "width", 360), h = integer(n, "height", 48);
    Rgba paper = color(n, "paper", {0.99, 0.97, 0.92, 1});
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    auto outer = [&](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 5, 10); };
    softShadow(cr, outer, 0, 1.5, 3, {0, 0, 0, 0.45});
    outer(cr);
    // The rim runs from dark at the top to light at the bottom, opposite to a raised body, so the
    // box looks set into its surroundings. The paper lies 2.5 pixels inside it on all four sides.
    linearSource(cr, 0, 2, 0, h - 3, {{0, scheme.dark}, {1, scheme.light}});
    cairo_fill(cr);
    auto inner = [&](cairo_t* c) { roundedRect(c, 4.5, 4.5, w - 9, h - 10, 8); };
    inner(cr);
    setSource(cr, paper);
    cairo_fill(cr);
    innerShadow(cr, inner, 0, 2.5, 5, {0, 0, 0, 0.45});
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

void pageMarks(PictureKit& kit, pugi::xml_node n, const Scheme& scheme) {
    int size = integer(n, "size", 24);
    Surface s = paintFrames(size, size, 2, 1, 2, [&](cairo_t* cr, int frame) {
        double c = size / 2.0;
        // Frame 0 is the larger, glowing mark in the scheme's colours and frame 1 a smaller one in
        // fixed greys. At size 24 the radii are 7.2 and about 5.3. The glow is painted before the
        // dot so that it stays behind it.
        double r = frame == 0 ? size * 0.3 : size * 0.22;
        if (frame == 0) {
            softShadow(
                cr, [&](cairo_t* x) { cairo_arc(x, c, c, r, 0, 2 * M_PI); }, 0, 0, 6,
                withAlpha(scheme.light, 0.9));
        }
        auto dot = circleShape(c, c, r);
        Scheme look = frame == 0 ? scheme
                                 : Scheme{{0.5, 0.47, 0.44, 1},
                                          {0.72, 0.7, 0.66, 1},
                                          {0.3, 0.28, 0.26, 1},
                                          {0.18, 0.16, 0.15, 1},
                                          {}};
        paintGlossy(cr, dot, c - r, c + r, look, Normal);
    });
    kit.save(s.get(), text(n, "name"), size, size, 2, 1, 2);
}

// The keyboard focus mark: a bright rounded ring with a soft glow on both sides and nothing
// inside, cut in nine pieces so it stretches around a button, a tile or a card.
void focusRing(PictureKit& kit, pugi::xml_node n) {
    int p = integer(n, "piece", 16);
    int full = 3 * p;
    Rgba ring = color(n, "color", {1, 0.86, 0.36, 1});
    double width = number(n, "width", 3);
    Surface s = makeSurface(full, full);
    cairo_t* cr = cairo_create(s.get());
    double inset = p * 0.5;
    double radius = p * 0.6;
    // Four faint strokes, from widest to narrowest, add up to a glow that is strongest near the
    // line. For width 3 they are 13, 10.5, 8 and 5.5 wide. The widest reaches 6.5 pixels from the
    // line, within the 8 pixel inset of a 16 pixel piece; a much larger width would be cut off at
    // the picture's edge.
    for (int glow = 4; glow >= 1; --glow) {
        roundedRect(cr, inset, inset, full - 2 * inset, full - 2 * inset, radius);
        cairo_set_line_width(cr, width + glow * 2.5);
        setSource(cr, withAlpha(ring, 0.12));
        cairo_stroke(cr);
    }
    roundedRect(cr, inset, inset, full - 2 * inset, full - 2 * inset, radius);
    // The dark stroke is two pixels wider than the ring painted over it, which leaves a one-pixel
    // dark edge on both sides so the ring stands out on light backgrounds.
    cairo_set_line_width(cr, width + 2);
    cairo_set_source_rgba(cr, 0.18, 0.09, 0.02, 0.85);
    cairo_stroke(cr);
    roundedRect(cr, inset, inset, full - 2 * inset, full - 2 * inset, radius);
    cairo_set_line_width(cr, width);
    setSource(cr, ring);
    cairo_stroke(cr);
    cairo_destroy(cr);
    std::string prefix = text(n, "prefix");
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Surface piece = makeSurface(p, p);
            cairo_t* pc = cairo_create(piece.get());
            cairo_set_source_surface(pc, s.get(), -col * p, -row * p);
            cairo_paint(pc);
            cairo_destroy(pc);
            kit.save(piece.get(),
                     prefix + "_" + std::to_string(row + 1) + "_" + std::to_string(col + 1), p, p);
        }
    }
}

} // namespace

// Collects the colour schemes first and then paints the elements in recipe order, so a widget may
// name a scheme that is declared further down. When two schemes share a name, the later one
// replaces the earlier.
int bakeGui(PictureKit& kit, pugi::xml_node root) {
    Schemes schemes;
    for (pugi::xml_node n : root.children("scheme")) {
        schemes[text(n, "name")] = readScheme(n);
    }
    for (pugi::xml_node n : root.children()) {
        std::string kind = n.name();
        if (kind == "button") {
            button(kit, n, schemeOf(schemes, n));
        } else if (kind == "icon_button") {
            iconButton(kit, n, schemeOf(schemes, n));
        } else if (kind == "checkbox") {
            checkbox(kit, n, schemeOf(schemes, n));
        } else if (kind == "switch") {
            switchPictures(kit, n, schemeOf(schemes, n));
        } else if (kind == "panel") {
            panel(kit, n);
        } else if (kind == "panel9") {
            panel9(kit, n);
        } else if (kind == "simple_slider") {
            simpleSlider(kit, n, schemeOf(schemes, n));
        } else if (kind == "segment_slider") {
            segmentSlider(kit, n, schemeOf(schemes, n));
        } else if (kind == "progress") {
            progressBar(kit, n, schemeOf(schemes, n));
        } else if (kind == "listbox") {
            listBox(kit, n, schemeOf(schemes, n));
        } else if (kind == "textbox") {
            textBox(kit, n, schemeOf(schemes, n));
        } else if (kind == "focus_ring") {
            focusRing(kit, n);
        } else if (kind == "page_marks") {
            pageMarks(kit, n, schemeOf(schemes, n));
        } else if (kind != "scheme") {
            // An unknown element is counted as a failure but does not stop the run, so the
            // remaining pictures are still painted. Scheme elements pass through silently because
            // the first loop has already read them.
            std::fprintf(stderr, "gui recipe: unknown element <%s>\n", kind.c_str());
            ++kit.failures;
        }
    }
    // The test is on the kit's running total, so a failure counted before this call also gives -1,
    // even if everything here went well.
    return kit.failures == 0 ? 1 : -1;
}

} // namespace bake
