#pragma once
// Procedural materials of the alley: wood with grain, felt with its fine nap, brushed metal.
// Each returns a surface to use as a cairo source (cairo_set_source_surface) and fill through
// a path, so shapes get real texture instead of flat colour.
#include "tools/bake/common/canvas.h"

#include <cstdint>

namespace bake {

struct WoodLook {
    Rgba base;
    double grainScale = 1.0; // wider or narrower rings
    double contrast = 1.0;   // how strongly the grain shows
    bool vertical = false;   // grain runs top to bottom instead of left to right
    int period = 0;          // when not 0, the texture repeats every period pixels along the grain
};

Surface woodTexture(int width, int height, const WoodLook& look, uint32_t seed);
// period: when not 0, the felt repeats every period pixels both ways (tiles and panel pieces).
Surface feltTexture(int width, int height, Rgba base, uint32_t seed, int period = 0);
// Fills the current path with a texture surface placed at (x, y); keeps the path.
void fillWithTexture(cairo_t* cr, cairo_surface_t* texture, double x, double y);

} // namespace bake
