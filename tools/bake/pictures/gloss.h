#pragma once
// The glossy, rounded look shared by buttons, knobs and check boxes, in the five states of a
// widget strip: normal, hover, pressed, checked, disabled.
#include "tools/bake/common/canvas.h"

#include <functional>

namespace bake {

enum WidgetState { Normal = 0, Hover = 1, Pressed = 2, Checked = 3, Disabled = 4 };

struct Scheme {
    Rgba base;  // the body colour
    Rgba light; // top of the gradient, hover glow
    Rgba dark;  // bottom of the gradient
    Rgba rim;   // outline
    Rgba glyph; // icons and marks drawn on the body
};

// A body outline, shrunk by inset pixels on every side.
using InsetShape = std::function<void(cairo_t*, double inset)>;

InsetShape pillShape(double x, double y, double w, double h, double radius);
InsetShape circleShape(double cx, double cy, double r);

// Paints a glossy body: shadow, hover glow, rim, gradient, gloss, pressed dent, checked ring.
// top and bottom bound the gradient vertically.
void paintGlossy(cairo_t* cr, const InsetShape& shape, double top, double bottom,
                 const Scheme& scheme, int state);
// The scheme as it looks in a state (brighter on hover, greyed when disabled).
Scheme schemeFor(const Scheme& scheme, int state);
// Fills the current path as an embossed glyph: soft dark shadow below, then the colour.
void embossFill(cairo_t* cr, Rgba color, double depth = 1.5);

} // namespace bake
