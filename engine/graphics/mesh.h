#pragma once
// TC_MESH, the drawable base (vertices, indices, texture, state, a transform that places it),
// and TC_QUAD, a free-standing four-vertex mesh on a region of a texture, used by widgets,
// cards, the HUD, particles and bitmap text.
#include "engine/graphics/render_state.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/transform.h"

#include <array>
#include <cstdint>

namespace TAM {

class TC_MESH {
public:
    TC_MESH() = default;
    virtual ~TC_MESH() = default;

    // Draws with the world transform of its transform (parents applied).
    int32_t draw();
    // Draws with its transform alone (no parents).
    int32_t drawLocal();
    // Draws at (x, y) turned by angle (radians) and scaled (scaleY 0 means scaleX), with its
    // transform alone; the transform is restored afterwards.
    int32_t drawAt(float x, float y, float angle, float scaleX, float scaleY = 0.0f);
    // Every vertex takes the colour.
    void setColor(TS_COLOR color);
    void setPosition(float x, float y, float z = 0.0f);
    // Stores the texture and sets the textured bit, or clears it for none.
    void setTexture(TS_TEXTURE* newTexture);

    TS_VERTEX* vertices = nullptr;
    int32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    int32_t indexCount = 0;
    TS_TEXTURE* texture = nullptr;
    uint32_t state = 0;
    TS_TRANSFORM3* transform = nullptr;

protected:
    TC_MESH(const TC_MESH&) = default;
    TC_MESH& operator=(const TC_MESH&) = default;
    int32_t drawWith(const TS_TRANSFORM3& placed);
};

// The indices of the shared quad layout: two triangles 0 1 2 and 0 2 3.
extern const uint16_t kQuadIndices[6];

// What a quad is built from: a texture, a size and the texture rectangle it shows.
struct TS_IMAGE_REGION {
    TS_IMAGE_REGION() = default;
    // Implicit: a texture alone is the whole texture at its own size, not rotated.
    TS_IMAGE_REGION(TS_TEXTURE* whole);
    TS_TEXTURE* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    // The region is stored turned by a quarter turn in the texture.
    bool rotated = false;
};

class TC_QUAD : public TC_MESH {
public:
    // Empty: no texture, the whole region, no transform until built.
    TC_QUAD();
    // Built on the whole texture; with no transform the quad makes and owns one.
    explicit TC_QUAD(TS_TEXTURE* texture, TS_TRANSFORM3* transform = nullptr);
    TC_QUAD(const TC_QUAD& other);
    TC_QUAD& operator=(const TC_QUAD& other);
    ~TC_QUAD() override;

    // Takes the texture, size and rectangle of the region; uses the given transform or makes
    // and owns a default one. -1 without a texture.
    int32_t build(const TS_IMAGE_REGION& region, TS_TRANSFORM3* transform = nullptr);
    // Shows cell (index mod columns, index div columns) of a grid over the region; with resize
    // the size becomes the current size divided by columns and rows.
    void setFrame(int32_t columns, int32_t rows, int32_t index, bool resize);
    // Shows the part of the region between the fractions (rotation taken into account).
    void setSubRegion(float left, float top, float right, float bottom);
    void setSize(float w, float h);
    void setWidth(float w);
    // Texture coordinates so that one texel covers one pixel at the current size.
    void tileToSize();
    // Puts the transform's hot spot at the code's point plus (dx, dy); codes above 8 ignored.
    void setHotSpot(int32_t code, float dx = 0.0f, float dy = 0.0f);
    // Moves to (x, y), shows the fractions, takes the size, hot spot (0, 0), draws (glyphs).
    int32_t drawRegion(float x, float y, float left, float top, float right, float bottom, float w,
                       float h);
    // The four vertex positions on the picture: minus the hot spot, turned by the world
    // rotation about z, plus the world position; scale is not applied.
    std::array<TS_VECTOR2, 4> corners() const;

    float width() const { return width_; }
    float height() const { return height_; }
    const TS_IMAGE_REGION& region() const { return region_; }
    bool ownsTransform() const { return ownsTransform_; }

private:
    void initStorage();
    void copyFrom(const TC_QUAD& other);
    void useTransform(TS_TRANSFORM3* given);
    void placeVertices();

    std::array<TS_VERTEX, 4> storage_{};
    // The transform a quad makes for itself lives inside it, next to its vertices.
    TS_TRANSFORM3 ownTransform_;
    bool ownsTransform_ = false;
    TS_IMAGE_REGION region_;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

// The point of a hot-spot code on a quad whose vertices are given (3 x 3 grid: 0, w / 2, w by
// 0, h / 2, h, the right and bottom taken from vertex 2).
TS_VECTOR2 hotSpotPoint(int32_t code, float w, float h, const TS_VERTEX* vertices);

} // namespace TAM
