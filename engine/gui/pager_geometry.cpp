/*
 * Lays items out in a grid, page after page, and picks the page to show. Items of later pages lie
 * a turn offset further along, and pageOffset moves the whole pager back by the same amount.
 */
#include "engine/gui/pager_geometry.h"

#include <cmath>

namespace TAM {

int32_t TS_PAGER_GRID::pageCount(int32_t itemCount) const {
    int32_t per = perPage();
    if (per < 1 || itemCount <= 0) {
        return 0;
    }
    // Rounds up: 13 items at 6 per page give 18 / 6 = 3 pages.
    return (itemCount + per - 1) / per;
}

std::vector<TS_PAGER_SPOT> layoutPagerItems(const TS_PAGER_GRID& grid, int32_t count) {
    std::vector<TS_PAGER_SPOT> spots;
    if (count <= 0) {
        return spots;
    }
    // Centres the first page on the origin: 3 columns of 100 with gaps of 10 are 320 wide, so item
    // centres fall at -110, 0 and 110.
    int32_t x0 = grid.itemWidth / 2 - grid.pageWidth() / 2;
    int32_t y0 = grid.itemHeight / 2 - grid.pageHeight() / 2;
    int32_t col = 0;
    int32_t row = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (col == grid.cols) {
            col = 0;
            ++row;
        }
        if (row == grid.rows) {
            row = 0;
            col = 0;
            if (grid.turnType == SLIDE_VERTICAL) {
                y0 += static_cast<int32_t>(grid.turnOffsetY);
            } else {
                x0 += static_cast<int32_t>(grid.turnOffsetX);
            }
        }
        spots.push_back({static_cast<float>((grid.intervalX + grid.itemWidth) * col + x0),
                         static_cast<float>((grid.intervalY + grid.itemHeight) * row + y0)});
        ++col;
    }
    return spots;
}

TS_PAGER_SPOT pageOffset(int32_t turnType, float turnOffsetX, float turnOffsetY, int32_t page) {
    if (turnType == SLIDE_VERTICAL) {
        return {0.0f, -static_cast<float>(page) * turnOffsetY};
    }
    return {-static_cast<float>(page) * turnOffsetX, 0.0f};
}

int32_t dragTargetPage(const TS_DRAG_RELEASE& r) {
    // Only a horizontal pager turns by dragging; a vertical one always settles back.
    if (r.turnType != SLIDE_HORIZONTAL) {
        return r.currentPage;
    }
    float distance = std::fabs(r.pulledX);
    // Short pulls settle back. Beyond 100 pixels, a drag longer than half a second goes by where
    // the cursor ended, a quicker one by its direction.
    if (distance < 100.0f) {
        return r.currentPage;
    }
    if (r.duration > 0.5f) {
        if (r.cursorX < r.leftZone) {
            return r.currentPage + 1;
        }
        if (r.cursorX > r.rightZone) {
            return r.currentPage - 1;
        }
        return r.currentPage;
    }
    return r.pulledX < 0.0f ? r.currentPage + 1 : r.currentPage - 1;
}

} // namespace TAM
