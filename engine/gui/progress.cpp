/*
 * Keeps a progress fraction and draws it either as a growing fill or as a frame of an animation. A
 * new fraction or value is clamped and stored, then redraw updates the picture and ends by
 * checking whether the filled script is due. The fill bar builds its quads on first attach, the
 * animation bar in its constructor.
 */
#include "engine/gui/progress.h"

#include <algorithm>
#include <cmath>

namespace TAM {

// -- TC_BASEPROGRESS ------------------------------------------------------------------------

void TC_BASEPROGRESS::setFraction(float f) {
    // The value is derived from the clamped fraction: 1.5 on a range of 0 to 200 stores 1 and 200.
    // full must be set before redraw, which checks it.
    fraction = std::clamp(f, 0.0f, 1.0f);
    value = minimum + fraction * (maximum - minimum);
    full = fraction >= 1.0f;
    redraw();
}

void TC_BASEPROGRESS::setValue(float v) {
    float range = maximum - minimum;
    // An empty range gives 0 instead of dividing by zero. With a range of 20 to 70, 45 gives 0.5.
    setFraction(range != 0.0f ? (v - minimum) / range : 0.0f);
}

void TC_BASEPROGRESS::noticeFull() {
    if (full && !wasFull_) {
        run(onFilled);
    }
    wasFull_ = full;
}

// -- TC_GUI_PROGRESS_BAR --------------------------------------------------------------------

TC_GUI_PROGRESS_BAR::TC_GUI_PROGRESS_BAR(int32_t id, const std::string& texture)
    : TC_BASEPROGRESS(id), texture_(texture) {
    type = GUI_TYPE_PROGRESS_BAR;
}

void TC_GUI_PROGRESS_BAR::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    // A repeated attach keeps the quads and their sizes and swaps in the texture just acquired.
    if (bar_) {
        bar_->setTexture(texture);
        fill_.setTexture(texture);
        return;
    }
    bar_ = makeWidgetQuad(texture, &transform);
    if (!bar_) {
        return;
    }
    frameWidth_ =
        static_cast<float>(static_cast<int32_t>(static_cast<float>(texture->width) * 0.5f));
    showStripFrame(*bar_, 2, 0, frameWidth_, static_cast<float>(texture->height));
    bar_->setHotSpot(HS_MID);
    fill_.build(texture, &transform);
    // Applies a fraction set before the fill existed.
    redraw();
}

void TC_GUI_PROGRESS_BAR::onDetach() {
    texture_.release();
    if (bar_) {
        // Replaces the pointer the quads held before the release.
        bar_->setTexture(texture_.get());
    }
    fill_.setTexture(texture_.get());
}

void TC_GUI_PROGRESS_BAR::redraw() {
    if (fill_) {
        // Whole pixels only: a frame 50 wide at 0.25 shows 12 pixels, cut from 0.5 to 0.625 of the
        // texture.
        float w = std::trunc(frameWidth_ * fraction);
        fill_.quad->setSubRegion(0.5f, 0.0f, 0.5f + 0.5f * fraction, 1.0f);
        fill_.quad->setSize(w, bar_->height());
        fill_.quad->setHotSpot(HS_ML);
        fill_.transform.position.x = -frameWidth_ / 2;
    }
    // Outside the test, so the script runs even with no fill built.
    noticeFull();
}

void TC_GUI_PROGRESS_BAR::render() {
    if (!bar_ || !visible) {
        return;
    }
    bar_->draw();
    if (fill_ && fill_.quad->width() > 0.0f) {
        fill_.draw();
    }
}

// -- TC_GUI_ANIMATION_BAR -------------------------------------------------------------------

TC_GUI_ANIMATION_BAR::TC_GUI_ANIMATION_BAR(int32_t id, const std::string& texture, int32_t columns,
                                           int32_t rows, int32_t frames)
    : TC_BASEPROGRESS(id), texture_(texture), columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)), frames_(std::max(frames, 1)) {
    TS_TEXTURE* t = texture_.acquire();
    sprite_ = makeWidgetQuad(t, &transform);
    if (sprite_) {
        sprite_->setFrame(columns_, rows_, 0, false);
        sprite_->setSize(static_cast<float>(t->width / columns_),
                         static_cast<float>(t->height / rows_));
        sprite_->setHotSpot(HS_MID);
    }
}

void TC_GUI_ANIMATION_BAR::redraw() {
    // The last frame is kept for a full bar: of 10 frames, 0.99 gives 8 and 1 gives 9.
    frame_ = static_cast<int32_t>(std::floor(static_cast<float>(frames_ - 1) * fraction));
    if (sprite_) {
        sprite_->setFrame(columns_, rows_, frame_, false);
    }
    noticeFull();
}

void TC_GUI_ANIMATION_BAR::render() {
    if (sprite_ && visible) {
        sprite_->draw();
    }
}

} // namespace TAM
