#pragma once
// The sound effects: each kind is a small recipe of voices, noise and filters.
#include "tools/bake/sounds/dsp.h"

#include <string>

namespace bake {

struct EffectParams {
    std::string kind;
    double pitch = 1.0; // frequency multiplier
    double length = 0;  // seconds, 0 for the kind's own length
    uint64_t seed = 1;
};

// Renders an effect; an empty buffer for an unknown kind.
dsp::Stereo renderEffect(const EffectParams& p);

} // namespace bake
