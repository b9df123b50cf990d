/*
 * Draws the soft effects in one pattern: measure the shape in device pixels, render it into a
 * small A8 mask, blur the mask, then paint a colour through it onto the target. shapeRegion and
 * regionContext do the measuring and align the mask. blur and mapPixels work on raw pixel memory,
 * so they flush cairo first and mark the surface dirty afterwards. Shapes are callbacks that add a
 * path to whatever context they get, which lets the same shape be measured, filled, stroked or
 * clipped.
 */
#include "tools/bake/common/canvas.h"

#include "tools/bake/common/noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bake {

// A size of zero or less becomes 1, so a computed size gives a surface with pixels instead of an
// empty or failed one.
Surface makeSurface(int width, int height, cairo_format_t format) {
    return Surface(cairo_image_surface_create(format, std::max(width, 1), std::max(height, 1)));
}

Context makeContext(cairo_surface_t* surface) {
    return Context(cairo_create(surface));
}

int writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS ? 1 : -1;
}

void setSource(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Larger radii would make the corner arcs overlap: w 100, h 20 and r 30 give r 10, a bar with
    // half-round ends.
    r = std::min({r, w / 2, h / 2});
    // Starts a separate sub-path, so no line joins the first arc to an earlier point; cairo adds
    // the straight edges between the arcs itself.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

namespace {

void addStops(cairo_pattern_t* p, const Stops& stops) {
    for (const auto& [offset, c] : stops) {
        cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
    }
}

// One box pass along a line of n samples spaced step apart, window 2r+1, zeros outside.
void boxLine(uint8_t* data, int n, int step, int r, std::vector<uint32_t>& scratch) {
    // The samples are copied first because the results overwrite data while older samples are
    // still to be subtracted.
    scratch.resize(n);
    for (int i = 0; i < n; ++i) {
        scratch[i] = data[i * step];
    }
    uint32_t sum = 0;
    int window = 2 * r + 1;
    // The sum starts with samples 0 to r-1. Each step then adds the sample entering the window and
    // subtracts the one leaving it, so the cost does not grow with r.
    for (int i = 0; i < std::min(r, n); ++i) {
        sum += scratch[i];
    }
    for (int i = 0; i < n; ++i) {
        int add = i + r;
        int drop = i - r - 1;
        if (add < n) {
            sum += scratch[add];
        }
        if (drop >= 0) {
            sum -= scratch[drop];
        }
        // Divides by the full window even near the ends, so edges fade. With r 1, a lone 255
        // becomes (255 + 1) / 3 = 85 in three samples.
        data[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
    }
}

} // namespace

void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern; this drops only the local one.
    cairo_pattern_destroy(p);
}

void radialSource(cairo_t* cr, double cx, double cy, double r0, double r1, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void blur(cairo_surface_t* surface, double radius) {
    if (radius < 0.5) {
        return;
    }
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    // The four bytes of an ARGB32 pixel are blurred as separate channels, which works because
    // cairo stores colours premultiplied by alpha.
    int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    // Three boxes of width b give a gaussian of sigma sqrt((b*b - 1) / 4); aim at sigma = r/2.
    double sigma = radius / 2;
    // box is the half-width, (b - 1) / 2. Radius 8 gives sigma 4 and 3.53, rounded to 4: windows
    // of 9 samples and a reach of 12 pixels after three passes.
    int box =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<uint32_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < channels; ++c) {
                boxLine(data + y * stride + c, w, channels, box, scratch);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                boxLine(data + x * channels + c, h, stride, box, scratch);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

namespace {

// The device-space box a shape covers, grown by pad and kept inside the target.
struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

Region shapeRegion(cairo_t* cr, const Shape& shape, double pad) {
    // shape builds its path on cr itself, so the caller's unfinished path is set aside and put
    // back afterwards.
    cairo_path_t* saved = cairo_copy_path(cr);
    cairo_new_path(cr);
    shape(cr);
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    cairo_append_path(cr, saved);
    cairo_path_destroy(saved);
    // Under a rotation the user-space box is no longer upright in device space, so all four
    // corners are transformed and their bounds taken.
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double lx = 1e9, ly = 1e9, hx = -1e9, hy = -1e9;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        lx = std::min(lx, xs[i]);
        hx = std::max(hx, xs[i]);
        ly = std::min(ly, ys[i]);
        hy = std::max(hy, ys[i]);
    }
    cairo_surface_t* target = cairo_get_target(cr);
    int tw = cairo_image_surface_get_width(target);
    int th = cairo_image_surface_get_height(target);
    Region r;
    // Rounded outward so that partly covered pixels count. A region wholly off the target ends
    // with w or h 0, which the callers take as nothing to draw.
    r.x = std::max(0, static_cast<int>(std::floor(lx - pad)));
    r.y = std::max(0, static_cast<int>(std::floor(ly - pad)));
    int rx2 = std::min(tw, static_cast<int>(std::ceil(hx + pad)));
    int ry2 = std::min(th, static_cast<int>(std::ceil(hy + pad)));
    r.w = std::max(0, rx2 - r.x);
    r.h = std::max(0, ry2 - r.y);
    return r;
}

// A context on mask whose user space matches cr's, with the mask covering region r.
Context regionContext(cairo_t* cr, cairo_surface_t* mask, const Region& r) {
    Context mc = makeContext(mask);
    cairo_matrix_t m, shift, both;
    cairo_get_matrix(cr, &m);
    cairo_matrix_init_translate(&shift, -r.x, -r.y);
    // Applies cr's matrix first, then subtracts the region's origin: with r.x 40, device column 50
    // lands in mask column 10.
    cairo_matrix_multiply(&both, &m, &shift);
    cairo_set_matrix(mc.get(), &both);
    return mc;
}

} // namespace

void softShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double radius, Rgba c) {
    // More than the blur can spread: at radius 8 the pad is 18 pixels against a reach of 12.
    double pad = 2 * radius + 2;
    Region r = shapeRegion(cr, shape, pad + std::abs(dx) + std::abs(dy));
    if (r.w == 0 || r.h == 0) {
        return;
    }
    Surface mask = makeSurface(r.w, r.h, CAIRO_FORMAT_A8);
    Context mc = regionContext(cr, mask.get(), r);
    cairo_set_source_rgba(mc.get(), 0, 0, 0, 1);
    shape(mc.get());
    cairo_fill(mc.get());
    mc.reset();
    blur(mask.get(), radius);
    cairo_save(cr);
    // The mask is already in device pixels, so cr's matrix must not scale or turn it again.
    cairo_identity_matrix(cr);
    setSource(cr, c);
    cairo_mask_surface(cr, mask.get(), r.x + dx, r.y + dy);
    cairo_restore(cr);
}

void softGlowStroke(cairo_t* cr, const Shape& shape, double lineWidth, double radius, Rgba c) {
    // Fill extents leave out the stroke, so the line width is added to the blur's margin.
    Region r = shapeRegion(cr, shape, 2 * radius + 2 + lineWidth);
    if (r.w == 0 || r.h == 0) {
        return;
    }
    Surface mask = makeSurface(r.w, r.h, CAIRO_FORMAT_A8);
    Context mc = regionContext(cr, mask.get(), r);
    cairo_set_source_rgba(mc.get(), 0, 0, 0, 1);
    shape(mc.get());
    cairo_set_line_width(mc.get(), lineWidth);
    cairo_set_line_join(mc.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mc.get(), CAIRO_LINE_CAP_ROUND);
    cairo_stroke(mc.get());
    mc.reset();
    blur(mask.get(), radius);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setSource(cr, c);
    cairo_mask_surface(cr, mask.get(), r.x, r.y);
    cairo_restore(cr);
}

void innerShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double radius, Rgba c) {
    double pad = 2 * radius + 2 + std::abs(dx) + std::abs(dy);
    Region r = shapeRegion(cr, shape, pad);
    if (r.w == 0 || r.h == 0) {
        return;
    }
    // The mask is everything outside the shape, blurred and moved, then clipped to the shape.
    Surface mask = makeSurface(r.w, r.h, CAIRO_FORMAT_A8);
    Context mc = makeContext(mask.get());
    cairo_set_source_rgba(mc.get(), 0, 0, 0, 1);
    cairo_paint(mc.get());
    mc = regionContext(cr, mask.get(), r);
    // CLEAR ignores the source colour and cuts the shape out of the filled mask. The blur also
    // fades the mask's own border; the padding keeps that fade off the shape where the target
    // leaves room.
    cairo_set_operator(mc.get(), CAIRO_OPERATOR_CLEAR);
    shape(mc.get());
    cairo_fill(mc.get());
    mc.reset();
    blur(mask.get(), radius);
    cairo_save(cr);
    // The clip is set while cr still has the user-space matrix that shape is built for. It uses up
    // cr's current path, so call this with none pending.
    shape(cr);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    setSource(cr, c);
    cairo_mask_surface(cr, mask.get(), r.x + dx, r.y + dy);
    cairo_restore(cr);
}

