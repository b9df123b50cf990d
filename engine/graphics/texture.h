#pragma once
// The texture handle. The renderer owns every handle; callers keep the pointer.
#include "engine/platform/graphics_device.h"

#include "engine/graphics/texture_atlas.h"

#include <cstdint>
#include <vector>

namespace TAM {

struct TS_TEXTURE {
    // The device texture; 0 until a texture made off the main thread has been uploaded.
    platform::TextureId platformTexture = 0;
    // Size in pixels of the source image.
    int32_t width = 0;
    int32_t height = 0;

    // The renderer's own: a small texture may sit on a shared atlas page (platformTexture is
    // then the page's), and its texture coordinates are moved into its place there as it is
    // drawn. Its pixels are read back from the page when it must move out to a texture of its
    // own, drawn in a way the page cannot serve (repeated past one tile in a shape that is no
    // quad, as point sprites).
    TS_ATLAS_REGION region;
    float uScale = 1.0f, uOffset = 0.0f, vScale = 1.0f, vOffset = 0.0f;
    bool ownTexture = false; // never placed on a page (again)
    bool onPage() const { return region.valid(); }
};

using TS_VERTEX = platform::Vertex;

} // namespace TAM
