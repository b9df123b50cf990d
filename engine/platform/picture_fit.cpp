/*
 * Picks the side that limits the picture by cross-multiplying the two shapes, scales the other
 * side from it and centres the result; windowToPicture calls the same function and undoes its
 * offset and scale.
 */
#include "engine/platform/picture_fit.h"

#include <cmath>
#include <cstdint>

namespace TAM::platform {

PixelRect fitPicture(Size picture, Size target) {
    if (picture.width <= 0 || picture.height <= 0 || target.width <= 0 || target.height <= 0) {
        return {};
    }
    // Compared in integers: a target whose shape is narrower than the picture's is filled across
    // its width, a wider one over its height.
    int64_t across = int64_t{target.width} * picture.height;
    int64_t down = int64_t{target.height} * picture.width;
    PixelRect rect;
    // A 640 x 480 picture in 1920 x 1080 gives across 921600 and down 691200, so the height fills
    // and the width becomes 1440, at x 240.
    if (across <= down) {
        rect.width = target.width;
        rect.height = static_cast<int>((across + picture.width / 2) / picture.width);
    } else {
        rect.height = target.height;
        rect.width = static_cast<int>((down + picture.height / 2) / picture.height);
    }
    rect.x = (target.width - rect.width) / 2;
    rect.y = (target.height - rect.height) / 2;
    return rect;
}

PicturePoint windowToPicture(int x, int y, Size window, Size drawable, Size picture) {
    if (window.width <= 0 || window.height <= 0) {
        return {x, y};
    }
    PixelRect shown = fitPicture(picture, drawable);
    if (shown.width <= 0 || shown.height <= 0) {
        return {x, y};
    }
    double dx = static_cast<double>(x) * drawable.width / window.width;
    double dy = static_cast<double>(y) * drawable.height / window.height;
    // Rounding down keeps a point just left of the picture at -1; a plain cast would pull it to 0.
    return {static_cast<int>(std::floor((dx - shown.x) * picture.width / shown.width)),
            static_cast<int>(std::floor((dy - shown.y) * picture.height / shown.height))};
}

} // namespace TAM::platform
