/*
 * Keeps a list of strings and one selected index, which clicks, arrow keys and direct calls
 * change, and draws the first rows over a panel. The first onAttach() builds the font and the
 * quads; a later one just gives them fresh textures. render() and onKeyDown() both work from the
 * panel's place and rowHeight_, which is how a click finds the row drawn under it. onMouseMove()
 * sets focused, and both key handlers do nothing without it, so a move over the list has to come
 * before a click or an arrow key.
 */
#include "engine/gui/listbox.h"

#include "engine/gui/gui_resources.h"
#include "engine/gui/label.h"
#include "engine/gui/xml_values.h"

#include <algorithm>
#include <cmath>

namespace TAM {

namespace {
// How far the rows and the highlight keep inside the panel's edges, where its rim is drawn.
constexpr int32_t kRowInset = 6;
} // namespace

TC_GUI_LISTBOX::TC_GUI_LISTBOX(int32_t id, const std::string& listTexture,
                               const std::string& panelTexture, const std::string& sliderTexture,
                               const std::string& font, const std::string& fontTexture)
    : TC_GUI_OBJECT(id), listTexture_(listTexture), fontTexture_(fontTexture),
      sliderTexture_(sliderTexture), fontName_(font),
      panel_(std::make_unique<TC_GUI_PANEL>(1, panelTexture)) {
    type = GUI_TYPE_LISTBOX;
    panel_->movable = false;
    panel_->transform.parent = &transform;
}

void TC_GUI_LISTBOX::onAttach() {
    panel_->onAttach();
    TS_TEXTURE* highlight = listTexture_.acquire();
    TS_TEXTURE* glyphs = fontTexture_.acquire();
    TS_TEXTURE* rowTexture = rowTexture_.name().empty() ? nullptr : rowTexture_.acquire();
    if (created_) {
        highlight_.setTexture(highlight);
        row_.setTexture(rowTexture);
        if (font_) {
            font_->quad().setTexture(glyphs);
        }
        return;
    }
    // Has to be set before the setSize() call below, which would otherwise store the size again
    // instead of applying it.
    created_ = true;
    rowHeight_ = drawnRows_ > 0
                     ? static_cast<int32_t>(panel_->height()) / static_cast<int32_t>(drawnRows_)
                     : 0;
    TS_GUI_DOCUMENT description(fontName_);
    if (description) {
        font_ = makeWidgetFont(*description.get(), glyphs, 600);
    }
    if (font_) {
        font_->setColor(fontColor_);
    }
    if (rowTexture != nullptr) {
        row_.build(rowTexture, &transform);
        if (row_) {
            row_.quad->setHotSpot(HS_MID);
            rowHeight_ = static_cast<int32_t>(row_.quad->height());
        }
    }
    highlight_.build(highlight, &transform);
    if (highlight_) {
        highlight_.quad->setHotSpot(HS_MID);
    }
    hitArea_ = TS_HIT_AREA::rectangle(&panel_->transform, panel_->width(), panel_->height());
    // -1 means that no size was asked for before this attach. A stored size replaces the row
    // height, the panel size and the hit area set above.
    if (wantedWidth_ >= 0) {
        setSize(wantedWidth_, wantedHeight_);
    }
}

void TC_GUI_LISTBOX::onDetach() {
    listTexture_.release();
    rowTexture_.release();
    fontTexture_.release();
    // get() is read after release(), so the quads take what the handle holds from now on instead
    // of keeping the old pointer.
    highlight_.setTexture(listTexture_.get());
    row_.setTexture(rowTexture_.get());
    if (font_) {
        font_->quad().setTexture(fontTexture_.get());
    }
    panel_->onDetach();
}

void TC_GUI_LISTBOX::sizeRows(float w) {
    if (!font_) {
        return;
    }
    auto line = static_cast<float>(font_->lineHeight());
    // A row is one text line high; a quad that was not built is passed over.
    for (TS_CHILD_QUAD* q : {&highlight_, &row_}) {
        if (*q) {
            q->quad->setSize(w, line);
            q->quad->setHotSpot(HS_MID);
        }
    }
}

void TC_GUI_LISTBOX::setSize(int32_t w, int32_t h) {
    if (!created_) {
        wantedWidth_ = w;
        wantedHeight_ = h;
        return;
    }
    hitArea_ =
        TS_HIT_AREA::rectangle(&panel_->transform, static_cast<float>(w), static_cast<float>(h));
    rowHeight_ = drawnRows_ > 0 ? h / static_cast<int32_t>(drawnRows_) : 0;
    panel_->setSize(w, h);
    // The rows and the highlight lie inside the panel's rim, not over it.
    sizeRows(static_cast<float>(std::max(w - 2 * kRowInset, 0)));
}

size_t TC_GUI_LISTBOX::shownRows() const {
    return std::min(static_cast<size_t>(drawnRows_), items_.size());
}

void TC_GUI_LISTBOX::render() {
    if (!created_ || !visible) {
        return;
    }
    panel_->render();
    // Text is placed in world coordinates, while the row and highlight offsets are relative to the
    // list box. With the panel's centre at y 100, a height of 90, rows of 30 and a text line of
    // 12, the first text starts at 100 - 45 + 15 - 6 = 64, and the row offsets are -30, 0 and 30.
    TS_TRANSFORM3 placed = panel_->transform.world();
    float w = panel_->width();
    float h = panel_->height();
    int32_t r = rowHeight_;
    int32_t l = font_ ? font_->lineHeight() : 0;
    float originX = placed.position.x - w / 2 + w / 20;
    float originY =
        placed.position.y - h / 2 + static_cast<float>(r / 2) - static_cast<float>(l / 2);
    for (size_t i = 0; i < shownRows(); ++i) {
        float offset =
            static_cast<float>(static_cast<int32_t>(i) * r) - h / 2 + static_cast<float>(r / 2);
        if (row_) {
            row_.transform.position.y = offset;
            row_.draw();
        }
        bool isSelected = static_cast<int32_t>(i) == selected;
        if (isSelected && highlight_) {
            highlight_.transform.position.y = offset;
            highlight_.draw();
        }
        if (font_) {
            font_->setColor(isSelected ? selectedColor_ : fontColor_);
            font_->drawWideText(std::trunc(originX + static_cast<float>(leftMargin_)),
                                std::trunc(originY +
                                           static_cast<float>(static_cast<int32_t>(i) * r) +
                                           static_cast<float>(upperMargin_)),
                                items_[i]);
        }
    }
}

bool TC_GUI_LISTBOX::cursorInside() const {
    return hitArea_.contains(cursor.x, cursor.y);
}

gGuiEvent* TC_GUI_LISTBOX::onMouseMove() {
    focused = cursorInside();
    return nullptr;
}

gGuiEvent* TC_GUI_LISTBOX::onKeyDown() {
    TS_VECTOR2 c = gui_input::cursor();
    // focused dates from the last mouse move, so the present cursor is tested as well.
    if (!focused || !gui_input::isPressed(VK_LBUTTON) || !hitArea_.contains(c.x, c.y)) {
        return nullptr;
    }
    // Guards the division below. Without a row height the first item is taken, and an empty list
    // gets -1.
    if (rowHeight_ <= 0 || items_.empty()) {
        selected = items_.empty() ? -1 : 0;
        return raise(GUI_EVENT_DOWN);
    }
    TS_TRANSFORM3 placed = panel_->transform.world();
    float top = placed.position.y - panel_->height() / 2;
    // With a top of 55 and rows of 30, a click at 130 gives 75 / 30, cut to row 2. A click below
    // the last item selects that item.
    auto row = static_cast<int32_t>((c.y - top) / static_cast<float>(rowHeight_));
    auto count = static_cast<int32_t>(items_.size());
    selected = row >= count ? count - 1 : row;
    return raise(GUI_EVENT_DOWN);
}

gGuiEvent* TC_GUI_LISTBOX::onKeyUp() {
    if (!focused) {
        return nullptr;
    }
    // The index stops at both ends and no event is raised, so an owner has to read selected. In an
    // empty list count - 1 is -1, which Down stores as the selection.
    auto count = static_cast<int32_t>(items_.size());
    if (gui_input::isReleased(VK_DOWN)) {
        selected = std::min(selected + 1, count - 1);
    } else if (gui_input::isReleased(VK_UP)) {
        selected = std::max(selected - 1, 0);
    }
    return nullptr;
}

void TC_GUI_LISTBOX::addItem(const std::string& text) {
    addItem(gui_values::utf16FromUtf8(text));
}

void TC_GUI_LISTBOX::addItem(const std::u16string& text) {
    if (items_.size() >= maxItems_) {
        return;
    }
    items_.push_back(text);
}

void TC_GUI_LISTBOX::clearItems() {
    items_.clear();
    selected = -1;
}

std::u16string TC_GUI_LISTBOX::item(int32_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= items_.size()) {
        return {};
    }
    return items_[static_cast<size_t>(i)];
}

