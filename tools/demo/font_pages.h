#pragma once
// The font specimen: a pager whose pages each show lines of text in the fonts of one family,
// drawn only inside the panel that holds it, with a row of page marks under it.
#include "engine/graphics/font.h"
#include "engine/gui/pages.h"

#include <string>
#include <vector>

namespace demo {

class FontPage : public TAM::G_PAGES_ITEM {
public:
    struct Line {
        TAM::TC_FONT* font = nullptr; // owned by the font list
        std::u16string text;
        TAM::TS_COLOR color;
    };

    FontPage(int32_t index, const pugi::xml_node& element, const TAM::gFontList& fonts);

    int32_t width() override { return kWidth; }
    int32_t height() override { return kHeight; }
    void onAttach() override {}
    void onDetach() override {}
    void render() override;

    const std::u16string& title() const { return title_; }
    const std::vector<Line>& lines() const { return lines_; }

    static constexpr int32_t kWidth = 360;
    static constexpr int32_t kHeight = 180;

private:
    std::u16string title_;
    std::vector<Line> lines_;
};

// Clip is the screen rectangle the pages may draw into.
class FontPages : public TAM::gPages {
public:
    struct Clip {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    FontPages(const TAM::gFontList& fonts, Clip clip);

    TAM::G_PAGES_ITEM* createItem(const pugi::xml_node& element, int32_t index) override;
    void onItemClicked(TAM::G_PAGES_ITEM*) override {}
    void render() override;
    void onAttach() override;
    void onDetach() override;

    // The title of the page shown (or being turned to).
    std::u16string currentTitle();
    TAM::gPageNumber& marks() { return marks_; }

private:
    const TAM::gFontList& fonts_;
    Clip clip_;
    TAM::gPageNumber marks_;
};

} // namespace demo
