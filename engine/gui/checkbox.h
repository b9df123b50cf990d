#pragma once
// Check boxes: TC_GUI_CHECKBOX5 (a five-frame strip: unchecked, hover, pressed, checked mark)
// and TC_GUI_CHECKBOX_IOS (a switch whose knob slides from one end of its panel to the other).
#include "engine/core/base.h"
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/widget_quad.h"

namespace TAM {

class TC_GUI_CHECKBOX_INTERFACE : public TC_GUI_OBJECT {
public:
    using TC_GUI_OBJECT::TC_GUI_OBJECT;
    virtual bool isChecked() const = 0;
    // Sets the value without raising events; immediate skips any animation.
    virtual void setChecked(bool value, bool immediate) = 0;
};

class TC_GUI_CHECKBOX5 : public TC_GUI_CHECKBOX_INTERFACE {
public:
    enum : int32_t { UNCHECKED = 0, HOVER = 1, PRESSED = 2, CHECKED = 3 };

    TC_GUI_CHECKBOX5(int32_t id, const std::string& texture);

    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;
    void render() override;
    float width() const override { return frameWidth_; }
    float height() const override { return frameHeight_; }
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;
    bool isChecked() const override { return state_ == CHECKED; }
    void setChecked(bool value, bool immediate) override;

    int32_t state() const { return state_; }
    // The frame drawn under the check mark of a checked box (0 normal, 1 hover, 2 pressed).
    int32_t checkedUnderFrame() const { return checkedPressed_ ? 2 : (checkedHover_ ? 1 : 0); }

private:
    bool cursorInside() const;

    int32_t state_ = UNCHECKED;
    // The key whose release completes the press (the left button, Space or Return).
    int32_t pressedBy_ = VK_LBUTTON;
    bool checkedHover_ = false;
    bool checkedPressed_ = false;
    std::unique_ptr<TC_QUAD> sprite_;
    TS_GUI_TEXTURE texture_;
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
};

class TC_GUI_CHECKBOX_IOS : public TC_GUI_CHECKBOX_INTERFACE {
public:
    static constexpr float kSlideTime = 0.3f;

    TC_GUI_CHECKBOX_IOS(int32_t id, const std::string& panelTexture,
                        const std::string& knobTexture);

    gGuiEvent* onUpdate() override;
    gGuiEvent* onKeyDown() override;
    void render() override;
    float width() const override { return panel_ ? panel_->width() : 0.0f; }
    float height() const override { return panel_ ? panel_->height() : 0.0f; }
    const void* drawKey() const override { return panelTexture_.key(); }
    void onAttach() override;
    void onDetach() override;
    bool isChecked() const override { return checked_; }
    void setChecked(bool value, bool immediate) override;

    bool sliding() const { return !slide_.empty(); }
    // Where the knob rests for a value, relative to the panel's centre.
    float restingOffset(bool value) const;
    const TS_TRANSFORM3& knobTransform() const { return knob_.transform; }

private:
    bool checked_ = false;
    std::unique_ptr<TC_QUAD> panel_;
    TS_CHILD_QUAD knob_;
    TS_GUI_TEXTURE panelTexture_;
    TS_GUI_TEXTURE knobTexture_;
    TS_HIT_AREA hitArea_;
    gObjectList slide_;
};

} // namespace TAM