// The pointer goes into items_, so adding or clearing items can invalidate it. selected is public
// and starts at 0 even with no items, hence the test of both ends.
const std::u16string* TC_GUI_LISTBOX::selectedItem() const {
    if (selected < 0 || static_cast<size_t>(selected) >= items_.size()) {
        return nullptr;
    }
    return &items_[static_cast<size_t>(selected)];
}

void TC_GUI_LISTBOX::selectByText(const std::u16string& text) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == text) {
            selected = static_cast<int32_t>(i);
        }
    }
}

void TC_GUI_LISTBOX::setDrawnRows(uint32_t rows) {
    drawnRows_ = rows;
    // Zero rows keep the old row height, since it cannot be divided by zero; render() then draws
    // no rows.
    if (rows > 0) {
        rowHeight_ = static_cast<int32_t>(panel_->height()) / static_cast<int32_t>(rows);
    }
}

void TC_GUI_LISTBOX::setRowTexture(const std::string& name, int32_t rows) {
    // The name is only stored here. onAttach() acquires it, and builds the row quad on the first
    // attach alone, so set it before that.
    rowTexture_.release();
    rowTexture_.setName(name);
    drawnRows_ = rows == 0 ? 99999u : static_cast<uint32_t>(rows);
}

void TC_GUI_LISTBOX::setFontColor(TS_COLOR color) {
    fontColor_ = color;
    // This overwrites the selected colour too, so setSelectedColor() has to come after it.
    selectedColor_ = color;
    if (font_) {
        font_->setColor(color);
    }
}

} // namespace TAM
