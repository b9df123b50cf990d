// The title logo and the splash pictures of the loading screen.
#include "tools/bake/common/noise.h"
#include "tools/bake/common/recipe.h"
#include "tools/bake/common/typefaces.h"
#include "tools/bake/pictures/backgrounds.h"
#include "tools/bake/pictures/card_art.h"
#include "tools/bake/pictures/shapes.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace bake {

namespace {

// Walks the child elements of a recipe and renders each as a logo, a splash picture or a set of
// icons. bakeTitle picks the painter by element name; the painter makes a surface, draws with
// cairo and writes a PNG. Logo and splash go through PictureKit::save, while icons are written
// straight to the output tree. paintLogo builds on goldText and ribbon and serves both the
// stand-alone logo and the game splash. The shared state is the kit: its folder decides where save
// writes, and its failure count decides the final result.
struct LogoFonts {
    cairo_font_face_t* heavy;
    cairo_font_face_t* bold;
};

// Text with a warm gold face, a dark outline, a light inner edge and a soft drop shadow.
void goldText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
              cairo_font_face_t* font, double spacing = 0) {
    // Sets the font on whichever context it is handed, so the shadow and glow helpers can call it
    // as well as the direct passes below. It only adds the outline; the caller strokes or fills
    // it.
    auto path = [&](cairo_t* c) {
        useFont(c, font, size);
        if (spacing == 0) {
            centredTextPath(c, text, cx, cy);
            return;
        }
        // Letter-spaced: measure the whole run, then place glyph by glyph.
        double total = 0;
        std::vector<double> widths;
        // Each char is measured and placed as one glyph, so spaced text must be plain ASCII; a
        // multi-byte UTF-8 letter would be cut into pieces.
        for (char ch : text) {
            std::string one(1, ch);
            cairo_text_extents_t e;
            cairo_text_extents(c, one.c_str(), &e);
            widths.push_back(e.x_advance);
            total += e.x_advance + spacing;
        }
        // There are gaps only between letters, so the one after the last letter comes off.
        // Advances of 10, 20 and 30 with spacing 5 add up to 75, then 70, and the run starts at cx
        // - 35.
        total -= spacing;
        cairo_font_extents_t fe;
        cairo_font_extents(c, &fe);
        double x = cx - total / 2;
        // Half of ascent minus descent centres the font's line box on cy, and the last term lifts
        // the text a little. With ascent 100 and descent 20 the baseline lies 40 - 4 = 36 below
        // cy.
        double baseline = cy + (fe.ascent - fe.descent) / 2 - fe.descent * 0.2;
        for (size_t i = 0; i < text.size(); ++i) {
            std::string one(1, text[i]);
            cairo_move_to(c, x, baseline);
            cairo_text_path(c, one.c_str());
            x += widths[i] + spacing;
        }
    };
    // The layers go from back to front: shadow, glow, outline, face, glint. The path is rebuilt
    // before each pass because cairo_stroke, cairo_fill and cairo_clip all consume it.
    softShadow(cr, path, 0, size * 0.06, size * 0.08, {0, 0, 0, 0.65});
    softGlowStroke(cr, path, size * 0.16, size * 0.05, {0.2, 0.08, 0.02, 1});
    path(cr);
    // The stroke is centred on the letter edge and the gold fill then covers its inner half. At
    // size 128 it is 12.8 wide, so about 6.4 stays visible around each letter.
    cairo_set_line_width(cr, size * 0.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.28, 0.11, 0.03, 1);
    cairo_stroke(cr);
    path(cr);
    // The two middle stops sit close together, at 0.45 and 0.55, so the gold turns darker quickly
    // near mid-height, like a reflection on metal.
    linearSource(cr, 0, cy - size * 0.42, 0, cy + size * 0.38,
                 {{0, {1, 0.97, 0.78, 1}},
                  {0.45, {1, 0.8, 0.3, 1}},
                  {0.55, {0.93, 0.62, 0.16, 1}},
                  {1, {0.75, 0.4, 0.08, 1}}});
    cairo_fill(cr);
    // A glint across the upper half.
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    // The bar is far wider than the text and relies on the clip to keep it inside the letters. It
    // runs from half the size above cy to 0.14 of the size above it. The restore afterwards
    // removes the clip, which would otherwise cut off later drawing.
    cairo_rectangle(cr, cx - 2000, cy - size * 0.5, 4000, size * 0.36);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a bowed band of w by h centred on (cx, cy). The folded tails reach 34 units past each end,
// so the whole ribbon is 68 wider than w.
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgba c) {
    auto band = [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, cy - h / 2);
        // Top and bottom edges both bow upwards by the same amount, so the band keeps height h
        // along its length. Control points 6 above the corners lift the middle of the curve by
        // 4.5.
        cairo_curve_to(k, cx - w / 4, cy - h / 2 - 6, cx + w / 4, cy - h / 2 - 6, cx + w / 2,
                       cy - h / 2);
        cairo_line_to(k, cx + w / 2, cy + h / 2);
        cairo_curve_to(k, cx + w / 4, cy + h / 2 - 6, cx - w / 4, cy + h / 2 - 6, cx - w / 2,
                       cy + h / 2);
        cairo_close_path(k);
    };
    // Folded tails behind the ends.
    for (int side : {-1, 1}) {
        // Each tail starts 6 inside the band's end, so the band painted later covers the joint.
        // With w = 430 the tails start at 209 either side of cx and their tips reach 249.
        double x = cx + side * (w / 2 - 6);
        cairo_move_to(cr, x, cy - h / 2 + 8);
        cairo_line_to(cr, x + side * 40, cy - h / 2 + 8);
        cairo_line_to(cr, x + side * 26, cy + 4 + 8);
        cairo_line_to(cr, x + side * 40, cy + h / 2 + 8);
        cairo_line_to(cr, x, cy + h / 2 + 8);
        cairo_close_path(cr);
        setSource(cr, shade(c, -0.4));
        cairo_fill(cr);
    }
    softShadow(cr, band, 0, 4, 6, {0, 0, 0, 0.5});
    band(cr);
    linearSource(cr, 0, cy - h / 2, 0, cy + h / 2,
                 {{0, shade(c, 0.25)}, {0.5, c}, {1, shade(c, -0.3)}});
    cairo_fill(cr);
    band(cr);
    cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The logo drawn with its centre at (cx, cy) and width about w.
