/*
 * Builds a pager of font samples from XML and draws it inside a fixed rectangle. The pager calls
 * createItem() for an element, and each "page" becomes a FontPage that looks up its fonts once and
 * keeps plain pointers to them, so the font list must outlive the pages. Drawing goes through
 * FontPages::render(), which sets the scissor around the base class's drawing and then adds the
 * page marks. The marks are loaded on attach and unloaded on detach.
 */
#include "tools/demo/font_pages.h"

#include "engine/graphics/render.h"
#include "engine/gui/xml_values.h"

#include <cmath>
#include <cstdlib>

namespace demo {

using namespace TAM;

FontPage::FontPage(int32_t pageIndex, const pugi::xml_node& element, const gFontList& fonts)
    : G_PAGES_ITEM(pageIndex, pugi::xml_node()) {
    title_ = gui_values::utf16FromUtf8(element.attribute("title").as_string());
    for (pugi::xml_node line : element.children("line")) {
        // A line whose font is not in the list is left out, so render() can use every stored font
        // unchecked.
        TC_FONT* font = fonts.findFont(line.attribute("font").as_string());
        if (font == nullptr) {
            continue;
        }
        auto argb = static_cast<uint32_t>(
            std::strtoul(line.attribute("color").as_string("FF000000"), nullptr, 16));
        lines_.push_back({font, gui_values::utf16FromUtf8(line.child_value()), TS_COLOR(argb)});
    }
}

void FontPage::render() {
    // The lines are stacked from the top, each as high as its own font, and the block is
    // centred in the page.
    int32_t total = 0;
    for (const Line& line : lines_) {
        total += line.font->lineHeight();
    }
    // Spare height is shared out between and around the lines, within 0 to 14. Three lines of 30
    // leave 90, a quarter of that is 22, so the gap is 14 and the block 118 high.
    int32_t gap =
        lines_.size() > 1 ? (kHeight - total) / static_cast<int32_t>(lines_.size() + 1) : 0;
    gap = std::max(0, std::min(gap, 14));
    TS_TRANSFORM3 placed = transform.world();
    float left = std::round(placed.position.x - static_cast<float>(kWidth) / 2.0f);
    float y = std::round(placed.position.y -
                         static_cast<float>(total + gap * static_cast<int32_t>(lines_.size() - 1)) /
                             2.0f);
    for (const Line& line : lines_) {
        // The font is shared with other users, so its colour and alignment are put back after the
        // line.
        TS_COLOR previous = line.font->color();
        int32_t alignment = line.font->alignment();
        line.font->setAlignment(HS_UL);
        line.font->setColor(line.color);
        line.font->drawWideText(left, y, line.text);
        line.font->setColor(previous);
        line.font->setAlignment(alignment);
        y += static_cast<float>(line.font->lineHeight() + gap);
    }
}

FontPages::FontPages(const gFontList& fonts, Clip clip)
    : fonts_(fonts), clip_(clip), marks_("data/share/image/gui page_marks.png") {}

G_PAGES_ITEM* FontPages::createItem(const pugi::xml_node& element, int32_t index) {
    if (std::string_view(element.name()) != "page") {
        return nullptr;
    }
    return new FontPage(index, element, fonts_);
}

void FontPages::onAttach() {
    gPages::onAttach();
    marks_.load();
    marks_.setCount(static_cast<uint32_t>(pageCount()));
}

void FontPages::onDetach() {
    marks_.unload();
    gPages::onDetach();
}

std::u16string FontPages::currentTitle() {
    int32_t page = slide().targetPage();
    if (page < 0 || static_cast<size_t>(page) >= itemCount()) {
        return {};
    }
    // The cast holds because createItem() makes no other kind of item.
    return static_cast<FontPage*>(item(static_cast<size_t>(page)))->title();
}

void FontPages::render() {
    // Pages beside the shown one lie outside the panel: the scissor keeps them there while
    // they slide in. The scissor is in picture pixels in every mode; the device scales it with
    // the picture.
    platform::IGraphicsDevice* device = g_render != nullptr ? g_render->device() : nullptr;
    if (device != nullptr) {
        // Sends out what was queued earlier, which must not be clipped.
        g_render->flush();
        device->setScissor({clip_.x, clip_.y, clip_.width, clip_.height});
    }
    gPages::render();
    if (device != nullptr) {
        // The pages must be sent while the scissor still applies.
        g_render->flush();
        device->setScissor({});
    }
    // A negative page would turn into a huge unsigned number.
    marks_.setCurrent(static_cast<uint32_t>(std::max(slide().targetPage(), 0)));
    marks_.render();
}

} // namespace demo
