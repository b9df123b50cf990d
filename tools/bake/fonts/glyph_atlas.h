#pragma once
// Bitmap fonts: glyphs rendered with FreeType (optionally with an outline and a drop shadow),
// packed into one page, and described in the BMFont XML layout.
#include "tools/bake/common/color.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

struct GlyphImage {
    uint32_t code = 0;
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0; // from the pen and the line top
    int xadvance = 0;
    std::vector<uint8_t> rgba; // straight alpha, width * height * 4
    int x = 0, y = 0;          // place in the page
};

struct FontLook {
    int size = 18;      // pixels per em
    double outline = 0; // outline width in pixels, 0 for none
    double shadow = 0;  // shadow offset in pixels, 0 for none
    Rgba fill{1, 1, 1, 1};
    Rgba outlineColor{0.12, 0.06, 0.02, 1};
    Rgba shadowColor{0, 0, 0, 0.55};
};

struct FontMetrics {
    int lineHeight = 0;
    int base = 0;
};

// Sets the size on every face and returns the metrics of the first.
FontMetrics prepareFaces(const std::vector<FT_Face>& faces, int size);
// Renders one code point from the first face that has it; false when none has it.
bool renderGlyph(FT_Library library, const std::vector<FT_Face>& faces, uint32_t code,
                 const FontLook& look, const FontMetrics& metrics, GlyphImage& out);
// Packs the glyphs into the smallest power-of-two page that holds them (at most 4096
// square); returns false when they do not fit. Page size is returned in width and height.
bool packGlyphs(std::vector<GlyphImage>& glyphs, int padding, int& width, int& height);

} // namespace bake
