/*
 * Builds a widget body for one state out of stacked layers. An outline is a function of an inset,
 * so rim, body and highlights are drawn from one shape at different insets and stay concentric.
 * The painter first asks for the state's colours, then works from back to front: shadow and glow,
 * rim, gradient, highlights, and last the pressed dent or checked ring. The transform is restored
 * at the end, so a caller drawing a glyph on a pressed body must repeat the one-pixel shift
 * itself.
 */
#include "tools/bake/pictures/gloss.h"

#include <cmath>

namespace bake {

// The values are captured by copy, so the returned outline may outlive the caller's variables. The
// corner radius shrinks with the inset (radius 10 at inset 1.5 gives 8.5) and stops at 0. Width
// and height are not clamped, so keep the inset below half the shorter side.
InsetShape pillShape(double x, double y, double w, double h, double radius) {
    return [=](cairo_t* cr, double i) {
        roundedRect(cr, x + i, y + i, w - 2 * i, h - 2 * i, std::max(0.0, radius - i));
    };
}

InsetShape circleShape(double cx, double cy, double r) {
    return [=](cairo_t* cr, double i) {
        // A new sub-path keeps cairo from joining the arc to an earlier current point with a
        // straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, std::max(0.5, r - i), 0, 2 * M_PI);
        cairo_close_path(cr);
    };
}

// Normal returns the scheme unchanged. Rim and glyph change just for Disabled.
Scheme schemeFor(const Scheme& s, int state) {
    Scheme out = s;
    if (state == Hover || state == Checked) {
        out.base = shade(s.base, 0.14);
        out.light = shade(s.light, 0.1);
        out.dark = shade(s.dark, 0.1);
    } else if (state == Pressed) {
        out.base = shade(s.base, -0.1);
        out.light = shade(s.light, -0.12);
        out.dark = shade(s.dark, -0.12);
    } else if (state == Disabled) {
        Rgba grey{0.55, 0.53, 0.5, 1};
        out.base = mix(desaturate(s.base, 0.9), grey, 0.35);
        out.light = mix(desaturate(s.light, 0.9), grey, 0.35);
        out.dark = mix(desaturate(s.dark, 0.9), grey, 0.35);
        out.rim = mix(desaturate(s.rim, 0.9), grey, 0.3);
        out.glyph = withAlpha(mix(s.glyph, grey, 0.5), 0.8);
    }
    return out;
}

void paintGlossy(cairo_t* cr, const InsetShape& shape, double top, double bottom,
                 const Scheme& scheme, int state) {
    Scheme s = schemeFor(scheme, state);
    bool pressed = state == Pressed;
    double height = bottom - top;
    auto outer = [&](cairo_t* c) { shape(c, 0); };

    // The shadow is drawn before the pressed shift, so it stays put while the body moves down
    // towards it.
    softShadow(cr, outer, 0, pressed ? 1 : 3, pressed ? 3 : 6,
               {0, 0, 0, state == Disabled ? 0.25 : 0.45});
    if (state == Hover || state == Checked) {
        softShadow(cr, outer, 0, 0, 9, withAlpha(s.light, 0.75));
    }
    cairo_save(cr);
    if (pressed) {
        cairo_translate(cr, 0, 1);
    }
    // Rim, then the body inside it.
    shape(cr, 0);
    setSource(cr, s.rim);
    cairo_fill(cr);
    shape(cr, 1.5);
    Rgba upper = mix(s.light, s.base, pressed ? 0.75 : 0.3);
    Rgba lower = mix(s.dark, s.base, pressed ? 0.1 : 0.25);
    linearSource(cr, 0, top, 0, bottom,
                 {{0, pressed ? s.base : upper},
                  {0.5, s.base},
                  {1, pressed ? shade(s.base, -0.05) : lower}});
    cairo_fill(cr);
    // Gloss over the upper half.
    if (state != Disabled) {
        cairo_save(cr);
        shape(cr, 1.5);
        cairo_clip(cr);
        shape(cr, 2.5);
        linearSource(cr, 0, top, 0, top + height * 0.55,
                     {{0, {1, 1, 1, pressed ? 0.18 : 0.5}}, {1, {1, 1, 1, 0.04}}});
        cairo_rectangle(cr, -1e4, top, 2e4, height * 0.5);
        cairo_clip(cr);
        shape(cr, 2.5);
        cairo_fill(cr);
        cairo_restore(cr);
        // A thin bright edge along the bottom: light bouncing under the gloss.
        cairo_save(cr);
        shape(cr, 1.5);
        cairo_clip(cr);
        shape(cr, 2.0);
        // The line covers insets 1.4 to 2.6; the clip at 1.5 trims the part that would touch the
        // rim.
        cairo_set_line_width(cr, 1.2);
        linearSource(cr, 0, top, 0, bottom,
                     {{0, {1, 1, 1, 0}}, {0.7, {1, 1, 1, 0}}, {1, withAlpha(s.light, 0.55)}});
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (pressed) {
        innerShadow(cr, [&](cairo_t* c) { shape(c, 1.5); }, 0, 2.5, 5, {0, 0, 0, 0.5});
    }
    if (state == Checked) {
        // Two pixels wide around inset 0.75, the ring reaches from 0.25 outside the outline to
        // 1.75 inside and so hides the 1.5 pixel rim.
        shape(cr, 0.75);
        cairo_set_line_width(cr, 2.0);
        cairo_set_source_rgba(cr, 1, 0.95, 0.75, 0.95);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void embossFill(cairo_t* cr, Rgba color, double depth) {
    // The path is needed twice, for the shadow and for the fill, and filling consumes it. The copy
    // must be freed after both uses; the caller is left with an empty path.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    cairo_new_path(cr);
    softShadow(cr,
               [&](cairo_t* c) {
                   cairo_set_fill_rule(c, rule);
                   cairo_new_path(c);
                   cairo_append_path(c, path);
               },
               0, depth, 2.0, {0, 0, 0, 0.55 * color.a});
    cairo_append_path(cr, path);
    setSource(cr, color);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

} // namespace bake
