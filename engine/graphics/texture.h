#pragma once
// The texture handle. The renderer owns every handle; callers keep the pointer.
#include "engine/platform/graphics_device.h"

#include <cstdint>

namespace TAM {

struct TS_TEXTURE {
    // The device texture; 0 until a texture made off the main thread has been uploaded.
    platform::TextureId platformTexture = 0;
    // Size in pixels of the source image.
    int32_t width = 0;
    int32_t height = 0;
};

using TS_VERTEX = platform::Vertex;

} // namespace TAM