void paintLogo(PictureKit& kit, cairo_t* cr, double cx, double cy, double w) {
    LogoFonts fonts{kit.font("Lato-Black.ttf"), kit.font("Lato-Bold.ttf")};
    // Everything below is laid out in a space 640 units wide with its origin at the logo's centre.
    // A width of 720 gives a scale of 1.125, which also applies to line widths and font sizes.
    double k = w / 640.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    // Emblem behind the word: two fanned cards and a pin.
    CardStyle style;
    // The colour slots follow the order of the Suit enum: spades, hearts, clubs, diamonds. Slots 2
    // and 3 copy the black and the red.
    style.suitColors[0] = {0.11, 0.11, 0.14, 1};
    style.suitColors[1] = {0.78, 0.12, 0.17, 1};
    style.suitColors[2] = style.suitColors[0];
    style.suitColors[3] = style.suitColors[1];
    style.rankFont = fonts.heavy;
    // The card is 72 by 104 with its corner at minus half of each, so the origin is its centre and
    // the rotation below turns it in place.
    CardGeometry g{-36, -52, 72, 104, 7};
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, -230 + i * 26, -40 + i * 6);
        cairo_rotate(cr, -0.42 + i * 0.34);
        cairo_scale(cr, 1.15, 1.15);
        drawFaceBackground(cr, g, style, false);
        drawValue(cr, g, style, 0, i == 0 ? Suit::Spades : Suit::Hearts);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 238, -36);
    cairo_rotate(cr, 0.28);
    softShadow(cr, [&](cairo_t* c) { pinPath(c, 0, 0, 150); }, 4, 6, 8, {0, 0, 0, 0.6});
    drawPin(cr, 0, 0, 150);
    cairo_restore(cr);
    goldText(cr, "Pinfall", 0, -28, 128, fonts.heavy);
    ribbon(cr, 0, 70, 430, 58, {0.72, 0.1, 0.14, 1});
    useFont(cr, fonts.bold, 34);
    // Lays the letters out by hand with 9 units between them, on a baseline at 82. It measures the
    // full width first, so changing the word keeps it centred on the ribbon.
    auto word = [&](cairo_t* c) {
        useFont(c, fonts.bold, 34);
        double x = -150;
        const std::string text = "SOLITAIRE";
        double total = 0;
        for (char ch : text) {
            std::string one(1, ch);
            cairo_text_extents_t e;
            cairo_text_extents(c, one.c_str(), &e);
            total += e.x_advance + 9;
        }
        x = -(total - 9) / 2;
        for (char ch : text) {
            std::string one(1, ch);
            cairo_text_extents_t e;
            cairo_text_extents(c, one.c_str(), &e);
            cairo_move_to(c, x, 82);
            cairo_text_path(c, one.c_str());
            x += e.x_advance + 9;
        }
    };
    softShadow(cr, word, 0, 2, 2, {0, 0, 0, 0.6});
    word(cr);
    cairo_set_source_rgba(cr, 1, 0.96, 0.88, 1);
    cairo_fill(cr);
    // Sparkles.
    for (auto [x, y, r] :
         {std::tuple{-175.0, -105.0, 12.0}, {182.0, 30.0, 9.0}, {40.0, -112.0, 7.0}}) {
        softShadow(cr, [&](cairo_t* c) { starPath(c, x, y, r, r * 0.25, 4); }, 0, 0, 6,
                   {1, 0.95, 0.7, 0.9});
        starPath(cr, x, y, r, r * 0.25, 4);
        cairo_set_source_rgba(cr, 1, 1, 0.95, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The logo takes 82% of the picture's width, which leaves a margin for tails and shadows. Only the
// width sets the scale, so a small height can crop the drawing.
void logo(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 680), h = integer(n, "height", 300);
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    paintLogo(kit, cr, w / 2.0, h / 2.0 + 6, w * 0.82);
    cairo_destroy(cr);
    kit.save(s.get(), text(n, "name"), w, h);
}

// The game's icon: the logo's emblem (two fanned aces and a pin) on a rounded tile of night
// felt, drawn once at 512 px and again at every size, so small sizes stay crisp.
void paintIcon(PictureKit& kit, cairo_t* cr, double size) {
    // All coordinates are written for a 512 by 512 tile. At size 16 the scale is 0.03125, so the
    // 14-unit border becomes less than half a pixel wide.
    double k = size / 512.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    // The tile leaves 24 units free on each side. The border is centred on this edge and takes 7
    // of them, and the shadow uses the rest.
    auto tile = [](cairo_t* c) { roundedRect(c, 24, 24, 464, 464, 96); };
    softShadow(cr, tile, 0, 8, 14, {0, 0, 0, 0.45});
    tile(cr);
    radialSource(
        cr, 256, 200, 40, 360,
        {{0, {0.16, 0.42, 0.28, 1}}, {0.7, {0.07, 0.24, 0.15, 1}}, {1, {0.04, 0.14, 0.09, 1}}});
    cairo_fill(cr);
    tile(cr);
    cairo_set_line_width(cr, 14);
    linearSource(cr, 0, 24, 0, 488, {{0, {0.95, 0.74, 0.35, 1}}, {1, {0.6, 0.34, 0.1, 1}}});
    cairo_stroke(cr);
    CardStyle style;
    style.suitColors[0] = {0.11, 0.11, 0.14, 1};
    style.suitColors[1] = {0.78, 0.12, 0.17, 1};
    style.suitColors[2] = style.suitColors[0];
    style.suitColors[3] = style.suitColors[1];
    style.rankFont = kit.font("Lato-Black.ttf");
    CardGeometry g{-36, -52, 72, 104, 7};
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Card 0 leans left by 0.38 radians, and card 1 is painted over it 70 units to the right,
        // almost upright at -0.04.
        cairo_translate(cr, 200 + i * 70, 270 + i * 10);
        cairo_rotate(cr, -0.38 + i * 0.34);
        cairo_scale(cr, 2.5, 2.5);
        softShadow(cr, [&](cairo_t* c) { g.bodyPath(c); }, 0, 2, 4, {0, 0, 0, 0.5});
        drawFaceBackground(cr, g, style, false);
        drawValue(cr, g, style, 0, i == 0 ? Suit::Spades : Suit::Hearts);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 372, 292);
    cairo_rotate(cr, 0.22);
    softShadow(cr, [&](cairo_t* c) { pinPath(c, 0, 0, 300); }, 6, 8, 10, {0, 0, 0, 0.6});
    drawPin(cr, 0, 0, 300);
    cairo_restore(cr);
    cairo_restore(cr);
}

