#pragma once
// gFocusMark: the ring drawn around whatever the keyboard focus is on (a button, a tile, a
// card). Nine pieces stretched around the item, with a margin, so the item itself stays
// uncovered.
#include "engine/gui/focus_order.h"
#include "engine/gui/image_panel.h"

namespace TAM {

class gFocusMark {
public:
    gFocusMark();

    // Takes and gives back the pieces' textures.
    void attach();
    void detach();
    bool attached() const { return attached_; }
    // Draws the ring around the rectangle (picture pixels).
    void drawAround(const gFocusRect& rect);

    // The ring's line lies half a piece inside the pieces' outer edge: this margin puts it, and its
    // glow, just outside the item.
    static constexpr float kMargin = 13.0f;

private:
    TC_GUI_PANEL9 ring_;
    bool attached_ = false;
};

} // namespace TAM
