#pragma once
// Where the keyboard focus goes: the reading order of what a screen offers (rows from the top,
// each from the left) and the nearest item in an arrow key's direction. Pure geometry in
// picture pixels, shared by the menu windows and the level's cards.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace TAM {

struct gFocusRect {
    float x = 0.0f; // left
    float y = 0.0f; // top
    float w = 0.0f;
    float h = 0.0f;
    float centreX() const { return x + w * 0.5f; }
    float centreY() const { return y + h * 0.5f; }
};

enum class gFocusDirection { Left, Right, Up, Down };

// The indices of the rectangles in reading order. Two rectangles share a row when each one's
// centre lies within the other's height; rows run top to bottom, a row left to right.
std::vector<size_t> focusReadingOrder(const std::vector<gFocusRect>& rects);

// The rectangle next to rects[from] in the direction: of those whose centre lies within 45
// degrees of it (else of all that lie that way at all), the one with the least distance along
// the direction plus twice the distance across it. None when nothing lies that way.
std::optional<size_t> focusNeighbour(const std::vector<gFocusRect>& rects, size_t from,
                                     gFocusDirection direction);

// The direction of an arrow key's virtual-key code (37-40); none for any other key.
std::optional<gFocusDirection> focusDirectionOfKey(int32_t key);

} // namespace TAM
