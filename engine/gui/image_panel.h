#pragma once
// Pictures and panels: TC_GUI_IMAGE (one picture, clickable), TC_GUI_PANEL (one picture that
// can be dragged) and TC_GUI_PANEL9 (a stretchable frame of nine pictures that can be dragged).
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/widget_quad.h"

#include <array>

namespace TAM {

class TC_GUI_IMAGE : public TC_GUI_OBJECT {
public:
    TC_GUI_IMAGE(int32_t id, const std::string& texture, int32_t hotSpot = HS_MID);

    gGuiEvent* onUpdate() override;
    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    void render() override;
    void setSize(int32_t w, int32_t h) override;
    float width() const override { return sprite_ ? sprite_->width() : 0.0f; }
    float height() const override { return sprite_ ? sprite_->height() : 0.0f; }
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    int32_t hotSpot() const { return hotSpot_; }
    void setTextureName(const std::string& name);
    const std::string& textureName() const { return texture_.name(); }
    // The picture once attached (a frame of a grid can be chosen on it); null before.
    TC_QUAD* quad() const { return sprite_.get(); }

private:
    bool cursorInside() const;

    std::unique_ptr<TC_QUAD> sprite_;
    TS_GUI_TEXTURE texture_;
    int32_t hotSpot_;
    // The left button went down on the picture and has not come up since.
    bool pressed_ = false;
    // A size asked for before the picture exists, applied when it is made.
    int32_t wantedWidth_ = -1;
    int32_t wantedHeight_ = -1;
};

// The dragging shared by both panels: hover by the hit area, a press while hovered starts a
// drag, moves follow the cursor (when movable), a release ends it.
class TC_GUI_DRAGGABLE : public TC_GUI_OBJECT {
public:
    using TC_GUI_OBJECT::TC_GUI_OBJECT;

    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;

    void setGrabScript(const std::string& name) { onGrab = makeScript(name); }
    bool hovered() const { return hovered_; }
    bool dragging() const { return dragging_; }

    bool movable = true;
    std::unique_ptr<gDelegate> onGrab;

protected:
    TS_HIT_AREA hitArea_;

private:
    bool hovered_ = false;
    bool dragging_ = false;
    TS_VECTOR2 offset_;
};

class TC_GUI_PANEL : public TC_GUI_DRAGGABLE {
public:
    TC_GUI_PANEL(int32_t id, const std::string& texture);

    void render() override;
    // Stretches the picture (and the hit area) to the size; asked before the picture exists,
    // the size is applied when it is made.
    void setSize(int32_t w, int32_t h) override;
    float width() const override { return sprite_ ? sprite_->width() : 0.0f; }
    float height() const override { return sprite_ ? sprite_->height() : 0.0f; }
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

private:
    std::unique_ptr<TC_QUAD> sprite_;
    TS_GUI_TEXTURE texture_;
    int32_t wantedWidth_ = -1;
    int32_t wantedHeight_ = -1;
};

class TC_GUI_PANEL9 : public TC_GUI_DRAGGABLE {
public:
    // Pieces by row and column: index (row - 1) * 3 + (column - 1).
    explicit TC_GUI_PANEL9(int32_t id, const std::array<std::string, 9>& textures = {});

    void render() override;
    void setSize(int32_t w, int32_t h) override;
    float width() const override { return static_cast<float>(width_); }
    float height() const override { return static_cast<float>(height_); }
    const void* drawKey() const override { return textures_[4].key(); }
    void onAttach() override;
    void onDetach() override;

    void setTextureName(int32_t row, int32_t column, const std::string& name);
    const TC_QUAD* piece(int32_t row, int32_t column) const {
        return pieces_[static_cast<size_t>((row - 1) * 3 + (column - 1))].quad.get();
    }
    int32_t minimumWidth() const { return minimumWidth_; }
    int32_t minimumHeight() const { return minimumHeight_; }

private:
    float pieceWidth(int32_t index) const;
    float pieceHeight(int32_t index) const;
    void layout();

    std::array<TS_CHILD_QUAD, 9> pieces_;
    std::array<TS_GUI_TEXTURE, 9> textures_;
    std::array<TS_VECTOR2, 9> textureSizes_{};
    bool created_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t minimumWidth_ = 0;
    int32_t minimumHeight_ = 0;
};

} // namespace TAM
