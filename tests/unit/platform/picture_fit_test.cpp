#include "engine/platform/picture_fit.h"

#include <gtest/gtest.h>

using namespace TAM::platform;

namespace {
constexpr Size kPicture{1024, 768};
}

TEST(PictureFitTest, ThePictureTakesTheLargestCentredRectangleWithItsAspect) {
    struct Case {
        Size target;
        PixelRect shown;
    };
    for (const Case& c : {
             Case{{1024, 768}, {0, 0, 1024, 768}},   // its own size: as it is
             Case{{2048, 1536}, {0, 0, 2048, 1536}}, // HiDPI: twice as many pixels
             Case{{1600, 1000}, {133, 0, 1333, 1000}},
             Case{{800, 700}, {0, 50, 800, 600}},
             Case{{640, 480}, {0, 0, 640, 480}}, // the smallest window
             Case{{1920, 1080}, {240, 0, 1440, 1080}},
             Case{{1080, 1920}, {0, 555, 1080, 810}}, // a screen on its side
             Case{{1025, 768}, {0, 0, 1024, 768}},    // one column over: the border rounds away
             Case{{1, 1}, {0, 0, 1, 1}},
             Case{{0, 768}, {}},
             Case{{1024, -1}, {}},
         }) {
        PixelRect r = fitPicture(kPicture, c.target);
        EXPECT_EQ(r.x, c.shown.x) << c.target.width << "x" << c.target.height;
        EXPECT_EQ(r.y, c.shown.y) << c.target.width << "x" << c.target.height;
        EXPECT_EQ(r.width, c.shown.width) << c.target.width << "x" << c.target.height;
        EXPECT_EQ(r.height, c.shown.height) << c.target.width << "x" << c.target.height;
    }
    EXPECT_EQ(fitPicture({0, 0}, {800, 600}).width, 0) << "no picture, nothing shown";
}

TEST(PictureFitTest, ThePointerMapsBackToThePicturePixelUnderIt) {
    struct Case {
        int x, y;
        Size window, drawable;
        PicturePoint picture;
    };
    for (const Case& c : {
             // A window of the picture's size: every point is its own pixel.
             Case{0, 0, {1024, 768}, {1024, 768}, {0, 0}},
             Case{1023, 767, {1024, 768}, {1024, 768}, {1023, 767}},
             // 1600 x 1000: 133 px of border on the left, scale 1000 / 768.
             Case{133, 0, {1600, 1000}, {1600, 1000}, {0, 0}},
             Case{800, 500, {1600, 1000}, {1600, 1000}, {512, 384}},
             Case{1465, 999, {1600, 1000}, {1600, 1000}, {1023, 767}},
             Case{10, 500, {1600, 1000}, {1600, 1000}, {-95, 384}}, // over the left border
             // 800 x 700: 50 px of border above, scale 800 / 1024.
             Case{400, 350, {800, 700}, {800, 700}, {512, 384}},
             Case{0, 50, {800, 700}, {800, 700}, {0, 0}},
             Case{400, 10, {800, 700}, {800, 700}, {512, -52}}, // over the top border
             // HiDPI: points of 2 x 2 pixels; the same point lands on the same picture pixel.
             Case{400, 350, {800, 700}, {1600, 1400}, {512, 384}},
             Case{512, 384, {1024, 768}, {2048, 1536}, {512, 384}},
             // A window that reports no size yet: taken as it is.
             Case{5, 7, {0, 0}, {1024, 768}, {5, 7}},
         }) {
        EXPECT_EQ(windowToPicture(c.x, c.y, c.window, c.drawable, kPicture), c.picture)
            << c.x << "," << c.y << " in " << c.window.width << "x" << c.window.height;
    }
}
