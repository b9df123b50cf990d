#include "engine/gui/widget_quad.h"

namespace TAM {

std::unique_ptr<TC_QUAD> makeWidgetQuad(TS_TEXTURE* texture, TS_TRANSFORM3* transform) {
    // Without any texture (no renderer) there is nothing to build on; the widget tries again
    // at its next attach.
    if (texture == nullptr) {
        return nullptr;
    }
    auto quad = std::make_unique<TC_QUAD>();
    if (quad->build(TS_IMAGE_REGION(texture), transform) != 1) {
        return nullptr;
    }
    return quad;
}

bool buildWidgetQuad(std::unique_ptr<TC_QUAD>& quad, TS_TEXTURE* texture,
                     TS_TRANSFORM3* transform) {
    if (quad) {
        quad->setTexture(texture);
        return false;
    }
    quad = makeWidgetQuad(texture, transform);
    return quad != nullptr;
}

void showStripFrame(TC_QUAD& quad, int32_t frames, int32_t index, float frameWidth, float height) {
    quad.setFrame(frames, 1, index, false);
    quad.setSize(frameWidth, height);
}

void TS_CHILD_QUAD::build(TS_TEXTURE* texture, const TS_TRANSFORM3* parent) {
    transform.parent = parent;
    buildWidgetQuad(quad, texture, &transform);
}

} // namespace TAM
