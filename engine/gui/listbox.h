#pragma once
// TC_GUI_LISTBOX: rows of text over a background panel, a highlight under the selected row,
// optional row backgrounds. The list does not scroll: rows past the drawn-row count can be
// selected with the arrow keys but are not shown.
#include "engine/graphics/font.h"
#include "engine/gui/gui_texture.h"
#include "engine/gui/image_panel.h"

#include <limits>
#include <vector>

namespace TAM {

class TC_GUI_LISTBOX : public TC_GUI_OBJECT {
public:
    TC_GUI_LISTBOX(int32_t id, const std::string& listTexture, const std::string& panelTexture,
                   const std::string& sliderTexture, const std::string& font,
                   const std::string& fontTexture);

    gGuiEvent* onKeyUp() override;
    gGuiEvent* onKeyDown() override;
    gGuiEvent* onMouseMove() override;
    void render() override;
    void setSize(int32_t w, int32_t h) override;
    float width() const override { return panel_->width(); }
    float height() const override { return panel_->height(); }
    const void* drawKey() const override { return panel_->drawKey(); }
    void onAttach() override;
    void onDetach() override;

    // Ignored once the item count has reached the maximum.
    void addItem(const std::string& text);
    void addItem(const std::u16string& text);
    void clearItems();
    // Empty when i is not an item.
    std::u16string item(int32_t i) const;
    // Null when nothing is selected.
    const std::u16string* selectedItem() const;
    // The last item equal to the text becomes selected; none leaves the selection alone.
    void selectByText(const std::u16string& text);
    void setDrawnRows(uint32_t rows);
    // The row background and the drawn rows (0 meaning all).
    void setRowTexture(const std::string& name, int32_t rows);
    // Both colours, and the text's.
    void setFontColor(TS_COLOR color);
    void setSelectedColor(TS_COLOR color) { selectedColor_ = color; }
    void setLeftMargin(int32_t pixels) { leftMargin_ = pixels; }
    void setUpperMargin(int32_t pixels) { upperMargin_ = pixels; }
    void setMaxItems(uint32_t count) { maxItems_ = count; }
    void setSliderButtonDistance(float value) { sliderButtonDistance_ = value; }

    int32_t selected = 0;

    size_t itemCount() const { return items_.size(); }
    uint32_t drawnRows() const { return drawnRows_; }
    int32_t rowHeight() const { return rowHeight_; }
    TS_COLOR fontColor() const { return fontColor_; }
    TS_COLOR selectedColor() const { return selectedColor_; }
    int32_t leftMargin() const { return leftMargin_; }
    int32_t upperMargin() const { return upperMargin_; }
    uint32_t maxItems() const { return maxItems_; }
    float sliderButtonDistance() const { return sliderButtonDistance_; }
    const std::string& rowTexture() const { return rowTexture_.name(); }
    const std::string& sliderTexture() const { return sliderTexture_; }
    // The rows render() shows: min(drawn rows, item count).
    size_t shownRows() const;
    TC_GUI_PANEL& panel() { return *panel_; }
    TC_FONT* font() const { return font_.get(); }

private:
    bool cursorInside() const;
    void sizeRows(float w);

    TS_GUI_TEXTURE listTexture_;
    TS_GUI_TEXTURE rowTexture_;
    TS_GUI_TEXTURE fontTexture_;
    std::string sliderTexture_;
    std::string fontName_;
    TS_HIT_AREA hitArea_;
    bool created_ = false;
    uint32_t maxItems_ = std::numeric_limits<uint32_t>::max();
    uint32_t drawnRows_ = 3;
    int32_t rowHeight_ = 0;
    std::unique_ptr<TC_GUI_PANEL> panel_;
    std::unique_ptr<TC_FONT> font_;
    TS_COLOR fontColor_{0xFF000000u};
    TS_COLOR selectedColor_{0xFF000000u};
    TS_CHILD_QUAD highlight_;
    TS_CHILD_QUAD row_;
    float sliderButtonDistance_ = 0.0f;
    std::vector<std::u16string> items_;
    int32_t leftMargin_ = 0;
    int32_t upperMargin_ = 0;
    // A size asked for before the first attach, applied then.
    int32_t wantedWidth_ = -1;
    int32_t wantedHeight_ = -1;
};

} // namespace TAM
