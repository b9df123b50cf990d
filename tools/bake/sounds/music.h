#pragma once
// Lounge music from a recipe: a chord progression played by an electric piano, a bass,
// brushed drums, a vibraphone melody and a soft pad, in a swing, bossa or ballad feel.
#include "tools/bake/sounds/dsp.h"

#include <pugixml.hpp>

#include <string>

namespace bake {

// Renders the track described by the recipe's root element; an empty buffer when the recipe
// is unusable (the reason is printed).
dsp::Stereo renderTrack(pugi::xml_node track);

} // namespace bake
