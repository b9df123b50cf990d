#pragma once
// The arithmetic of the pager: where each item sits on which page, and which page a released
// drag turns to. Kept apart from the objects so it reads (and is tested) on its own.
#include <cstdint>
#include <vector>

namespace TAM {

enum : int32_t {
    SLIDE_HORIZONTAL = 0,
    SLIDE_VERTICAL = 1,
    MOMENTAL = 2,
};

struct TS_PAGER_GRID {
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t intervalX = 0;
    int32_t intervalY = 0;
    int32_t itemWidth = 0;
    int32_t itemHeight = 0;
    int32_t turnType = SLIDE_HORIZONTAL;
    float turnOffsetX = 1024.0f;
    float turnOffsetY = 768.0f;

    int32_t pageWidth() const { return cols * itemWidth + (cols - 1) * intervalX; }
    int32_t pageHeight() const { return rows * itemHeight + (rows - 1) * intervalY; }
    int32_t perPage() const { return cols * rows; }
    int32_t pageCount(int32_t itemCount) const;
};

struct TS_PAGER_SPOT {
    float x = 0.0f;
    float y = 0.0f;
};

// Pixel positions of count items, relative to the pager's origin, page after page.
std::vector<TS_PAGER_SPOT> layoutPagerItems(const TS_PAGER_GRID& grid, int32_t count);

// The pager's offset that shows page i.
TS_PAGER_SPOT pageOffset(int32_t turnType, float turnOffsetX, float turnOffsetY, int32_t page);

struct TS_DRAG_RELEASE {
    int32_t turnType = SLIDE_HORIZONTAL;
    int32_t currentPage = 0;
    // How far the pages were pulled from the current page's position (negative: to the left).
    float pulledX = 0.0f;
    float pulledY = 0.0f;
    // Seconds the drag lasted.
    float duration = 0.0f;
    float cursorX = 0.0f;
    // The turn zones: the slide rectangle's left edge + 25 % of its width, right edge - 25 %.
    float leftZone = 0.0f;
    float rightZone = 0.0f;
};

// The page a released drag goes to (possibly the current page, or one outside the pages,
// which the caller snaps back to the current page).
int32_t dragTargetPage(const TS_DRAG_RELEASE& release);

} // namespace TAM
