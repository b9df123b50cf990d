#pragma once
// Where the game's fixed-size picture goes in a window of any size: the largest size that fits
// with its aspect kept, centred, and the way back from a pointer position to picture pixels.
// Pure arithmetic, shared by the graphics device (where it draws) and the window (where the
// pointer points), so the two always agree.
#include "engine/platform/graphics_device.h"
#include "engine/platform/platform.h"

namespace TAM::platform {

// The rectangle of target pixels (origin top-left) that shows the picture; empty when either
// size is empty.
PixelRect fitPicture(Size picture, Size target);

struct PicturePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PicturePoint&) const = default;
};

// A pointer position in window coordinates (points, which a HiDPI screen draws with more than
// one pixel each) to picture pixels, through the drawable's real pixel size. Positions over the
// borders map outside 0..picture size.
PicturePoint windowToPicture(int x, int y, Size window, Size drawable, Size picture);

} // namespace TAM::platform
