/*
 * Two clickable widgets draw a quad from a strip of frames laid side by side and report pointer
 * activity as events. onAttach takes the texture and works out the frame size that drawing and hit
 * tests need; onDetach gives the texture back. The five-frame button moves through its states in
 * separate mouse and key handlers, while the two-frame one polls the input in onUpdate. Both store
 * the new state before running the callback, then return the event.
 */
#include "engine/gui/button.h"

namespace TAM {

// -- TC_GUI_BUTTON5 -------------------------------------------------------------------------

TC_GUI_BUTTON5::TC_GUI_BUTTON5(int32_t id, const std::string& texture)
    : TC_GUI_OBJECT(id), texture_(texture) {
    type = GUI_TYPE_BUTTON;
}

void TC_GUI_BUTTON5::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    if (!buildWidgetQuad(sprite_, texture, &transform)) {
        return;
    }
    // A fifth of the strip, cut to whole pixels: a texture 128 wide gives 25.6, so 25.
    frameWidth_ =
        static_cast<float>(static_cast<int32_t>(static_cast<float>(texture->width) * 0.2f));
    frameHeight_ = static_cast<float>(texture->height);
    showStripFrame(*sprite_, 5, state_, frameWidth_, frameHeight_);
    sprite_->setHotSpot(HS_MID);
}

void TC_GUI_BUTTON5::onDetach() {
    texture_.release();
    if (sprite_) {
        sprite_->setTexture(texture_.get());
    }
}

// The state number is also the frame index. Without a quad it is only stored, and onAttach shows
// it later.
void TC_GUI_BUTTON5::setState(int32_t state) {
    state_ = state;
    if (sprite_) {
        showStripFrame(*sprite_, 5, state_, frameWidth_, frameHeight_);
    }
}

bool TC_GUI_BUTTON5::cursorInside() const {
    if (!sprite_) {
        return false;
    }
    TS_VECTOR2 p = toLocalFrame(transform, cursor.x, cursor.y);
    return p.x > 0.0f && p.x < frameWidth_ && p.y > 0.0f && p.y < frameHeight_;
}

gGuiEvent* TC_GUI_BUTTON5::onMouseMove() {
    if (state_ == DISABLED) {
        return nullptr;
    }
    bool inside = cursorInside();
    if (inside && state_ == NORMAL) {
        setState(HOVER);
        run(onEnter);
        focused = true;
        return raise(GUI_EVENT_ENTER);
    }
    // Leaving while pressed also falls back to NORMAL, so a later release finds no PRESSED state
    // and raises no up event. CHECKED matches neither branch and stays lit.
    if (!inside && (state_ == HOVER || state_ == PRESSED)) {
        setState(NORMAL);
        run(onLeave);
        focused = false;
        return raise(GUI_EVENT_LEAVE);
    }
    return nullptr;
}

gGuiEvent* TC_GUI_BUTTON5::onKeyDown() {
    if (focused && state_ == HOVER && gui_input::isPressed(VK_LBUTTON)) {
        setState(PRESSED);
        run(onDown);
        return raise(GUI_EVENT_DOWN);
    }
    return nullptr;
}

gGuiEvent* TC_GUI_BUTTON5::onKeyUp() {
    if (focused && state_ == PRESSED && gui_input::isReleased(VK_LBUTTON)) {
        // The up event follows either way; the cursor test only picks the state left behind.
        setState(cursorInside() ? HOVER : NORMAL);
        run(onUp);
        return raise(GUI_EVENT_UP);
    }
    return nullptr;
}

void TC_GUI_BUTTON5::setEnabled(bool value) {
    TC_GUI_OBJECT::setEnabled(value);
    // Enabling a button that is enabled already keeps its state: a pager that enables its
    // arrows after each turn must not take the hover from the arrow under a still pointer,
    // which would let the next click there go unheard.
    if (!value) {
        // This overwrites CHECKED too: a checked button that is disabled and then enabled comes
        // back as NORMAL.
        setState(DISABLED);
    } else if (state_ == DISABLED) {
        setState(NORMAL);
    }
}

void TC_GUI_BUTTON5::render() {
    if (sprite_ && visible) {
        sprite_->draw();
    }
}

float TC_GUI_BUTTON5::width() const {
    return sprite_ ? sprite_->width() : 0.0f;
}

float TC_GUI_BUTTON5::height() const {
    return sprite_ ? sprite_->height() : 0.0f;
}

// -- TC_GUI_BUTTON2 -------------------------------------------------------------------------

TC_GUI_BUTTON2::TC_GUI_BUTTON2(int32_t id, const std::string& texture)
    : TC_GUI_OBJECT(id), texture_(texture) {
    type = GUI_TYPE_BUTTON;
}

void TC_GUI_BUTTON2::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    if (!buildWidgetQuad(sprite_, texture, &transform)) {
        return;
    }
    frameWidth_ = static_cast<float>(texture->width / 2);
    frameHeight_ = static_cast<float>(texture->height);
    // pressed_ outlives onDetach, so a button attached again shows the frame that matches it.
    showFrame(pressed_ ? 1 : 0);
    sprite_->setHotSpot(HS_MID);
    hitArea_ = TS_HIT_AREA::rectangle(&transform, frameWidth_, frameHeight_);
}

void TC_GUI_BUTTON2::onDetach() {
    texture_.release();
    if (sprite_) {
        sprite_->setTexture(texture_.get());
    }
}

void TC_GUI_BUTTON2::showFrame(int32_t frame) {
    if (sprite_) {
        showStripFrame(*sprite_, 2, frame, frameWidth_, frameHeight_);
    }
}

gGuiEvent* TC_GUI_BUTTON2::onUpdate() {
    TS_VECTOR2 c = gui_input::cursor();
    bool inside = hitArea_.contains(c.x, c.y);
    if (!pressed_) {
        if (inside && gui_input::isPressed(VK_LBUTTON)) {
            pressed_ = true;
            showFrame(1);
            run(onDown);
            return raise(GUI_EVENT_DOWN);
        }
        return nullptr;
    }
    // Sliding off ends the press just as a release does: pressing and then dragging out gives a
    // down and then an up event, even with the mouse button still held.
    if (!inside || gui_input::isReleased(VK_LBUTTON)) {
        pressed_ = false;
        run(onUp);
        showFrame(0);
        return raise(GUI_EVENT_UP);
    }
    return nullptr;
}

void TC_GUI_BUTTON2::render() {
    if (sprite_ && visible) {
        sprite_->draw();
    }
}

} // namespace TAM
