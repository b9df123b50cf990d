#pragma once
// G_SPRITE: a quad described in XML (file, hot spot, position, transform, colour, size) and
// backed by a texture of the repository. The texture is not loaded by readXml: the owner calls
// load when the sprite should become visible and unload when it should free its texture.
#include "engine/graphics/mesh.h"

#include <array>
#include <pugixml.hpp>
#include <string>

namespace TAM {

class G_SPRITE : public TC_MESH {
public:
    G_SPRITE();
    explicit G_SPRITE(const std::string& file);
    explicit G_SPRITE(const pugi::xml_node& node);
    // Shares the transform only when the source does not own one; takes its own use of the
    // texture from the repository.
    G_SPRITE(const G_SPRITE& other);
    G_SPRITE& operator=(const G_SPRITE&) = delete;
    // Releases the texture (unless default) and the owned transform.
    ~G_SPRITE() override;

    // Reads FILE, HOT_SPOT, POS, TRANSFORM, COLOR and SIZE children; an empty node does nothing.
    virtual void readXml(const pugi::xml_node& node);
    // When the sprite shows the default texture and has a file: the repository's texture.
    virtual void load();
    // When the texture is not the default: released in the repository; the default is shown.
    virtual void unload();

    // Stores the name; a loaded sprite unloads and loads the new file.
    void setFile(const std::string& name);
    // The size becomes the texture's when both sizes are -1 (and it is no default texture);
    // the hot spot is applied again.
    void setTexture(TS_TEXTURE* newTexture);
    void setSize(float w, float h);
    void setWidth(float w);
    void setColor(TS_COLOR color);
    // Shows cell (index mod columns, index div columns) of a grid over the texture.
    void setFrame(int32_t columns, int32_t rows, int32_t index);
    // The texture rectangle shown, in texture coordinates.
    void setRegion(float left, float top, float right, float bottom);
    void tileToSize();
    void setHotSpot(int32_t code, float dx = 0.0f, float dy = 0.0f);

    // Width and height: the size given, else the texture's; -1 before either is known.
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    const std::string& file() const { return file_; }
    int32_t hotSpot() const { return hotSpot_; }
    TS_COLOR color() const { return color_; }
    bool ownsTransform() const { return ownsTransform_; }
    // Whether the sprite shows a texture of its own (neither none nor the default).
    bool loaded() const;

private:
    void placeVertices();
    void applyHotSpot();

    std::array<TS_VERTEX, 4> storage_{};
    std::string file_;
    TS_VECTOR2 size_{-1.0f, -1.0f};
    int32_t hotSpot_ = HS_MID;
    TS_VECTOR2 hotSpotOffset_;
    bool ownsTransform_ = true;
    TS_COLOR color_;
    float region_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace TAM
