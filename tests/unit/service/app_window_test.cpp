/*
 * Checks where the application window is placed on a 1920 x 1080 desktop and how pointer positions
 * become picture positions. The tests create a window on the headless platform, most then set a
 * mode, and they compare the platform's record with the window's scale and offsets. The last test
 * queues events on the platform window and pumps them, so the same conversion is seen in the
 * input.
 */
#include "engine/service/app_window.h"

#include "tests/support/headless_fixture.h"

using namespace TAM;

class AppWindowTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform().desktop = {1920, 1080};
    }
};

TEST_F(AppWindowTest, WindowedModeCentresThePictureOnTheDesktop) {
    TC_APP_WINDOW window;
    ASSERT_EQ(window.create("Pinfall"), 1);
    auto* hw = platform().window();
    ASSERT_NE(hw, nullptr);
    EXPECT_FALSE(hw->fullScreen);
    EXPECT_EQ(hw->client, (platform::Size{1024, 768}));
    // The window's middle lies on the desktop's middle: x = 960 - 512 = 448 and y = 540 - 384 =
    // 156.
    EXPECT_EQ(hw->x, 1920 / 2 - 1024 / 2);
    EXPECT_EQ(hw->y, 1080 / 2 - 768 / 2);
    EXPECT_EQ(hw->title, "Pinfall");
    EXPECT_EQ(window.clientToPicture({300, 200}).x, 300);
}

TEST_F(AppWindowTest, StretchedFullScreenScalesAndOffsetsThePointer) {
    TC_APP_WINDOW window;
    window.create("");
    window.setMode(1024, 768, true, true);
    // The smaller ratio wins: 1080 / 768 = 1.40625 against 1920 / 1024 = 1.875. The picture is
    // then 1440 wide, which leaves (1920 - 1440) / 2 = 240 on each side.
    EXPECT_FLOAT_EQ(window.scale, 1.40625f);
    EXPECT_FLOAT_EQ(window.offsetX, 240.0f);
    EXPECT_FLOAT_EQ(window.offsetY, 0.0f);
    EXPECT_EQ(platform().window()->clip, (platform::Rect{240, 0, 1680, 1080}));
    struct Case {
        TS_POINT desktop, picture;
    };
    // The offset goes first, then the scale: (960 - 240) / 1.40625 = 512. The last pixel gives
    // 1439 / 1.40625 = 1023.3, cut to 1023, so it stays inside the picture.
    for (const Case& c :
         {Case{{240, 0}, {0, 0}}, Case{{960, 540}, {512, 384}}, Case{{1679, 1079}, {1023, 767}}}) {
        TS_POINT p = window.clientToPicture(c.desktop);
        EXPECT_EQ(p.x, c.picture.x);
        EXPECT_EQ(p.y, c.picture.y);
    }
    // Without stretch the pointer is taken as it is.
    window.setMode(1024, 768, true, false);
    EXPECT_EQ(window.clientToPicture({240, 0}).x, 240);
}

TEST_F(AppWindowTest, FullScreenAtDesktopSizeNeedsNoScaling) {
    TC_APP_WINDOW window;
    window.create("");
    window.setMode(1920, 1080, true, true);
    EXPECT_FLOAT_EQ(window.scale, 1.0f);
    EXPECT_FLOAT_EQ(window.offsetX, 0.0f);
    EXPECT_EQ(platform().window()->clip, platform::Rect{});
}

TEST_F(AppWindowTest, PumpTurnsWindowEventsIntoInput) {
    TC_APP_WINDOW window;
    window.create("");
    window.setMode(1024, 768, true, true);
    TC_INPUT input;
    auto* hw = platform().window();
    hw->pressKey(VK_LBUTTON);
    hw->moveMouse(960, 540);
    hw->typeText(u"q");
    window.pumpMessages(input);
    EXPECT_TRUE(input.isPressed(VK_LBUTTON));
    EXPECT_EQ(input.mouse().x, 512);
    EXPECT_EQ(input.mouse().y, 384);
    EXPECT_EQ(input.typedChar(), u'q');
}
