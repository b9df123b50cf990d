#pragma once
// TS_TRANSFORM3_AUTO: a transform whose position can also be given as fractions of the screen.
#include "engine/graphics/transform.h"

namespace TAM {

// The picture size windows are placed on: the renderer's, or 1024 x 768 without one.
TS_VECTOR2 guiScreenSize();

struct TS_TRANSFORM3_AUTO : TS_TRANSFORM3 {
    float relativeX = 0.0f;
    float relativeY = 0.0f;

    // Also sets the pixel position to the fractions of the screen size.
    void setRelative(float x, float y) {
        relativeX = x;
        relativeY = y;
        TS_VECTOR2 screen = guiScreenSize();
        position.x = x * screen.x;
        position.y = y * screen.y;
    }
    // A pixel position; the relative position stays as it is.
    void setPixel(float x, float y, float z = 0.0f) { position = {x, y, z}; }
};

} // namespace TAM
