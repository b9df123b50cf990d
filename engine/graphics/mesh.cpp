/*
 * Places, colours and submits vertex meshes, and keeps a four-corner quad whose size, texture
 * coordinates and hot spot can change between draws. A quad's base pointers aim at its own vertex
 * array and a shared index array, and building it sets the region, size and transform that the
 * later setters work from. Size changes move only positions and sub-region changes only texture
 * coordinates, so the two can be mixed in either order. The draw calls each choose a transform and
 * meet in one method that gives it to the renderer just before the vertices.
 */
#include "engine/graphics/mesh.h"

#include "engine/graphics/render.h"

#include <cmath>

namespace TAM {

// One array serves all quads. It relies on the vertices running round the rectangle, as
// placeVertices lays them, so that 0-2 is the diagonal both triangles share.
const uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// -- TC_MESH ----------------------------------------------------------------------------------

int32_t TC_MESH::drawWith(const TS_TRANSFORM3& placed) {
    if (g_render == nullptr || vertices == nullptr || vertexCount <= 0) {
        return -1;
    }
    g_render->setObjectTransform(placed);
    return g_render->draw(vertices, texture, state, vertexCount, indexCount > 0 ? indices : nullptr,
                          indexCount);
}

int32_t TC_MESH::draw() {
    if (transform == nullptr) {
        return drawWith(TS_TRANSFORM3{});
    }
    if (transform->parent == nullptr) {
        return drawWith(*transform);
    }
    return drawWith(transform->world());
}

int32_t TC_MESH::drawLocal() {
    return drawWith(transform != nullptr ? *transform : TS_TRANSFORM3{});
}

int32_t TC_MESH::drawAt(float x, float y, float angle, float scaleX, float scaleY) {
    TS_TRANSFORM3 placed = transform != nullptr ? *transform : TS_TRANSFORM3{};
    // Position, rotation and scale are replaced whole, so z becomes 0 and turns about x and y are
    // dropped, while the hot spot still comes from the mesh's transform.
    placed.position = {x, y, 0.0f};
    placed.rotation = {0.0f, 0.0f, angle};
    placed.scale = {scaleX, scaleY == 0.0f ? scaleX : scaleY, 1.0f};
    // Drawing from a copy leaves the transform as it was.
    return drawWith(placed);
}

void TC_MESH::setColor(TS_COLOR color) {
    for (int32_t i = 0; i < vertexCount; ++i) {
        vertices[i].color = color.argb;
    }
}

void TC_MESH::setPosition(float x, float y, float z) {
    if (transform != nullptr) {
        transform->position = {x, y, z};
    }
}

void TC_MESH::setTexture(TS_TEXTURE* newTexture) {
    texture = newTexture;
    if (newTexture != nullptr) {
        state |= RS_TEXTURED;
    } else {
        state &= ~RS_TEXTURED;
    }
}

// -- regions and hot spots --------------------------------------------------------------------

TS_IMAGE_REGION::TS_IMAGE_REGION(TS_TEXTURE* whole) : texture(whole) {
    if (whole != nullptr) {
        width = static_cast<float>(whole->width);
        height = static_cast<float>(whole->height);
    }
}

TS_VECTOR2 hotSpotPoint(int32_t code, float w, float h, const TS_VERTEX* v) {
    // Codes count along the rows: 5 gives column 2 and row 1, so a 40 x 20 quad at the origin
    // answers (40, 10). The range is not checked here; setHotSpot turns away codes outside 0 to 8
    // first.
    int32_t column = code % 3;
    int32_t row = code / 3;
    TS_VECTOR2 p;
    p.x = column == 0 ? 0.0f : column == 1 ? w / 2.0f : (v != nullptr ? v[2].x : w);
    p.y = row == 0 ? 0.0f : row == 1 ? h / 2.0f : (v != nullptr ? v[2].y : h);
    return p;
}

// -- TC_QUAD ----------------------------------------------------------------------------------

TC_QUAD::TC_QUAD() {
    initStorage();
    state = RS_DEFAULT_QUAD & ~RS_TEXTURED;
}

TC_QUAD::TC_QUAD(TS_TEXTURE* whole, TS_TRANSFORM3* given) : TC_QUAD() {
    // Without a texture, build returns before it reaches the transform, so it is set here and the
    // quad can still be placed.
    if (build(TS_IMAGE_REGION(whole), given) != 1) {
        useTransform(given);
    }
}

TC_QUAD::TC_QUAD(const TC_QUAD& other) : TC_MESH(other) { copyFrom(other); }

TC_QUAD& TC_QUAD::operator=(const TC_QUAD& other) {
    if (this != &other) {
        TC_MESH::operator=(other);
        copyFrom(other);
    }
    return *this;
}

TC_QUAD::~TC_QUAD() = default;

void TC_QUAD::copyFrom(const TC_QUAD& other) {
    storage_ = other.storage_;
    region_ = other.region_;
    width_ = other.width_;
    height_ = other.height_;
    // The base copy left the vertex pointer aimed at the other quad's array; this turns it to the
    // copy's own, which has to happen before anything writes through it.
    initStorage();
    // An owned transform is copied into the copy; a borrowed one is shared.
    ownsTransform_ = other.ownsTransform_;
    if (ownsTransform_) {
        ownTransform_ = other.ownTransform_;
        transform = &ownTransform_;
    } else {
        transform = other.transform;
    }
}

void TC_QUAD::initStorage() {
    vertices = storage_.data();
    vertexCount = 4;
    indices = kQuadIndices;
    indexCount = 6;
}

// A borrowed transform has to outlive the quad. With null, the quad's own transform is reset to
// defaults, so rebuilding discards an earlier placement.
void TC_QUAD::useTransform(TS_TRANSFORM3* given) {
    if (given != nullptr) {
        transform = given;
        ownsTransform_ = false;
        return;
    }
    ownTransform_ = TS_TRANSFORM3{};
    transform = &ownTransform_;
    ownsTransform_ = true;
}

void TC_QUAD::placeVertices() {
    // Vertex 0 is the anchor and the other three follow from it: at (0, 0) with size 30 x 20 they
    // land on (30, 0), (30, 20) and (0, 20).
    float x0 = storage_[0].x;
    float y0 = storage_[0].y;
    storage_[1].x = x0 + width_;
    storage_[1].y = y0;
    storage_[2].x = x0 + width_;
    storage_[2].y = y0 + height_;
    storage_[3].x = x0;
    storage_[3].y = y0 + height_;
    for (TS_VERTEX& v : storage_) {
        v.z = 0.0f;
    }
}

int32_t TC_QUAD::build(const TS_IMAGE_REGION& region, TS_TRANSFORM3* given) {
    if (region.texture == nullptr) {
        return -1;
    }
    useTransform(given);
    // The region and size are stored first because placeVertices and setSubRegion read them. Sizes
    // lose their fraction, so 33.7 becomes 33.
    region_ = region;
    TC_MESH::setTexture(region.texture);
    width_ = std::trunc(region.width);
    height_ = std::trunc(region.height);
    storage_[0].x = 0.0f;
    storage_[0].y = 0.0f;
    placeVertices();
    setSubRegion(0.0f, 0.0f, 1.0f, 1.0f);
    setColor(TS_COLOR());
    return 1;
}

void TC_QUAD::setFrame(int32_t columns, int32_t rows, int32_t index, bool resize) {
    if (columns <= 0 || rows <= 0) {
        return;
    }
    // In a grid of 4 columns and 2 rows, index 6 is column 2, row 1, which shows 0.5 to 0.75
    // across and 0.5 to 1 down.
    int32_t column = index % columns;
    int32_t row = index / columns;
    float c = static_cast<float>(columns);
    float r = static_cast<float>(rows);
    setSubRegion(static_cast<float>(column) / c, static_cast<float>(row) / r,
                 static_cast<float>(column + 1) / c, static_cast<float>(row + 1) / r);
    // The division starts from the current size, so repeating it shrinks the quad again: 256 wide
    // in 4 columns gives 64, then 16. Later frames of an animation should pass false.
    if (resize) {
        setSize(std::trunc(width_ / c), std::trunc(height_ / r));
    }
}

void TC_QUAD::setSubRegion(float fl, float ft, float fr, float fb) {
    // The fractions are always taken of the stored region, not of what is shown now, so successive
    // calls do not build on each other.
    const float L = region_.left;
    const float T = region_.top;
    const float R = region_.right;
    const float B = region_.bottom;
    if (!region_.rotated) {
        float l = L + (R - L) * fl;
        float r = L + (R - L) * fr;
        float t = T + (B - T) * ft;
        float b = T + (B - T) * fb;
        storage_[0].u = l, storage_[0].v = t;
        storage_[1].u = r, storage_[1].v = t;
        storage_[2].u = r, storage_[2].v = b;
        storage_[3].u = l, storage_[3].v = b;
        return;
    }
    // Turned a quarter: the picture's x runs up the texture (v from B to T), its y along u.
    float u0 = L + (R - L) * ft;
    // For a whole region from u 0 to 0.5 and v 0 to 1, vertices 0 to 3 get (0, 1), (0, 0), (0.5,
    // 0) and (0.5, 1).
    float u1 = L + (R - L) * fb;
    float v0 = B - (B - T) * fl;
    float v1 = B - (B - T) * fr;
    storage_[0].u = u0, storage_[0].v = v0;
    storage_[1].u = u0, storage_[1].v = v1;
    storage_[2].u = u1, storage_[2].v = v1;
    storage_[3].u = u1, storage_[3].v = v0;
}

void TC_QUAD::setSize(float w, float h) {
    // The hot spot is not recalculated, so one set from the old size needs setHotSpot again
    // afterwards.
    width_ = w;
    height_ = h;
    placeVertices();
}

void TC_QUAD::setWidth(float w) {
    setSize(w, height_);
}

void TC_QUAD::tileToSize() {
    if (texture == nullptr || texture->width <= 0 || texture->height <= 0) {
        return;
    }
    // A 256 pixel wide quad on a 128 texel texture gets du = 2, so its coordinates run past the
    // texture's edge.
    float du = width_ / static_cast<float>(texture->width);
    float dv = height_ / static_cast<float>(texture->height);
    float l = region_.left;
    float t = region_.top;
    storage_[0].u = l, storage_[0].v = t;
    storage_[1].u = l + du, storage_[1].v = t;
    storage_[2].u = l + du, storage_[2].v = t + dv;
    storage_[3].u = l, storage_[3].v = t + dv;
}

void TC_QUAD::setHotSpot(int32_t code, float dx, float dy) {
    if (code < 0 || code > 8 || transform == nullptr) {
        return;
    }
    TS_VECTOR2 p = hotSpotPoint(code, width_, height_, storage_.data());
    transform->hotSpot.x = p.x + dx;
    transform->hotSpot.y = p.y + dy;
}

int32_t TC_QUAD::drawRegion(float x, float y, float l, float t, float r, float b, float w,
                            float h) {
    if (transform == nullptr) {
        return -1;
    }
    // These changes outlast the call: position, shown part, size and hot spot stay as set, while
    // z, rotation and scale are left as they were.
    transform->position.x = x;
    transform->position.y = y;
    setSubRegion(l, t, r, b);
    setSize(w, h);
    transform->hotSpot.x = 0.0f;
    transform->hotSpot.y = 0.0f;
    return draw();
}

std::array<TS_VECTOR2, 4> TC_QUAD::corners() const {
    std::array<TS_VECTOR2, 4> out{};
    TS_TRANSFORM3 placed = transform != nullptr ? transform->world() : TS_TRANSFORM3{};
    float c = std::cos(placed.rotation.z);
    float s = std::sin(placed.rotation.z);
    for (int i = 0; i < 4; ++i) {
        // Taking off the hot spot before turning makes it the pivot. A 10 x 10 quad with hot spot
        // (5, 5), placed at (100, 100) and turned 90 degrees, puts vertex 0 at (105, 95).
        float x = storage_[i].x - placed.hotSpot.x;
        float y = storage_[i].y - placed.hotSpot.y;
        out[i].x = x * c - y * s + placed.position.x;
        out[i].y = x * s + y * c + placed.position.y;
    }
    return out;
}

} // namespace TAM
