#include "engine/gui/focus_order.h"

#include "engine/service/input.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TAM {

namespace {

bool sameRow(const gFocusRect& a, const gFocusRect& b) {
    float d = std::fabs(a.centreY() - b.centreY());
    return d <= a.h * 0.5f && d <= b.h * 0.5f;
}

} // namespace

std::vector<size_t> focusReadingOrder(const std::vector<gFocusRect>& rects) {
    std::vector<size_t> byTop(rects.size());
    std::iota(byTop.begin(), byTop.end(), size_t{0});
    std::stable_sort(byTop.begin(), byTop.end(), [&rects](size_t a, size_t b) {
        return rects[a].centreY() < rects[b].centreY();
    });
    std::vector<size_t> order;
    order.reserve(rects.size());
    size_t start = 0;
    while (start < byTop.size()) {
        // A row: every rectangle that shares a row with its first (the highest left).
        size_t end = start + 1;
        while (end < byTop.size() && sameRow(rects[byTop[start]], rects[byTop[end]])) {
            ++end;
        }
        std::stable_sort(
            byTop.begin() + static_cast<std::ptrdiff_t>(start),
            byTop.begin() + static_cast<std::ptrdiff_t>(end),
            [&rects](size_t a, size_t b) { return rects[a].centreX() < rects[b].centreX(); });
        order.insert(order.end(), byTop.begin() + static_cast<std::ptrdiff_t>(start),
                     byTop.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return order;
}

std::optional<size_t> focusNeighbour(const std::vector<gFocusRect>& rects, size_t from,
                                     gFocusDirection direction) {
    if (from >= rects.size()) {
        return std::nullopt;
    }
    const gFocusRect& origin = rects[from];
    // Of the items within 45 degrees of the direction (else of all that lie that way) the one
    // with the least distance along it plus twice the distance across it: the next in the
    // same row or column before a nearer one off to the side.
    std::optional<size_t> best;
    float bestScore = 0.0f;
    bool bestInCone = false;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i == from) {
            continue;
        }
        float dx = rects[i].centreX() - origin.centreX();
        float dy = rects[i].centreY() - origin.centreY();
        float along = 0.0f;
        float across = 0.0f;
        switch (direction) {
        case gFocusDirection::Left:
            along = -dx, across = dy;
            break;
        case gFocusDirection::Right:
            along = dx, across = dy;
            break;
        case gFocusDirection::Up:
            along = -dy, across = dx;
            break;
        case gFocusDirection::Down:
            along = dy, across = dx;
            break;
        }
        // Half a pixel of slack: items side by side in a row do not count as above each other.
        if (along <= 0.5f) {
            continue;
        }
        bool inCone = along >= std::fabs(across);
        float score = along + 2.0f * std::fabs(across);
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = i;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    return best;
}

std::optional<gFocusDirection> focusDirectionOfKey(int32_t key) {
    switch (key) {
    case VK_LEFT:
        return gFocusDirection::Left;
    case VK_RIGHT:
        return gFocusDirection::Right;
    case VK_UP:
        return gFocusDirection::Up;
    case VK_DOWN:
        return gFocusDirection::Down;
    default:
        return std::nullopt;
    }
}

} // namespace TAM
