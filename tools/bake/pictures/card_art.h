#pragma once
// The pictures of one card cell: the card body sits inside the cell with a margin that leaves
// room for its shadow and for the highlight glow drawn behind it.
#include "tools/bake/common/canvas.h"
#include "tools/bake/pictures/shapes.h"

#include <string>
#include <vector>

namespace bake {

struct CardGeometry {
    double x = 4, y = 4, w = 72, h = 104; // the body inside the cell
    double radius = 7;
    void bodyPath(cairo_t* cr, double grow = 0) const;
};

struct CardStyle {
    std::string layout = "classic"; // "classic" or "large"
    Rgba suitColors[4];             // by Suit
    cairo_font_face_t* rankFont = nullptr;
    cairo_font_face_t* letterFont = nullptr;
    Rgba paperTop{1, 0.99, 0.96, 1};
    Rgba paperBottom{0.95, 0.92, 0.84, 1};
    Rgba edge{0.62, 0.56, 0.45, 1};
    Rgba gold{0.85, 0.63, 0.2, 1};
};

struct BackDesign {
    std::string pattern;
    Rgba base, accent, frame;
    uint32_t seed = 0;
};

void drawFaceBackground(cairo_t* cr, const CardGeometry& g, const CardStyle& style, bool special);
// rank 0 = ace, 1..9 = two..ten, 10 jack, 11 queen, 12 king.
void drawValue(cairo_t* cr, const CardGeometry& g, const CardStyle& style, int rank, Suit suit);
void drawBack(cairo_t* cr, const CardGeometry& g, const BackDesign& back);
void drawSpecialBackOverlay(cairo_t* cr, const CardGeometry& g, const CardStyle& style);
void drawHighlight(cairo_t* cr, const CardGeometry& g, Rgba glow);
void drawJoker(cairo_t* cr, const CardGeometry& g, const CardStyle& style);
void drawBonus(cairo_t* cr, const CardGeometry& g, const CardStyle& style);

} // namespace bake
