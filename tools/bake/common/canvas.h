#pragma once
// Cairo helpers shared by every picture the baker draws: surfaces that free themselves,
// PNG output, rounded shapes, gradients, blur and the soft shadows and glows built on it.
#include "tools/bake/common/color.h"

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bake {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface makeSurface(int width, int height, cairo_format_t format = CAIRO_FORMAT_ARGB32);
Context makeContext(cairo_surface_t* surface);
// Writes an ARGB32 surface as an 8-bit RGBA PNG; 1 on success, -1 on failure.
int writePng(cairo_surface_t* surface, const std::filesystem::path& path);

using Shape = std::function<void(cairo_t*)>;
using Stops = std::vector<std::pair<double, Rgba>>;

void setSource(cairo_t* cr, Rgba c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A linear or radial gradient made the current source.
void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops);
void radialSource(cairo_t* cr, double cx, double cy, double r0, double r1, const Stops& stops);

// Gaussian-like blur (three box passes) of an A8 or ARGB32 surface, in place.
void blur(cairo_surface_t* surface, double radius);
// Draws the blurred silhouette of shape (built in cr's user space), moved by (dx, dy)
// device pixels, in colour c: drop shadows, glows and soft light pools.
void softShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double radius, Rgba c);
// A blurred stroke of shape's outline: the halo around neon tubes and glowing lines.
void softGlowStroke(cairo_t* cr, const Shape& shape, double lineWidth, double radius, Rgba c);
// The same silhouette blurred and painted only inside the shape (an inner shadow), offset by
// (dx, dy): the dent of a pressed button or a recess.
void innerShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double radius, Rgba c);

// Calls fn(x, y, in) for every pixel of an ARGB32 surface and stores its result
// (straight alpha in, straight alpha out; premultiplication is handled here).
void mapPixels(cairo_surface_t* surface, const std::function<Rgba(int, int, Rgba)>& fn);
// Fine film grain, to keep large gradients from banding.
void addGrain(cairo_surface_t* surface, double amount, uint32_t seed);

} // namespace bake
