/*
 * Runs two check boxes: one drawn from a five-frame strip, the other a knob sliding across a
 * panel. In the first, mouse moves give hover, a key press arms the box and the release toggles
 * it; as being checked is itself a state, hover and press on a checked box live in two separate
 * flags. The second changes its value on the press, and its updates move the knob after it. Both
 * keep their value while detached.
 */
#include "engine/gui/checkbox.h"

#include "engine/graphics/bots.h"

namespace TAM {

// -- TC_GUI_CHECKBOX5 -----------------------------------------------------------------------

TC_GUI_CHECKBOX5::TC_GUI_CHECKBOX5(int32_t id, const std::string& texture)
    : TC_GUI_CHECKBOX_INTERFACE(id), texture_(texture) {
    type = GUI_TYPE_CHECKBOX;
}

void TC_GUI_CHECKBOX5::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    if (!buildWidgetQuad(sprite_, texture, &transform)) {
        return;
    }
    frameWidth_ =
        static_cast<float>(static_cast<int32_t>(static_cast<float>(texture->width) * 0.2f));
    frameHeight_ = static_cast<float>(texture->height);
    // Frame 0 is only a start; render() picks the frame again before each draw.
    showStripFrame(*sprite_, 5, 0, frameWidth_, frameHeight_);
    sprite_->setHotSpot(HS_MID);
}

void TC_GUI_CHECKBOX5::onDetach() {
    texture_.release();
    if (sprite_) {
        sprite_->setTexture(texture_.get());
    }
}

bool TC_GUI_CHECKBOX5::cursorInside() const {
    if (!sprite_) {
        return false;
    }
    TS_VECTOR2 p = toLocalFrame(transform, cursor.x, cursor.y);
    return p.x > 0.0f && p.x < frameWidth_ && p.y > 0.0f && p.y < frameHeight_;
}

gGuiEvent* TC_GUI_CHECKBOX5::onMouseMove() {
    bool inside = cursorInside();
    if (state_ == CHECKED) {
        if (inside) {
            checkedHover_ = true;
            focused = true;
            run(onEnter);
            return raise(GUI_EVENT_ENTER);
        }
        // Leaving a checked box drops an unfinished press but keeps the focus, so Space or Return
        // can still work it.
        checkedHover_ = false;
        checkedPressed_ = false;
        return nullptr;
    }
    if (inside && state_ == UNCHECKED) {
        state_ = HOVER;
        focused = true;
        run(onEnter);
        return raise(GUI_EVENT_ENTER);
    }
    // Going back to UNCHECKED cancels the press, so the release toggles nothing. This also holds
    // for a press made by key, if the mouse then moves outside the box.
    if (!inside && (state_ == HOVER || state_ == PRESSED)) {
        state_ = UNCHECKED;
        focused = false;
        run(onLeave);
        return raise(GUI_EVENT_LEAVE);
    }
    return nullptr;
}

namespace {

// The keys that work a check box: the left button over it, and Space or Return while it has
// the focus. Any other key (Escape closing a window, a letter typed elsewhere) leaves it be.
bool isToggleKey(int32_t key) {
    return key == VK_LBUTTON || key == VK_SPACE || key == VK_RETURN;
}

} // namespace

gGuiEvent* TC_GUI_CHECKBOX5::onKeyDown() {
    int32_t key = gui_input::lastKey();
    if (!isToggleKey(key) || !gui_input::isPressed(key)) {
        return nullptr;
    }
    bool byMouse = key == VK_LBUTTON;
    if (state_ == CHECKED) {
        // The mouse needs the cursor over the box, while the keyboard needs only the focus.
        if (!(byMouse ? checkedHover_ : focused)) {
            return nullptr;
        }
        checkedPressed_ = true;
    } else if (focused && (state_ == HOVER || (!byMouse && state_ == UNCHECKED))) {
        // The mouse can press only from HOVER. Space and Return may also press from UNCHECKED,
        // because a focused box need not have the cursor over it.
        state_ = PRESSED;
    } else {
        return nullptr;
    }
    // Remembered so that only the release of this same key completes the press.
    pressedBy_ = key;
    run(onDown);
    return raise(GUI_EVENT_DOWN);
}

gGuiEvent* TC_GUI_CHECKBOX5::onKeyUp() {
    bool pressed = state_ == PRESSED || (state_ == CHECKED && checkedPressed_);
    if (!pressed || !gui_input::isReleased(pressedBy_)) {
        return nullptr;
    }
    bool inside = cursorInside();
    // PRESSED is reached only from an unchecked box, so its release checks it; the other branch is
    // a pressed checked box, which becomes unchecked.
    if (state_ == PRESSED) {
        state_ = CHECKED;
        // Hover is taken from the cursor now, as no mouse move need follow. Without it a second
        // click on the same spot would be ignored.
        checkedHover_ = inside;
        checkedPressed_ = false;
    } else {
        state_ = inside ? HOVER : UNCHECKED;
        checkedHover_ = false;
        checkedPressed_ = false;
    }
    run(onUp);
    return raise(GUI_EVENT_UP);
}

