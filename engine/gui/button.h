#pragma once
// Buttons: TC_GUI_BUTTON5 (five frames: normal, hover, pressed, unused, disabled; a click is a
// press and a release over it) and TC_GUI_BUTTON2 (two frames; clicks when released or when
// the cursor leaves it while pressed).
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/widget_quad.h"

namespace TAM {

class TC_GUI_BUTTON5 : public TC_GUI_OBJECT {
public:
    enum : int32_t { NORMAL = 0, HOVER = 1, PRESSED = 2, CHECKED = 3, DISABLED = 4 };

    TC_GUI_BUTTON5(int32_t id, const std::string& texture);

    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;
    void render() override;
    void setEnabled(bool value) override;
    float width() const override;
    float height() const override;
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    // Grey the button out (it then reacts to nothing) or bring it back, without touching
    // enabled.
    void setDisabledState() { setState(DISABLED); }
    void setNormalState() { setState(NORMAL); }
    // Lit, as a switch that is on; the pointer neither lights nor presses it until it is set
    // back to normal.
    void setCheckedState() { setState(CHECKED); }

    int32_t state() const { return state_; }
    // Whether the pointer is over the button's picture (greyed out or not).
    bool cursorInside() const;
    const TC_QUAD* sprite() const { return sprite_.get(); }
    const std::string& textureName() const { return texture_.name(); }

private:
    void setState(int32_t state);

    int32_t state_ = NORMAL;
    std::unique_ptr<TC_QUAD> sprite_;
    TS_GUI_TEXTURE texture_;
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
};

class TC_GUI_BUTTON2 : public TC_GUI_OBJECT {
public:
    TC_GUI_BUTTON2(int32_t id, const std::string& texture);

    gGuiEvent* onUpdate() override;
    void render() override;
    float width() const override { return frameWidth_; }
    float height() const override { return frameHeight_; }
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    bool pressed() const { return pressed_; }

private:
    void showFrame(int32_t frame);

    bool pressed_ = false;
    std::unique_ptr<TC_QUAD> sprite_;
    TS_GUI_TEXTURE texture_;
    TS_HIT_AREA hitArea_;
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
};

} // namespace TAM
