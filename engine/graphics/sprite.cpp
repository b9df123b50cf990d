/*
 * Turns an XML description into a textured quad held in four vertices. load takes a use of the
 * texture that file_ names through repository_link, and unload or the destructor gives it back. A
 * new texture or size runs placeVertices and then applyHotSpot, because the hot spot is measured
 * from the corners just written. Colour and region are also kept outside the vertices, so later
 * placements write them again.
 */
#include "engine/graphics/sprite.h"

#include "engine/graphics/render.h"
#include "engine/graphics/repository_link.h"

namespace TAM {

namespace {

// Null means the child is absent. An empty element gives an empty string, so an empty FILE clears
// the name in readXml while a missing one leaves it.
const char* childText(const pugi::xml_node& node, const char* name) {
    pugi::xml_node child = node.child(name);
    return child ? child.child_value() : nullptr;
}

} // namespace

G_SPRITE::G_SPRITE() {
    state = RS_DEFAULT_QUAD;
    transform = new TS_TRANSFORM3;
    // The vertex storage counts only from the first texture on: until then nothing is drawn.
    vertices = storage_.data();
    indices = kQuadIndices;
}

G_SPRITE::G_SPRITE(const std::string& name) : G_SPRITE() {
    file_ = name;
}

// During this constructor the virtual readXml resolves to the version here, so an override in a
// derived class is not reached.
G_SPRITE::G_SPRITE(const pugi::xml_node& node) : G_SPRITE() {
    readXml(node);
}

G_SPRITE::G_SPRITE(const G_SPRITE& other)
    : TC_MESH(other), storage_(other.storage_), file_(other.file_), size_(other.size_),
      hotSpot_(other.hotSpot_), hotSpotOffset_(other.hotSpotOffset_), color_(other.color_) {
    for (int i = 0; i < 4; ++i) {
        region_[i] = other.region_[i];
    }
    // Must point into this sprite's own storage_; the source's vertices would dangle once it is
    // destroyed.
    vertices = storage_.data();
    indices = kQuadIndices;
    ownsTransform_ = other.ownsTransform_;
    if (other.ownsTransform_) {
        transform =
            new TS_TRANSFORM3(other.transform != nullptr ? *other.transform : TS_TRANSFORM3{});
    }
    if (other.loaded() && !file_.empty()) {
        // The copy holds its own use, so either sprite may be destroyed first.
        TS_TEXTURE* own = repository_link::getTexture(file_);
        // A texture set directly may differ from the one file_ names; the use just taken is then
        // given back.
        if (own != texture && own != defaultTexture()) {
            repository_link::releaseTexture(own);
        }
    }
}

G_SPRITE::~G_SPRITE() {
    if (loaded()) {
        repository_link::releaseTexture(texture);
    }
    if (ownsTransform_) {
        delete transform;
    }
}

bool G_SPRITE::loaded() const {
    return texture != nullptr && texture != defaultTexture();
}

void G_SPRITE::readXml(const pugi::xml_node& node) {
    if (!node) {
        return;
    }
    if (const char* file = childText(node, "FILE")) {
        file_ = file;
    }
    if (const char* name = childText(node, "HOT_SPOT")) {
        setHotSpot(hotSpotFromName(name), 0.0f, 0.0f);
    }
    float x = 0.0f;
    float y = 0.0f;
    if (const char* pos = childText(node, "POS"); pos != nullptr && readPoint(pos, x, y)) {
        transform->position = {x, y, 0.0f};
    }
    if (const char* text = childText(node, "TRANSFORM")) {
        readTransform(text, *transform);
    }
    if (const char* text = childText(node, "COLOR")) {
        TS_COLOR color = color_;
        if (readColor(text, color)) {
            setColor(color);
        }
    }
    if (const char* text = childText(node, "SIZE"); text != nullptr && readPoint(text, x, y)) {
        setSize(x, y);
    }
}

void G_SPRITE::load() {
    // A repeated load takes no second use. If the repository answers with the default texture,
    // loaded() stays false and a later load asks again.
    if (!loaded() && !file_.empty()) {
        setTexture(repository_link::getTexture(file_));
    }
}

void G_SPRITE::unload() {
    if (!loaded()) {
        return;
    }
    repository_link::releaseTexture(texture);
    setTexture(defaultTexture());
}

void G_SPRITE::setFile(const std::string& name) {
    // unload has to come first, because load does nothing while a texture is held. A size taken
    // over earlier stays: a sprite that became 64 x 64 shows a 128 x 128 file at 64 x 64.
    bool wasLoaded = loaded();
    if (wasLoaded) {
        unload();
    }
    file_ = name;
    if (wasLoaded) {
        load();
    }
}

void G_SPRITE::setTexture(TS_TEXTURE* newTexture) {
    if (vertexCount == 0) {
        vertexCount = 4;
        indexCount = 6;
    }
    TC_MESH::setTexture(newTexture);
    if (newTexture != nullptr && newTexture != defaultTexture() && size_.x == -1.0f &&
        size_.y == -1.0f) {
        size_ = {static_cast<float>(newTexture->width), static_cast<float>(newTexture->height)};
    }
    placeVertices();
    applyHotSpot();
}

void G_SPRITE::placeVertices() {
    // An unknown size (-1) shows the texture at its own size without taking it over.
    float w = size_.x;
    float h = size_.y;
    if (w < 0.0f) {
        w = texture != nullptr ? static_cast<float>(texture->width) : 0.0f;
    }
    if (h < 0.0f) {
        h = texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
    }
    // The corner order matters: applyHotSpot and tileToSize measure the width from corner 0 to 1
    // and the height from 0 to 3.
    const float xs[4] = {0.0f, w, w, 0.0f};
    const float ys[4] = {0.0f, 0.0f, h, h};
    const float us[4] = {region_[0], region_[2], region_[2], region_[0]};
    const float vs[4] = {region_[1], region_[1], region_[3], region_[3]};
    for (int i = 0; i < 4; ++i) {
        storage_[i].x = xs[i];
        storage_[i].y = ys[i];
        storage_[i].z = 0.0f;
        storage_[i].u = us[i];
        storage_[i].v = vs[i];
        storage_[i].color = color_.argb;
    }
}

void G_SPRITE::applyHotSpot() {
    if (transform == nullptr) {
        return;
    }
    float w = storage_[1].x - storage_[0].x;
    float h = storage_[3].y - storage_[0].y;
    if (vertexCount == 0) {
        w = size_.x > 0.0f ? size_.x : 0.0f;
        h = size_.y > 0.0f ? size_.y : 0.0f;
    }
    TS_VECTOR2 p = hotSpotPoint(hotSpot_, w, h, vertexCount > 0 ? storage_.data() : nullptr);
    transform->hotSpot.x = p.x + hotSpotOffset_.x;
    transform->hotSpot.y = p.y + hotSpotOffset_.y;
}

void G_SPRITE::setSize(float w, float h) {
    size_ = {w, h};
    placeVertices();
    applyHotSpot();
}

void G_SPRITE::setWidth(float w) {
    // With the height still -1, a width of 100 shows a 64 x 32 texture as 100 x 32; setTexture
    // takes over a size only when both are -1.
    setSize(w, size_.y);
}

void G_SPRITE::setColor(TS_COLOR color) {
    color_ = color;
    for (TS_VERTEX& v : storage_) {
        v.color = color.argb;
    }
}

void G_SPRITE::setFrame(int32_t columns, int32_t rows, int32_t index) {
    if (columns <= 0 || rows <= 0) {
        return;
    }
    // With 4 columns and 2 rows, index 5 is column 1, row 1: the region runs from (0.25, 0.5) to
    // (0.5, 1).
    int32_t column = index % columns;
    int32_t row = index / columns;
    float c = static_cast<float>(columns);
    float r = static_cast<float>(rows);
    setRegion(static_cast<float>(column) / c, static_cast<float>(row) / r,
              static_cast<float>(column + 1) / c, static_cast<float>(row + 1) / r);
}

void G_SPRITE::setRegion(float left, float top, float right, float bottom) {
    region_[0] = left;
    region_[1] = top;
    region_[2] = right;
    region_[3] = bottom;
    storage_[0].u = left, storage_[0].v = top;
    storage_[1].u = right, storage_[1].v = top;
    storage_[2].u = right, storage_[2].v = bottom;
    storage_[3].u = left, storage_[3].v = bottom;
}

void G_SPRITE::tileToSize() {
    if (texture == nullptr || texture->width <= 0 || texture->height <= 0) {
        return;
    }
    float w = storage_[1].x - storage_[0].x;
    float h = storage_[3].y - storage_[0].y;
    // A quad 256 wide over a texture 64 wide gets u up to 4, which repeats only if the wrap bits
    // of state ask for it; RS_DEFAULT_QUAD clamps. A later setSize keeps this region, so the
    // tiling must then be computed again.
    setRegion(0.0f, 0.0f, w / static_cast<float>(texture->width),
              h / static_cast<float>(texture->height));
}

void G_SPRITE::setHotSpot(int32_t code, float dx, float dy) {
    if (code < 0 || code > 8) {
        return;
    }
    hotSpot_ = code;
    // The offset is replaced, not added to, so a call without dx and dy drops the earlier one.
    hotSpotOffset_ = {dx, dy};
    applyHotSpot();
}

} // namespace TAM
