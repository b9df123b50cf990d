#pragma once
// Progress displays over TC_BASEPROGRESS: TC_GUI_PROGRESS_BAR (an empty bar with a fill that
// grows from its left end) and TC_GUI_ANIMATION_BAR (one frame of a grid per step).
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/widget_quad.h"

namespace TAM {

class TC_BASEPROGRESS : public TC_GUI_OBJECT {
public:
    using TC_GUI_OBJECT::TC_GUI_OBJECT;

    // Shows the bar for fraction (kept within 0 to 1).
    virtual void redraw() = 0;

    // Stores the fraction (clamped to 0..1) and the value it stands for, sets full when the
    // bar is full and redraws.
    void setFraction(float value);
    // The same from a value between minimum and maximum.
    void setValue(float value);

    void setFilledScript(const std::string& name) { onFilled = makeScript(name); }

    float minimum = 0.0f;
    float maximum = 100.0f;
    float value = 0.0f;
    float fraction = 0.0f;
    bool full = false;
    std::unique_ptr<gDelegate> onFilled;

protected:
    // Runs the FILLED script once each time full is found set after having been clear.
    void noticeFull();

private:
    bool wasFull_ = false;
};

class TC_GUI_PROGRESS_BAR : public TC_BASEPROGRESS {
public:
    TC_GUI_PROGRESS_BAR(int32_t id, const std::string& texture);

    void redraw() override;
    void render() override;
    float width() const override { return frameWidth_; }
    float height() const override { return bar_ ? bar_->height() : 0.0f; }
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    const TC_QUAD* fillQuad() const { return fill_.quad.get(); }

private:
    TS_GUI_TEXTURE texture_;
    std::unique_ptr<TC_QUAD> bar_;
    TS_CHILD_QUAD fill_;
    float frameWidth_ = 0.0f;
};

class TC_GUI_ANIMATION_BAR : public TC_BASEPROGRESS {
public:
    // The texture is taken from the repository at once and kept for the bar's life.
    TC_GUI_ANIMATION_BAR(int32_t id, const std::string& texture, int32_t columns, int32_t rows,
                         int32_t frames);

    void redraw() override;
    void render() override;
    float width() const override { return sprite_ ? sprite_->width() : 0.0f; }
    float height() const override { return sprite_ ? sprite_->height() : 0.0f; }
    const void* drawKey() const override { return texture_.key(); }

    int32_t frame() const { return frame_; }

private:
    TS_GUI_TEXTURE texture_;
    std::unique_ptr<TC_QUAD> sprite_;
    int32_t columns_;
    int32_t rows_;
    int32_t frames_;
    int32_t frame_ = 0;
};

} // namespace TAM
