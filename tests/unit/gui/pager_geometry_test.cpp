/*
 * Checks the pager's arithmetic on plain structs, with no window, texture or input. A grid gives
 * the page size and page count, and the item spots follow from it, measured from the centre of the
 * first page. Later pages lie a whole screen further along the turn axis. The drag rules then
 * choose a target page from the pull, its duration and the release point.
 */
#include "engine/gui/pager_geometry.h"

#include <gtest/gtest.h>

using namespace TAM;

namespace {

// Three columns and two rows give a page of 3 * 100 + 2 * 10 = 320 by 2 * 50 + 20 = 120.
TS_PAGER_GRID grid3x2() {
    TS_PAGER_GRID grid;
    grid.cols = 3;
    grid.rows = 2;
    grid.intervalX = 10;
    grid.intervalY = 20;
    grid.itemWidth = 100;
    grid.itemHeight = 50;
    return grid;
}

} // namespace

TEST(PagerGeometry, SevenItemsInThreeByTwoMakeTwoPagesWithTheSeventhAtTheFirstCell) {
    TS_PAGER_GRID grid = grid3x2();
    EXPECT_EQ(grid.pageWidth(), 320);
    EXPECT_EQ(grid.pageHeight(), 120);
    EXPECT_EQ(grid.pageCount(7), 2);
    std::vector<TS_PAGER_SPOT> spots = layoutPagerItems(grid, 7);
    ASSERT_EQ(spots.size(), 7u);
    // x0 = 50 - 160, y0 = 25 - 60
    EXPECT_FLOAT_EQ(spots[0].x, -110.0f);
    EXPECT_FLOAT_EQ(spots[0].y, -35.0f);
    EXPECT_FLOAT_EQ(spots[2].x, 110.0f);
    EXPECT_FLOAT_EQ(spots[3].x, -110.0f);
    EXPECT_FLOAT_EQ(spots[3].y, 35.0f);
    // Pages are 1024 apart, not the page's own width of 320, so a neighbouring page starts off
    // screen.
    EXPECT_FLOAT_EQ(spots[6].x, spots[0].x + 1024.0f);
    EXPECT_FLOAT_EQ(spots[6].y, spots[0].y);
}

TEST(PagerGeometry, VerticalPagesStackDownwards) {
    TS_PAGER_GRID grid = grid3x2();
    grid.turnType = SLIDE_VERTICAL;
    std::vector<TS_PAGER_SPOT> spots = layoutPagerItems(grid, 7);
    EXPECT_FLOAT_EQ(spots[6].x, spots[0].x);
    EXPECT_FLOAT_EQ(spots[6].y, spots[0].y + 768.0f);
    TS_PAGER_SPOT page2 = pageOffset(SLIDE_VERTICAL, 1024.0f, 768.0f, 2);
    EXPECT_FLOAT_EQ(page2.x, 0.0f);
    // The offset is negative because the strip moves up to bring page 2 into view: -2 * 768.
    EXPECT_FLOAT_EQ(page2.y, -1536.0f);
}

// A default grid has no cells, and its count must be 0 rather than a division by zero.
TEST(PagerGeometry, PageCountIsZeroWithoutCells) {
    TS_PAGER_GRID grid;
    EXPECT_EQ(grid.pageCount(5), 0);
    grid.cols = 2;
    grid.rows = 2;
    EXPECT_EQ(grid.pageCount(0), 0);
    EXPECT_EQ(grid.pageCount(4), 1);
    EXPECT_EQ(grid.pageCount(5), 2);
}

// A pull of 100 or more within half a second turns the page; a slower one turns it just when
// released outside the zones.
TEST(PagerGeometry, DragReleaseRules) {
    struct Case {
        const char* what;
        float pulledX;
        float duration;
        float cursorX;
        int32_t expected;
    };
    // Slide rectangle 0..1000: turn zones at 250 and 750; current page 1.
    const Case cases[] = {
        {"quick pull left turns forward", -150.0f, 0.2f, 500.0f, 2},
        {"quick pull right turns back", 150.0f, 0.2f, 500.0f, 0},
        {"short pull stays", -99.0f, 0.2f, 500.0f, 1},
        {"slow pull released mid-rect stays", -150.0f, 1.0f, 500.0f, 1},
        {"slow pull released left of the left zone turns forward", -300.0f, 1.0f, 200.0f, 2},
        {"slow pull released right of the right zone turns back", 300.0f, 1.0f, 800.0f, 0},
        {"exactly half a second counts as quick", -100.0f, 0.5f, 500.0f, 2},
    };
    for (const Case& c : cases) {
        TS_DRAG_RELEASE r;
        r.currentPage = 1;
        r.pulledX = c.pulledX;
        r.duration = c.duration;
        r.cursorX = c.cursorX;
        r.leftZone = 250.0f;
        r.rightZone = 750.0f;
        EXPECT_EQ(dragTargetPage(r), c.expected) << c.what;
    }
    TS_DRAG_RELEASE vertical;
    vertical.turnType = SLIDE_VERTICAL;
    vertical.pulledX = -500.0f;
    // A sideways pull, however long, does not turn a vertical pager.
    EXPECT_EQ(dragTargetPage(vertical), 0);
}
