#pragma once
// Text labels: TC_GUI_LABEL (8-bit text, drawn character for character) and TC_GUI_WLABEL
// (wide text; the labels the game translates).
#include "engine/graphics/font.h"
#include "engine/gui/gui_object.h"
#include "engine/gui/gui_resources.h"
#include "engine/gui/gui_texture.h"

namespace TAM {

class TC_GUI_LABEL : public TC_GUI_OBJECT {
public:
    // The font description is taken from the repository at once; its texture at attach.
    TC_GUI_LABEL(int32_t id, const std::string& texture, const std::string& font);

    void render() override;
    float width() const override;
    float height() const override;
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    void setText(const std::string& text) { text_ = text; }
    const std::string& text() const { return text_; }
    void setColor(TS_COLOR color);
    TS_COLOR color() const { return color_; }
    TC_FONT* font() const { return font_.get(); }

private:
    std::string text_;
    TS_COLOR color_;
    TS_GUI_TEXTURE texture_;
    TS_GUI_DOCUMENT description_;
    std::unique_ptr<TC_FONT> font_;
};

class TC_GUI_WLABEL : public TC_GUI_OBJECT {
public:
    TC_GUI_WLABEL(int32_t id, const std::string& fontTexture, const std::string& font);

    void render() override;
    float width() const override;
    float height() const override;
    const void* drawKey() const override { return texture_.key(); }
    void onAttach() override;
    void onDetach() override;

    void setText(const std::u16string& text);
    const std::u16string& text() const { return text_; }
    void setColor(TS_COLOR color);
    TS_COLOR color() const { return color_; }
    void setHotSpot(int32_t code) { hotSpot_ = code; }
    int32_t hotSpot() const { return hotSpot_; }
    void setLetterSpace(int32_t pixels);
    void setLineSpace(int32_t pixels);
    int32_t letterSpace() const { return letterSpace_; }
    int32_t lineSpace() const { return lineSpace_; }
    // Takes effect at once when the font is there, else when it is made.
    void setScale(float scale);
    float scale() const { return scale_; }
    // The widest a line may be drawn (0: no limit): a longer text, whatever its language, is
    // drawn smaller to fit instead of running out of its panel.
    void setMaxWidth(float pixels);
    float maxWidth() const { return maxWidth_; }
    // The scale the text is drawn at: scale() or less, to keep within maxWidth().
    float drawnScale() const;
    void setTextId(int32_t id) { textId_ = id; }
    int32_t textId() const { return textId_; }
    TC_FONT* font() const { return font_.get(); }

private:
    std::u16string text_;
    TS_COLOR color_;
    int32_t hotSpot_ = HS_MID;
    int32_t letterSpace_ = 0;
    int32_t lineSpace_ = 0;
    float scale_ = 1.0f;
    float maxWidth_ = 0.0f;
    int32_t textId_ = 0;
    std::string fontName_;
    TS_GUI_TEXTURE texture_;
    std::unique_ptr<TC_FONT> font_;

    void applyScale();
};

// A font made from a description document (or a node holding its font element) on a texture;
// null when either is missing.
std::unique_ptr<TC_FONT> makeWidgetFont(const pugi::xml_node& description, TS_TEXTURE* texture,
                                        int32_t glyphs);

} // namespace TAM