// One PNG per size, named by its size, in a plain folder: the window loads one, the install
// puts every one into the desktop's icon theme.
void icons(PictureKit& kit, pugi::xml_node n) {
    std::string folder = text(n, "folder", "icons");
    std::istringstream sizes(text(n, "sizes", "16 24 32 48 64 128 256 512"));
    // Reading stops at the end of the list or at the first word that is not a number, so "16 32 x
    // 64" yields only 16 and 32.
    for (int size = 0; sizes >> size;) {
        // A size outside 1 to 1024 is reported and counted as a failure, but the remaining sizes
        // are still written.
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "title recipe: icon size %d\n", size);
            ++kit.failures;
            continue;
        }
        Surface s = makeSurface(size, size);
        cairo_t* cr = cairo_create(s.get());
        paintIcon(kit, cr, size);
        cairo_destroy(cr);
        std::string file = std::to_string(size) + ".png";
        // Writes through the output tree directly instead of kit.save, so icons get no catalogue
        // entry and go to their own folder, whatever kit.folder holds.
        if (writePng(s.get(), kit.out.path(folder, file)) != 1) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), file.c_str());
            ++kit.failures;
        }
    }
}

void engineSplash(PictureKit& kit, cairo_t* cr, int w, int h) {
    radialSource(
        cr, w / 2.0, h / 2.0, 20, w * 0.7,
        {{0, {0.2, 0.12, 0.09, 1}}, {0.6, {0.08, 0.05, 0.04, 1}}, {1, {0.02, 0.01, 0.01, 1}}});
    cairo_paint(cr);
    // The emblem's centre sits 40 above the middle to make room for the words, which are placed
    // relative to it at cy + 150 and cy + 200.
    double cx = w / 2.0, cy = h / 2.0 - 40;
    // An emblem: a ring holding a fanned stack of three card outlines.
    softGlowStroke(cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 90, 0, 2 * M_PI); }, 6, 16,
                   {1, 0.7, 0.3, 0.6});
    cairo_arc(cr, cx, cy, 90, 0, 2 * M_PI);
    linearSource(cr, 0, cy - 90, 0, cy + 90, {{0, {1, 0.9, 0.6, 1}}, {1, {0.7, 0.42, 0.12, 1}}});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + i * 14, cy + 8);
        cairo_rotate(cr, i * 0.3);
        roundedRect(cr, -28, -40, 56, 80, 7);
        // Cairo keeps path points already transformed, so the turned card outline survives this
        // restore. The fill and the 2-pixel stroke then run in the unrotated space.
        cairo_restore(cr);
        setSource(cr, {0.98, 0.95, 0.88, 1});
        cairo_fill_preserve(cr);
        setSource(cr, {0.55, 0.32, 0.12, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Centred almost exactly on the last card drawn, the one at cx + 14, which lies on top of the
    // other two.
    suitPath(cr, Suit::Hearts, cx + 14, cy + 10, 30);
    setSource(cr, {0.78, 0.12, 0.17, 1});
    cairo_fill(cr);
    cairo_font_face_t* heavy = kit.font("Lato-Black.ttf");
    cairo_font_face_t* light = kit.font("Lato-Light.ttf");
    useFont(cr, heavy, 64);
    auto word = [&](cairo_t* c) {
        useFont(c, heavy, 64);
        centredTextPath(c, "TAMSEL", cx, cy + 150);
    };
    softShadow(cr, word, 0, 3, 4, {0, 0, 0, 0.7});
    word(cr);
    linearSource(cr, 0, cy + 125, 0, cy + 175, {{0, {1, 0.95, 0.8, 1}}, {1, {0.9, 0.65, 0.3, 1}}});
    cairo_fill(cr);
    useFont(cr, light, 22);
    centredTextPath(cr, "a little 2D engine", cx, cy + 200);
    cairo_set_source_rgba(cr, 0.95, 0.85, 0.7, 0.8);
    cairo_fill(cr);
}

void gameSplash(PictureKit& kit, cairo_t* cr, int w, int h) {
    radialSource(
        cr, w / 2.0, h * 0.45, 30, w * 0.75,
        {{0, {0.12, 0.42, 0.28, 1}}, {0.55, {0.05, 0.2, 0.13, 1}}, {1, {0.01, 0.05, 0.03, 1}}});
    cairo_paint(cr);
    // The fixed seed gives the same pin layout on every bake. The draws go x, y, angle, size for
    // each pin, so adding or reordering a draw changes the pins that follow.
    Rng rng(77);
    // Rays of light behind the logo.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    for (int i = 0; i < 18; ++i) {
        // Eighteen rays start 20 degrees apart and each is 0.12 radians, about 7 degrees, wide.
        // They never overlap, so one fill can paint them all.
        double a0 = i * 2 * M_PI / 18, a1 = a0 + 0.12;
        cairo_move_to(cr, w / 2.0, h * 0.42);
        cairo_line_to(cr, w / 2.0 + 900 * std::cos(a0), h * 0.42 + 900 * std::sin(a0));
        cairo_line_to(cr, w / 2.0 + 900 * std::cos(a1), h * 0.42 + 900 * std::sin(a1));
        cairo_close_path(cr);
    }
    // The light fades to nothing at radius 700, before the wedges end at 900, so their straight
    // outer edges never show.
    radialSource(cr, w / 2.0, h * 0.42, 0, 700,
                 {{0, {1, 0.85, 0.5, 0.16}}, {1, {1, 0.85, 0.5, 0}}});
    cairo_fill(cr);
    cairo_restore(cr);
    // Pins tumbling away from a strike.
    for (int i = 0; i < 7; ++i) {
        double x = w / 2.0 + rng.range(-420, 420), y = rng.range(h * 0.62, h * 0.92);
        double a = rng.range(-1.2, 1.2), s = rng.range(70, 120);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        softShadow(cr, [&](cairo_t* c) { pinPath(c, 0, 0, s); }, 4, 8, 10, {0, 0, 0, 0.55});
        drawPin(cr, 0, 0, s);
        cairo_restore(cr);
    }
    drawBall(cr, w / 2.0 + 10, h * 0.8, 70, 0.7, 0.12, 0.16);
    // Cards flying out.
    CardStyle style;
    style.suitColors[0] = {0.11, 0.11, 0.14, 1};
    style.suitColors[1] = {0.78, 0.12, 0.17, 1};
    style.suitColors[2] = style.suitColors[0];
    style.suitColors[3] = style.suitColors[1];
    style.rankFont = kit.font("Lato-Black.ttf");
    CardGeometry g{-36, -52, 72, 104, 7};
    // Each row holds x, y, rotation and a card number from 0 to 51. The positions are plain pixels
    // that do not scale with w and h; they suit the default 1024 by 768 picture.
    const double cards[4][4] = {
        {130, 170, -0.5, 12}, {890, 150, 0.45, 24}, {95, 520, 0.35, 38}, {930, 540, -0.3, 49}};
    for (const auto& c : cards) {
        cairo_save(cr);
        cairo_translate(cr, c[0], c[1]);
        cairo_rotate(cr, c[2]);
        cairo_scale(cr, 1.3, 1.3);
        drawFaceBackground(cr, g, style, false);
        int v = static_cast<int>(c[3]);
        // The card number splits into rank and suit by 13: 38 gives rank 12 and suit 2, clubs. A
        // number above 51 would make a suit outside the enum.
        drawValue(cr, g, style, v % 13, static_cast<Suit>(v / 13));
        cairo_restore(cr);
    }
    // Painted last so that the rays, pins and cards stay behind the title.
    paintLogo(kit, cr, w / 2.0, h * 0.4, 720);
}

