/*
 * Rasterises glyphs with FreeType, layers their shadow, outline and fill into RGBA images, and
 * finds each image a place in a page. prepareFaces has to come first, because the pixel size it
 * sets stays on the faces and renderGlyph loads at that size. renderGlyph makes up to two coverage
 * bitmaps, puts them on one canvas and composes them. packGlyphs then assigns page positions but
 * copies no pixels.
 */
#include "tools/bake/fonts/glyph_atlas.h"

#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <functional>

namespace bake {

FontMetrics prepareFaces(const std::vector<FT_Face>& faces, int size) {
    FontMetrics m;
    for (FT_Face f : faces) {
        // A width of 0 means the same as the height. The size stays on the face, so a face shared
        // by two fonts needs this call again before each is rendered.
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size));
    }
    if (!faces.empty()) {
        const FT_Size_Metrics& sm = faces[0]->size->metrics;
        // FreeType gives these in 64ths of a pixel; adding 63 before the shift rounds up, so 1168
        // (18.25 pixels) becomes 19.
        m.base = static_cast<int>((sm.ascender + 63) >> 6);
        m.lineHeight = static_cast<int>((sm.height + 63) >> 6);
    }
    return m;
}

namespace {

// A coverage bitmap placed relative to the pen (left, top as FreeType gives them).
struct Coverage {
    // top counts upwards from the baseline to the first row, while the rows themselves run
    // downwards.
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> alpha;
};

Coverage fromBitmap(const FT_Bitmap& b, int left, int top) {
    Coverage c;
    c.left = left;
    c.top = top;
    c.width = static_cast<int>(b.width);
    c.rows = static_cast<int>(b.rows);
    c.alpha.resize(static_cast<size_t>(c.width) * c.rows);
    for (int y = 0; y < c.rows; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // pitch is the byte step between rows and can exceed the width, so rows cannot be
            // copied as one block.
            c.alpha[static_cast<size_t>(y) * c.width + x] = b.buffer[y * b.pitch + x];
        }
    }
    return c;
}

// Renders a glyph slot's outline, grown by radius pixels when radius > 0.
bool coverageOf(FT_Library lib, FT_GlyphSlot slot, double radius, Coverage& out) {
    // FT_Get_Glyph makes a copy, so stroking leaves the slot intact and the same slot can be
    // rendered again with another radius.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) {
        return false;
    }
    if (radius > 0) {
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(lib, &stroker);
        // The stroker takes its radius in 64ths of a pixel: 1.5 becomes 96.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(radius * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Only the outer border is kept, which gives a filled, enlarged glyph and not a ring; the
        // fill is later drawn over it. The last argument frees the unstroked glyph.
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
        FT_Stroker_Done(stroker);
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        // A failed conversion leaves the outline glyph in place, so it still has to be freed here.
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    out = fromBitmap(bg->bitmap, bg->left, bg->top);
    FT_Done_Glyph(glyph);
    return true;
}

// A box blur done as a horizontal and then a vertical pass. Samples outside the image count as 0
// while the divisor stays 2r + 1, so edges fade out. With r = 1 a lone 0.9 becomes three values of
// 0.3 after the first pass.
void blurAlpha(std::vector<float>& a, int w, int h, int r) {
    if (r <= 0) {
        return;
    }
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k) {
                    int xx = pass == 0 ? x + k : x;
                    int yy = pass == 0 ? y : y + k;
                    if (xx >= 0 && xx < w && yy >= 0 && yy < h) {
                        s += a[static_cast<size_t>(yy) * w + xx];
                    }
                }
                tmp[static_cast<size_t>(y) * w + x] = s / (2 * r + 1);
            }
        }
        a.swap(tmp);
    }
}

// Composes shadow, outline and fill (bottom to top, straight-alpha "over") into out.rgba.
void composeLayers(GlyphImage& out, const FontLook& look, const std::vector<float>& shadow,
                   const std::function<float(const Coverage&, int, int)>& at, const Coverage& fill,
                   const Coverage* outline) {
    int w = out.width, h = out.height;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            auto over = [&](Rgba c, float alpha) {
                float sa = static_cast<float>(c.a) * alpha;
                float na = sa + a * (1 - sa);
                // Colours are divided by the combined alpha to stay straight; the test avoids 0 /
                // 0 where nothing has been drawn. Fill coverage 0.5 over a shadow alpha of 0.55
                // gives 0.5 + 0.55 * 0.5 = 0.775.
                if (na > 0) {
                    r = (static_cast<float>(c.r) * sa + r * a * (1 - sa)) / na;
                    g = (static_cast<float>(c.g) * sa + g * a * (1 - sa)) / na;
                    b = (static_cast<float>(c.b) * sa + b * a * (1 - sa)) / na;
                }
                a = na;
            };
            if (!shadow.empty()) {
                over(look.shadowColor, shadow[static_cast<size_t>(y) * w + x]);
            }
            if (outline) {
                over(look.outlineColor, at(*outline, x, y));
            }
            over(look.fill, at(fill, x, y));
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.f, 1.f) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.f, 1.f) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.f, 1.f) * 255));
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
        }
    }
}

} // namespace

