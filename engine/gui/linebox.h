#pragma once
// TC_GUI_LINEBOX, the one-line text box: a background picture, a text in a bitmap font, a
// caret that blinks while the box has the focus, and typing rules that refuse what would not
// fit.
#include "engine/graphics/font.h"
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/widget_quad.h"

namespace TAM {

class TC_GUI_LINEBOX : public TC_GUI_OBJECT {
public:
    enum Alignment : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

    TC_GUI_LINEBOX(int32_t id, const std::string& texture, const std::string& font,
                   const std::string& fontTexture);

    gGuiEvent* onUpdate() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;
    void render() override;
    float width() const override { return background_ ? background_->width() : 0.0f; }
    float height() const override { return background_ ? background_->height() : 0.0f; }
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    // Accepted only when the text fits the maximum length, the input area and the maximum
    // width; the cursor then goes to the start. Answers whether it was taken.
    bool setText(const std::u16string& text);
    const std::u16string& text() const { return text_; }
    void setDenied(const std::u16string& characters) { denied_ = characters; }
    void setMaxLength(int32_t characters) { maxLength_ = characters; }
    void setMaxPixels(int32_t pixels) { maxPixels_ = pixels; }
    void setBlinkTime(float seconds) { blinkTime_ = seconds; }
    void setAlignment(int32_t alignment) { alignment_ = alignment; }
    void setInputArea(float left, float top, float right, float bottom);
    void setFontColor(TS_COLOR color);
    // Whether the box takes the focus whenever the cursor moves (no layout tag).
    void setHoverFocus(bool value) { hoverFocus_ = value; }

    TS_COLOR fontColor() const { return fontColor_; }
    int32_t cursorIndex() const { return cursorIndex_; }
    bool caretVisible() const { return caretVisible_; }
    int32_t alignment() const { return alignment_; }
    int32_t maxLength() const { return maxLength_; }
    int32_t maxPixels() const { return maxPixels_; }
    float blinkTime() const { return blinkTime_; }
    const std::u16string& denied() const { return denied_; }
    // The input area: the background's size less the margins.
    float inputWidth() const;
    float inputHeight() const;
    float margin(int32_t side) const { return margins_[side]; }
    TC_FONT* font() const { return font_.get(); }

private:
    bool cursorInInputArea() const;
    int32_t textWidth(const std::u16string& text) const;
    bool fits(const std::u16string& text) const;
    bool mayInsert(int32_t key, char16_t ch) const;
    // Where the text starts, from the alignment and the input area.
    TS_VECTOR2 textOrigin(int32_t width) const;

    std::u16string text_;
    std::u16string denied_;
    int32_t maxLength_ = 0;
    int32_t maxPixels_ = 0;
    int32_t cursorIndex_ = 0;
    bool caretVisible_ = false;
    float blinkTimer_ = 0.0f;
    float blinkTime_ = 0.5f;
    float margins_[4] = {4.0f, 4.0f, 4.0f, 4.0f};
    int32_t alignment_ = LEFT;
    TS_COLOR fontColor_;
    bool hoverFocus_ = false;

    std::string fontName_;
    TS_GUI_TEXTURE texture_;
    TS_GUI_TEXTURE fontTexture_;
    std::unique_ptr<TC_QUAD> background_;
    std::unique_ptr<TC_FONT> font_;
};

} // namespace TAM