void splash(PictureKit& kit, pugi::xml_node n) {
    int w = integer(n, "width", 1024), h = integer(n, "height", 768);
    std::string base = kit.folder;
    // kit.save writes into kit.folder, so an element's own folder is swapped in for this picture
    // and put back at the end; otherwise later elements would land in it too.
    kit.folder = text(n, "folder", base);
    Surface s = makeSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    // Only "engine" selects the engine picture; a missing or different kind gives the game splash.
    if (text(n, "kind") == "engine") {
        engineSplash(kit, cr, w, h);
    } else {
        gameSplash(kit, cr, w, h);
    }
    cairo_destroy(cr);
    // Grain goes onto the finished pixels, after the drawing context is gone and before saving.
    // Its seed comes from the picture's name, so a rebake repeats the same grain.
    addGrain(s.get(), 0.02, hashText(text(n, "name").c_str()));
    kit.save(s.get(), text(n, "name"), w, h);
    kit.folder = base;
}

} // namespace

// An unknown element or a failed picture does not stop the loop, so one run reports as many
// problems as it can. The result depends on the kit's running total, so failures counted before
// this call also give -1.
int bakeTitle(PictureKit& kit, pugi::xml_node root) {
    for (pugi::xml_node n : root.children()) {
        std::string kind = n.name();
        if (kind == "logo") {
            logo(kit, n);
        } else if (kind == "splash") {
            splash(kit, n);
        } else if (kind == "icons") {
            icons(kit, n);
        } else {
            std::fprintf(stderr, "title recipe: unknown element <%s>\n", kind.c_str());
            ++kit.failures;
        }
    }
    return kit.failures == 0 ? 1 : -1;
}

} // namespace bake