bool renderGlyph(FT_Library library, const std::vector<FT_Face>& faces, uint32_t code,
                 const FontLook& look, const FontMetrics& metrics, GlyphImage& out) {
    FT_Face face = nullptr;
    for (FT_Face f : faces) {
        // Index 0 means the face lacks the character, so the order of faces sets the preference.
        if (FT_Get_Char_Index(f, code) != 0) {
            face = f;
            break;
        }
    }
    if (!face) {
        return false;
    }
    // Light hinting keeps stems crisp at small sizes without distorting the shapes.
    if (FT_Load_Char(face, code, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    out = {};
    out.code = code;
    // The advance is in 64ths of a pixel, and half the outline width is added: 640 with an outline
    // of 2 gives 11.
    out.xadvance =
        static_cast<int>(std::lround(face->glyph->advance.x / 64.0 + look.outline * 0.5));
    Coverage fill;
    if (!coverageOf(library, face->glyph, 0, fill)) {
        return false;
    }
    Coverage outline;
    // If the outline cannot be rendered, the glyph goes on without one.
    bool outlined = look.outline > 0 && coverageOf(library, face->glyph, look.outline, outline);
    if (fill.width == 0 || fill.rows == 0) {
        out.xoffset = 0;
        out.yoffset = 0;
        return true; // a space: only its advance matters
    }
    // The canvas covers fill, outline and shadow.
    int sh = static_cast<int>(std::ceil(look.shadow));
    // The blur radius is half the offset but at least 1: offsets 1, 2 and 5 give 1, 1 and 2.
    int blur = sh > 0 ? std::max(1, sh / 2) : 0;
    // The shadow is cast by the outermost shape, so an outlined glyph gets a shadow of its
    // outline.
    Coverage& outer = outlined ? outline : fill;
    // The shadow falls right and down, so those sides grow by sh + blur and the others by blur
    // alone. An outer shape with left 1, top 12 and 10 by 12 pixels, with shadow 2, gives left 0,
    // top 13, right 14, bottom -3: a canvas of 14 by 16.
    int left = outer.left - blur, top = outer.top + blur;
    int right = outer.left + outer.width + sh + blur;
    int bottom = outer.top - outer.rows - sh - blur;
    int w = right - left, h = top - bottom;
    std::function<float(const Coverage&, int, int)> at = [&](const Coverage& c, int x,
                                                             int y) -> float {
        // x, y in canvas pixels; c placed by its own left/top.
        int cx = x + left - c.left, cy = y - (top - c.top);
        if (cx < 0 || cy < 0 || cx >= c.width || cy >= c.rows) {
            return 0.f;
        }
        return c.alpha[static_cast<size_t>(cy) * c.width + cx] / 255.f;
    };
    std::vector<float> shadow(static_cast<size_t>(w) * h, 0.f);
    if (sh > 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                shadow[static_cast<size_t>(y) * w + x] = at(outer, x - sh, y - sh);
            }
        }
        blurAlpha(shadow, w, h, blur);
    }
    out.width = w;
    out.height = h;
    out.xoffset = left;
    // Both values are heights above the baseline: base 15 and top 13 start the image 2 pixels
    // below the line top. The result can be negative.
    out.yoffset = metrics.base - top;
    composeLayers(out, look, sh > 0 ? shadow : std::vector<float>(), at, fill,
                  outlined ? &outline : nullptr);
    return true;
}

bool packGlyphs(std::vector<GlyphImage>& glyphs, int padding, int& width, int& height) {
    // Sorting indices leaves the glyphs themselves in the caller's order. Tallest first keeps the
    // heights within a shelf close, and the code breaks ties so the layout is repeatable.
    std::vector<size_t> order(glyphs.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (glyphs[a].height != glyphs[b].height) {
            return glyphs[a].height > glyphs[b].height;
        }
        return glyphs[a].code < glyphs[b].code;
    });
    // Each width is a fresh attempt that overwrites the positions of the last one. On failure
    // width and height stay untouched, but the glyph positions do not.
    for (int w = 128; w <= 4096; w *= 2) {
        int x = padding, y = padding, shelf = 0;
        bool fits = true;
        for (size_t i : order) {
            GlyphImage& g = glyphs[i];
            // Glyphs without ink take no room but stay in the list for their advance.
            if (g.width == 0) {
                g.x = g.y = 0;
                continue;
            }
            if (x + g.width + padding > w) {
                x = padding;
                y += shelf + padding;
                shelf = 0;
            }
            // A glyph wider than the page fails even on a new shelf, so the next width is tried.
            if (g.width + 2 * padding > w) {
                fits = false;
                break;
            }
            g.x = x;
            g.y = y;
            x += g.width + padding;
            shelf = std::max(shelf, g.height);
        }
        int used = y + shelf + padding;
        if (!fits || used > 4096) {
            continue;
        }
        int h = 64;
        while (h < used) {
            h *= 2;
        }
        // Prefer a page no taller than twice its width.
        if (h > 2 * w && w < 4096) {
            continue;
        }
        width = w;
        height = h;
        return true;
    }
    return false;
}

} // namespace bake