// The second parameter has no effect, as this box has no slide to skip. Neither callbacks nor
// events are triggered, and the focus stays as it was.
void TC_GUI_CHECKBOX5::setChecked(bool value, bool) {
    state_ = value ? CHECKED : UNCHECKED;
    checkedHover_ = false;
    checkedPressed_ = false;
}

void TC_GUI_CHECKBOX5::render() {
    if (!sprite_ || !visible) {
        return;
    }
    if (state_ == CHECKED) {
        // A checked box is drawn in two layers: the frame for the box below, then the CHECKED
        // frame on top. The order matters, since the second draw covers the first.
        showStripFrame(*sprite_, 5, checkedUnderFrame(), frameWidth_, frameHeight_);
        sprite_->draw();
        showStripFrame(*sprite_, 5, CHECKED, frameWidth_, frameHeight_);
        sprite_->draw();
        return;
    }
    showStripFrame(*sprite_, 5, state_, frameWidth_, frameHeight_);
    sprite_->draw();
}

// -- TC_GUI_CHECKBOX_IOS --------------------------------------------------------------------

TC_GUI_CHECKBOX_IOS::TC_GUI_CHECKBOX_IOS(int32_t id, const std::string& panelTexture,
                                         const std::string& knobTexture)
    : TC_GUI_CHECKBOX_INTERFACE(id), panelTexture_(panelTexture), knobTexture_(knobTexture) {
    type = GUI_TYPE_CHECKBOX_IOS;
}

float TC_GUI_CHECKBOX_IOS::restingOffset(bool value) const {
    if (!panel_ || !knob_) {
        return 0.0f;
    }
    // Both quads have their hot spot in the middle, so the knob moves equally far to each side. A
    // panel of 100 and a knob of 40 give +30 when checked and -30 when not.
    float travel = (panel_->width() - knob_.quad->width()) / 2.0f;
    return value ? travel : -travel;
}

void TC_GUI_CHECKBOX_IOS::onAttach() {
    TS_TEXTURE* panelTexture = panelTexture_.acquire();
    TS_TEXTURE* knobTexture = knobTexture_.acquire();
    // Attaching again only swaps the textures; the quads, the knob's place and the hit area are
    // kept.
    if (panel_) {
        panel_->setTexture(panelTexture);
        knob_.setTexture(knobTexture);
        return;
    }
    panel_ = makeWidgetQuad(panelTexture, &transform);
    if (!panel_) {
        return;
    }
    panel_->setHotSpot(HS_MID);
    knob_.build(knobTexture, &transform);
    if (knob_) {
        knob_.quad->setHotSpot(HS_MID);
    }
    // This must follow the building of both quads, since the offset comes from their widths. It
    // also picks up a value set before the first attach.
    knob_.transform.position.x = restingOffset(checked_);
    hitArea_ = TS_HIT_AREA::rectangle(&transform, panel_->width(), panel_->height());
}

void TC_GUI_CHECKBOX_IOS::onDetach() {
    panelTexture_.release();
    knobTexture_.release();
    if (panel_) {
        panel_->setTexture(panelTexture_.get());
    }
    knob_.setTexture(knobTexture_.get());
}

void TC_GUI_CHECKBOX_IOS::setChecked(bool value, bool immediate) {
    // A request during a slide is dropped, not queued, so checked_ keeps matching the side the
    // knob is heading for.
    if (value == checked_ || sliding()) {
        return;
    }
    checked_ = value;
    if (!panel_ || !knob_) {
        return; // placed at the first attach
    }
    float x = restingOffset(value);
    if (immediate) {
        knob_.transform.position.x = x;
        return;
    }
    // Only x gets a new target; y and z are passed as they stand.
    if (TC_BOT_MOVE* bot = makeMoveBot(&knob_.transform, kSlideTime, x, knob_.transform.position.y,
                                       knob_.transform.position.z, 0.0f)) {
        slide_.add(bot);
    }
}

gGuiEvent* TC_GUI_CHECKBOX_IOS::onUpdate() {
    // The slide is advanced only here, so the knob stands still unless updates keep coming.
    slide_.update();
    return nullptr;
}

gGuiEvent* TC_GUI_CHECKBOX_IOS::onKeyDown() {
    TS_VECTOR2 c = gui_input::cursor();
    if (!gui_input::isPressed(VK_LBUTTON) || !hitArea_.contains(c.x, c.y)) {
        return nullptr;
    }
    // The box toggles on the press without waiting for the release, which is why GUI_EVENT_UP is
    // raised here.
    setChecked(!checked_, false);
    return raise(GUI_EVENT_UP);
}

void TC_GUI_CHECKBOX_IOS::render() {
    if (!panel_ || !visible) {
        return;
    }
    // The panel goes first so that the knob lies on top.
    panel_->draw();
    knob_.draw();
}

} // namespace TAM
