/*
 * Keeps a nine-piece panel as a ring and fits it around whatever rectangle the caller passes. The
 * first draw attaches the panel if nobody has, and attached_ keeps its onAttach and onDetach calls
 * strictly paired.
 */
#include "engine/gui/focus_mark.h"

#include <cmath>
#include <string>

namespace TAM {

namespace {

std::array<std::string, 9> ringPieces() {
    std::array<std::string, 9> names;
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 3; ++col) {
            names[static_cast<size_t>((row - 1) * 3 + col - 1)] =
                "data/share/image/gui focus_ring_" + std::to_string(row) + "_" +
                std::to_string(col) + ".png";
        }
    }
    return names;
}

} // namespace

gFocusMark::gFocusMark() : ring_(0, ringPieces()) {}

void gFocusMark::attach() {
    if (!attached_) {
        ring_.onAttach();
        attached_ = true;
    }
}

void gFocusMark::detach() {
    if (attached_) {
        ring_.onDetach();
        attached_ = false;
    }
}

void gFocusMark::drawAround(const gFocusRect& rect) {
    if (!attached_) {
        attach();
    }
    // The cast truncates, so the added 0.5 rounds to the nearest pixel: a 100 by 40 item gets a
    // 126 by 66 ring.
    ring_.setSize(static_cast<int32_t>(rect.w + 2.0f * kMargin + 0.5f),
                  static_cast<int32_t>(rect.h + 2.0f * kMargin + 0.5f));
    ring_.transform.setPosition(std::round(rect.centreX()), std::round(rect.centreY()));
    ring_.render();
}

} // namespace TAM
