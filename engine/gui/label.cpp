/*
 * Draws text with a bitmap font that is built at attach, once both its description and its texture
 * are there. Attaching acquires the texture and builds the font, or re-points one built earlier;
 * detaching releases the texture but keeps the font. Setters store their value in the label as
 * well as passing it to the font, so a setting made before the first attach is not lost. The wide
 * label also shrinks its text to a width limit.
 */
#include "engine/gui/label.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace TAM {

std::unique_ptr<TC_FONT> makeWidgetFont(const pugi::xml_node& description, TS_TEXTURE* texture,
                                        int32_t glyphs) {
    if (!description || texture == nullptr) {
        return nullptr;
    }
    return std::make_unique<TC_FONT>(description, texture, glyphs);
}

// -- TC_GUI_LABEL ---------------------------------------------------------------------------

TC_GUI_LABEL::TC_GUI_LABEL(int32_t id, const std::string& texture, const std::string& font)
    : TC_GUI_OBJECT(id), texture_(texture), description_(font) {
    type = GUI_TYPE_LABEL;
}

void TC_GUI_LABEL::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    // A font from an earlier attach keeps its colour and alignment and needs only the texture
    // pointer. If no font could be made then, font_ is still null and this attach tries again.
    if (font_) {
        font_->quad().setTexture(texture);
        return;
    }
    if (description_) {
        font_ = makeWidgetFont(*description_.get(), texture, 600);
    }
    if (font_) {
        font_->setColor(color_);
        font_->setAlignment(HS_MID);
    }
}

void TC_GUI_LABEL::onDetach() {
    texture_.release();
    if (font_) {
        font_->quad().setTexture(texture_.get());
    }
}

void TC_GUI_LABEL::setColor(TS_COLOR color) {
    color_ = color;
    if (font_) {
        font_->setColor(color);
    }
}

void TC_GUI_LABEL::render() {
    if (!font_ || !visible) {
        return;
    }
    TS_TRANSFORM3 placed = transform.world();
    font_->drawText(std::round(placed.position.x), std::round(placed.position.y), text_);
}

float TC_GUI_LABEL::width() const {
    return font_ ? static_cast<float>(font_->lineWidth(std::string_view(text_))) : 0.0f;
}

float TC_GUI_LABEL::height() const {
    return font_ ? static_cast<float>(font_->lineHeight()) : 0.0f;
}

// -- TC_GUI_WLABEL --------------------------------------------------------------------------

TC_GUI_WLABEL::TC_GUI_WLABEL(int32_t id, const std::string& fontTexture, const std::string& font)
    : TC_GUI_OBJECT(id), fontName_(font), texture_(fontTexture) {
    type = GUI_TYPE_WLABEL;
}

void TC_GUI_WLABEL::onAttach() {
    TS_TEXTURE* texture = texture_.acquire();
    if (font_) {
        font_->quad().setTexture(texture);
    } else {
        TS_GUI_DOCUMENT description(fontName_);
        if (description) {
            // The glyph argument follows the text held at this moment: "Play" asks for 5, an empty
            // text for 1, never 0.
            font_ =
                makeWidgetFont(*description.get(), texture, static_cast<int32_t>(text_.size()) + 1);
        }
        if (font_) {
            font_->setColor(color_);
            font_->setLineSpace(lineSpace_);
            // A letter space set by the layout, before the font existed, must reach it too.
            font_->setLetterSpace(letterSpace_);
        }
    }
    // Text, scale and limit set before the font existed made applyScale return early, so the fit
    // has to be done here.
    applyScale();
}

void TC_GUI_WLABEL::onDetach() {
    texture_.release();
    if (font_) {
        font_->quad().setTexture(texture_.get());
    }
}

void TC_GUI_WLABEL::setColor(TS_COLOR color) {
    color_ = color;
    if (font_) {
        font_->setColor(color);
    }
}

void TC_GUI_WLABEL::setLetterSpace(int32_t pixels) {
    letterSpace_ = pixels;
    if (font_) {
        font_->setLetterSpace(pixels);
    }
}

void TC_GUI_WLABEL::setLineSpace(int32_t pixels) {
    lineSpace_ = pixels;
    if (font_) {
        font_->setLineSpace(pixels);
    }
}

void TC_GUI_WLABEL::render() {
    if (!font_ || !visible) {
        return;
    }
    font_->drawAttached(transform, hotSpot_, text_);
}

void TC_GUI_WLABEL::setText(const std::u16string& text) {
    text_ = text;
    applyScale();
}

void TC_GUI_WLABEL::setScale(float scale) {
    scale_ = scale;
    applyScale();
}

void TC_GUI_WLABEL::setMaxWidth(float pixels) {
    // NaN, infinity, zero and negative values all become 0, which applyScale takes as no limit.
    maxWidth_ = std::isfinite(pixels) && pixels > 0.0f ? pixels : 0.0f;
    applyScale();
}

float TC_GUI_WLABEL::drawnScale() const {
    return font_ ? font_->transform().scale.x : scale_;
}

// Goes back to the asked scale before measuring, so the shrink of an earlier call does not build
// up and a shorter text grows back. With scale 1, a limit of 200 and a widest line of 250, the
// font ends at 0.8; a widest line of 180 leaves it at 1.
void TC_GUI_WLABEL::applyScale() {
    if (!font_) {
        return;
    }
    font_->setScale(scale_, scale_);
    if (maxWidth_ <= 0.0f) {
        return;
    }
    float widest = 0.0f;
    std::u16string_view rest(text_);
    while (true) {
        // Measuring comes before the search for a break, so the last line, or a text without
        // breaks, is counted too.
        widest = std::max(widest, static_cast<float>(font_->lineWidth(rest)));
        size_t end = rest.find(u'\n');
        if (end == std::u16string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    if (widest > maxWidth_) {
        float fitted = scale_ * maxWidth_ / widest;
        font_->setScale(fitted, fitted);
    }
}

float TC_GUI_WLABEL::width() const {
    return font_ ? static_cast<float>(font_->lineWidth(std::u16string_view(text_))) : 0.0f;
}

float TC_GUI_WLABEL::height() const {
    return font_ ? static_cast<float>(font_->lineHeight()) : 0.0f;
}

} // namespace TAM
