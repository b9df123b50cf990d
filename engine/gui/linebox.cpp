/*
 * Edits and draws one line of text over a background picture, with a caret at the cursor index.
 * The first attach acquires the textures and builds the background quad and the font; measuring
 * and drawing check for them, so the box can be used before that. A click gives or takes the
 * focus, and while the box is focused onKeyDown edits the text and onUpdate blinks the caret that
 * render draws. The cursor index has to stay between 0 and the text length, because it is used
 * directly as the position to insert or erase at.
 */
#include "engine/gui/linebox.h"

#include "engine/gui/gui_resources.h"
#include "engine/gui/label.h"
#include "engine/service/timer.h"

#include <cmath>

namespace TAM {

TC_GUI_LINEBOX::TC_GUI_LINEBOX(int32_t id, const std::string& texture, const std::string& font,
                               const std::string& fontTexture)
    : TC_GUI_OBJECT(id), fontName_(font), texture_(texture), fontTexture_(fontTexture) {
    type = GUI_TYPE_LINEBOX;
}

// The quad and the font are kept once built; later attaches only hand them the newly acquired
// textures. One that could not be built is tried again at the next attach.
void TC_GUI_LINEBOX::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    TS_TEXTURE* glyphs = fontTexture_.acquire();
    if (background_) {
        background_->setTexture(texture);
    } else if ((background_ = makeWidgetQuad(texture, &transform))) {
        background_->setHotSpot(HS_MID);
    }
    if (font_) {
        font_->quad().setTexture(glyphs);
        return;
    }
    TS_GUI_DOCUMENT description(fontName_);
    if (description) {
        font_ = makeWidgetFont(*description.get(), glyphs, 600);
    }
    if (font_) {
        font_->setColor(fontColor_);
        font_->setAlignment(HS_ML);
    }
}

// After the release both quads are given whatever the handles now hold, so neither keeps the
// pointer from the attach. The quad and the font themselves stay for the next attach.
void TC_GUI_LINEBOX::onDetach() {
    texture_.release();
    fontTexture_.release();
    if (background_) {
        background_->setTexture(texture_.get());
    }
    if (font_) {
        font_->quad().setTexture(fontTexture_.get());
    }
}

void TC_GUI_LINEBOX::setInputArea(float left, float top, float right, float bottom) {
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
}

void TC_GUI_LINEBOX::setFontColor(TS_COLOR color) {
    fontColor_ = color;
    if (font_) {
        font_->setColor(color);
    }
}

float TC_GUI_LINEBOX::inputWidth() const {
    return width() - margins_[0] - margins_[2];
}

float TC_GUI_LINEBOX::inputHeight() const {
    return height() - margins_[1] - margins_[3];
}

bool TC_GUI_LINEBOX::cursorInInputArea() const {
    if (!background_) {
        return false;
    }
    TS_VECTOR2 c = gui_input::cursor();
    return TS_HIT_AREA::rectangle(&transform, inputWidth(), inputHeight(), margins_[0], margins_[1])
        .contains(c.x, c.y);
}

int32_t TC_GUI_LINEBOX::textWidth(const std::u16string& text) const {
    return font_ ? font_->lineWidth(std::u16string_view(text)) : 0;
}

// A limit of 0 or less is off, and a text exactly at a limit still fits: with a maximum length of
// 5, five UTF-16 units pass and six do not.
bool TC_GUI_LINEBOX::fits(const std::u16string& text) const {
    if (maxLength_ > 0 && static_cast<int32_t>(text.size()) > maxLength_) {
        return false;
    }
    int32_t w = textWidth(text);
    if (maxPixels_ > 0 && w > maxPixels_) {
        return false;
    }
    // Before the first attach there is neither a background nor a font to measure with.
    return !background_ || static_cast<float>(w) <= inputWidth();
}

bool TC_GUI_LINEBOX::setText(const std::u16string& text) {
    if (!fits(text)) {
        return false;
    }
    text_ = text;
    // The old index could lie past the end of a shorter text.
    cursorIndex_ = 0;
    return true;
}

bool TC_GUI_LINEBOX::mayInsert(int32_t key, char16_t ch) const {
    if (ch == 0 || ch == 9 || TC_INPUT::isControlKey(key)) {
        return false;
    }
    // The box keeps one unit per character and its fonts cover the basic plane only: half
    // of a surrogate pair would leave text that no longer converts to UTF-8.
    if (ch >= 0xD800 && ch <= 0xDFFF) {
        return false;
    }
    if (maxLength_ > 0 && static_cast<int32_t>(text_.size()) >= maxLength_) {
        return false;
    }
    int32_t w = textWidth(text_);
    if (maxPixels_ > 0 && w >= maxPixels_) {
        return false;
    }
    if (denied_.find(ch) != std::u16string::npos) {
        return false;
    }
    // Space for two glyphs of this character must be left over: with a text 80 wide, an advance of
    // 8 and a letter space of 1, the input area must be wider than 80 + 2 * 9 = 98.
    int32_t room = font_ ? font_->advance(ch) + font_->letterSpace() : 0;
    return inputWidth() > static_cast<float>(w + 2 * room);
}

