/*
 * Computes wood and felt pixel by pixel from layered noise and paints such a surface through a
 * path. Each pixel's brightness comes from its position and the seed alone, so the same arguments
 * give the same texture. For a repeating texture, the noise frequency is adjusted until a whole
 * number of noise cells fits the period, which makes the edges meet.
 */
#include "tools/bake/pictures/materials.h"

#include "tools/bake/common/noise.h"

#include <cmath>

namespace bake {

Surface woodTexture(int width, int height, const WoodLook& look, uint32_t seed) {
    Surface s = makeSurface(width, height);
    Rng rng(seed);
    double phase = rng.range(0, 100);
    Rgba dark = shade(look.base, -0.35 * look.contrast);
    Rgba light = shade(look.base, 0.12 * look.contrast);
    mapPixels(s.get(), [&](int px, int py, Rgba) {
        // u runs along the grain, v across it.
        double u = look.vertical ? py : px;
        double v = look.vertical ? px : py;
        int cells = 0;
        double along = u * 0.01;
        if (look.period > 0) {
            // A period of 512 gives 5 cells, and along then reaches exactly 5 at u = 512. The
            // finer layers below multiply along and cells by the same factor, otherwise they would
            // not repeat with it.
            cells = std::max(1, static_cast<int>(std::lround(look.period * 0.01)));
            along = u * cells / look.period;
        }
        double warp = fbm(along, v * 0.045 / look.grainScale, 4, seed, cells, 0);
        double rings = std::sin((v * 0.22 / look.grainScale + warp * 9.0 + phase) * 1.0);
        double streak = fbm(along * 6, v * 0.6 / look.grainScale, 3, seed + 7, cells * 6, 0);
        double t = 0.5 + 0.32 * rings + 0.35 * (streak - 0.5);
        t = std::clamp(t, 0.0, 1.0);
        Rgba c = mix(dark, light, t);
        double fleck = (fbm(along * 30, v * 1.5, 2, seed + 13, cells * 30, 0) - 0.5) * 0.06;
        c = shade(c, fleck);
        c.a = 1;
        return c;
    });
    return s;
}

Surface feltTexture(int width, int height, Rgba base, uint32_t seed, int period) {
    Surface s = makeSurface(width, height);
    // For a period of 128 this gives 32 fine cells and 3 coarse ones; max keeps at least one cell
    // in a short period.
    int cells = period > 0 ? std::max(1, period / 4) : 0;
    double f = period > 0 ? double(cells) / period : 0.25;
    int big = period > 0 ? std::max(1, period / 40) : 0;
    double fb = period > 0 ? double(big) / period : 0.02;
    mapPixels(s.get(), [&](int x, int y, Rgba) {
        double nap = fbm(x * f, y * f, 2, seed, cells, cells) - 0.5;
        double cloud = fbm(x * fb, y * fb, 3, seed + 5, big, big) - 0.5;
        Rgba c = shade(base, nap * 0.14 + cloud * 0.1);
        c.a = 1;
        return c;
    });
    return s;
}

void fillWithTexture(cairo_t* cr, cairo_surface_t* texture, double x, double y) {
    cairo_save(cr);
    cairo_set_source_surface(cr, texture, x, y);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
}

} // namespace bake
