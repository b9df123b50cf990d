#pragma once
// Quads that widgets draw with: built on a widget's transform (or on an own transform with a
// parent), showing one frame of a horizontal strip.
#include "engine/graphics/mesh.h"

#include <memory>

namespace TAM {

// A quad over the whole texture, placed by the given transform (or by an own one when none);
// null without a texture.
std::unique_ptr<TC_QUAD> makeWidgetQuad(TS_TEXTURE* texture, TS_TRANSFORM3* transform);

// Builds the quad on the first attach (true: the caller sets it up); on later attaches only
// puts the reloaded texture back (false), as it does when there is no texture to build on.
bool buildWidgetQuad(std::unique_ptr<TC_QUAD>& quad, TS_TEXTURE* texture, TS_TRANSFORM3* transform);

// Frame i of a strip of n equal frames side by side, drawn at frameWidth x height.
void showStripFrame(TC_QUAD& quad, int32_t frames, int32_t index, float frameWidth, float height);

// A quad with its own transform whose parent is the given one.
struct TS_CHILD_QUAD {
    TS_TRANSFORM3 transform;
    std::unique_ptr<TC_QUAD> quad;

    // Builds the quad once; later calls only put the texture back.
    void build(TS_TEXTURE* texture, const TS_TRANSFORM3* parent);
    void setTexture(TS_TEXTURE* texture) {
        if (quad) {
            quad->setTexture(texture);
        }
    }
    void draw() {
        if (quad) {
            quad->draw();
        }
    }
    explicit operator bool() const { return quad != nullptr; }
};

} // namespace TAM