gGuiEvent* TC_GUI_LINEBOX::onKeyDown() {
    // Only the press of the button itself: a key typed in the frame of a click is a key.
    if (gui_input::lastKey() == VK_LBUTTON && gui_input::isPressed(VK_LBUTTON)) {
        // A click outside the input area drops the focus and raises no event.
        focused = cursorInInputArea();
        return focused ? raise(GUI_EVENT_DOWN) : nullptr;
    }
    if (!focused) {
        return nullptr;
    }
    // A key restarts the blink with the caret shown, so it stays visible while the user types or
    // moves it.
    caretVisible_ = true;
    blinkTimer_ = blinkTime_;
    int32_t key = gui_input::lastKey();
    auto length = static_cast<int32_t>(text_.size());
    // Editing keys return here, before the typed character is read, and raise no event; only an
    // inserted character reports a changed value.
    switch (key) {
    case VK_BACK:
        if (cursorIndex_ > 0) {
            text_.erase(static_cast<size_t>(cursorIndex_ - 1), 1);
            --cursorIndex_;
        }
        return nullptr;
    case VK_LEFT:
        cursorIndex_ = cursorIndex_ > 0 ? cursorIndex_ - 1 : 0;
        return nullptr;
    case VK_RIGHT:
        cursorIndex_ = cursorIndex_ < length ? cursorIndex_ + 1 : length;
        return nullptr;
    case VK_DELETE:
        if (cursorIndex_ < length) {
            text_.erase(static_cast<size_t>(cursorIndex_), 1);
        }
        return nullptr;
    case VK_HOME:
        cursorIndex_ = 0;
        return nullptr;
    case VK_END:
        cursorIndex_ = length;
        return nullptr;
    default:
        break;
    }
    char16_t ch = gui_input::typedChar();
    if (!mayInsert(key, ch)) {
        return nullptr;
    }
    text_.insert(static_cast<size_t>(cursorIndex_), 1, ch);
    ++cursorIndex_;
    return raise(GUI_EVENT_VALUE_CHANGED);
}

gGuiEvent* TC_GUI_LINEBOX::onMouseMove() {
    if (!hoverFocus_) {
        return nullptr;
    }
    focused = true;
    return raise(GUI_EVENT_HOVER_FOCUS);
}

gGuiEvent* TC_GUI_LINEBOX::onUpdate() {
    if (!focused) {
        caretVisible_ = false;
        return nullptr;
    }
    blinkTimer_ -= g_frameDelta;
    if (blinkTimer_ <= 0.0f) {
        // The full period starts again and any overshoot is dropped, so a long frame toggles the
        // caret once at most.
        blinkTimer_ = blinkTime_;
        caretVisible_ = !caretVisible_;
    }
    return nullptr;
}

// With the box at x 200, 100 wide and margins of 4, the input area runs from 154 to 246; a text 30
// wide starts at 154, 185 or 216 for left, centre and right. The y is the middle of the input
// area, and both are cut to whole pixels.
TS_VECTOR2 TC_GUI_LINEBOX::textOrigin(int32_t w) const {
    TS_TRANSFORM3 placed = transform.world();
    // The background is centred on the position; the input area lies within its margins.
    float left = placed.position.x - width() / 2 + margins_[0];
    float right = placed.position.x + width() / 2 - margins_[2];
    float middle = placed.position.y - height() / 2 + margins_[1] + inputHeight() / 2;
    float x = left;
    if (alignment_ == CENTER) {
        x = (left + right) / 2 - static_cast<float>(w) / 2;
    } else if (alignment_ == RIGHT) {
        x = right - static_cast<float>(w);
    }
    return {std::trunc(x), std::trunc(middle)};
}

void TC_GUI_LINEBOX::render() {
    if (!visible) {
        return;
    }
    if (background_) {
        background_->draw();
    }
    if (!font_) {
        return;
    }
    TS_VECTOR2 origin = textOrigin(textWidth(text_));
    float pen = origin.x;
    float caretX = pen;
    for (size_t i = 0; i < text_.size(); ++i) {
        // The caret stands before the glyph at the cursor index; an index at the end matches no
        // glyph and is handled after the loop, which also covers an empty text.
        if (static_cast<int32_t>(i) == cursorIndex_) {
            caretX = pen;
        }
        int32_t step = font_->drawGlyph(text_[i], pen, origin.y - font_->lineHeight() / 2);
        pen += static_cast<float>(step + font_->letterSpace());
    }
    if (cursorIndex_ >= static_cast<int32_t>(text_.size())) {
        caretX = pen;
    }
    if (caretVisible_) {
        font_->drawGlyph(u'|', caretX - 2.0f, origin.y - font_->lineHeight() / 2);
    }
}

} // namespace TAM