void mapPixels(cairo_surface_t* surface, const std::function<Rgba(int, int, Rgba)>& fn) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            double a = (p >> 24) / 255.0;
            // Fully transparent pixels have no colour to recover and are passed on as black, which
            // avoids dividing by zero.
            Rgba in{0, 0, 0, a};
            if (a > 0) {
                in.r = ((p >> 16) & 255) / 255.0 / a;
                in.g = ((p >> 8) & 255) / 255.0 / a;
                in.b = (p & 255) / 255.0 / a;
            }
            Rgba out = fn(x, y, in);
            double oa = std::clamp(out.a, 0.0, 1.0);
            auto ch = [oa](double v) {
                // Scaling by the clamped alpha keeps each colour at or below alpha, as
                // premultiplied storage requires: red 0.5 at alpha 128/255 is stored as 64.
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * oa * 255));
            };
            row[x] = (static_cast<uint32_t>(std::lround(oa * 255)) << 24) | (ch(out.r) << 16) |
                     (ch(out.g) << 8) | ch(out.b);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void addGrain(cairo_surface_t* surface, double amount, uint32_t seed) {
    Rng rng(seed);
    mapPixels(surface, [&](int, int, Rgba c) {
        // One value shifts all three channels, so the grain is grey. Pixels are visited row by
        // row, which ties the pattern to the seed and the surface size; fully transparent pixels
        // use up a number too but stay empty.
        double n = (rng.uniform() - 0.5) * amount;
        c.r += n;
        c.g += n;
        c.b += n;
        return c;
    });
}

} // namespace bake
