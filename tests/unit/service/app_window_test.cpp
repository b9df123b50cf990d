/*
 * Drives TC_APP_WINDOW on the headless platform, where a test can read the placement of the window
 * it made and feed events into it. Each test calls create first, since platform().window() is used
 * right after. Injected events wait until pumpMessages, which turns them into the remembered
 * window placement or into the state of the TC_INPUT passed in. Pointer positions are converted
 * from the real window to the 1024 x 768 picture on the way.
 */
#include "engine/service/app_window.h"
#include "engine/service/delegate.h"

#include "tests/support/headless_fixture.h"

using namespace TAM;

class AppWindowTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Set before a test creates its window, because the centring and the full-screen size are
        // worked out from it.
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
    // That is 960 - 512 = 448, and 540 - 384 = 156 below.
    EXPECT_EQ(hw->x, 1920 / 2 - 1024 / 2);
    EXPECT_EQ(hw->y, 1080 / 2 - 768 / 2);
    EXPECT_EQ(hw->title, "Pinfall");
    EXPECT_EQ(window.clientToPicture({300, 200}).x, 300);
}

TEST_F(AppWindowTest, ThePointerFollowsThePictureScaledIntoTheRealWindow) {
    TC_APP_WINDOW window;
    window.create("");
    auto* hw = platform().window();
    struct Case {
        bool full;
        platform::Size drawable;
        TS_POINT client, picture;
    };
    // The picture keeps its shape and takes the smaller scale. At 1920 x 1080 that is 1080 / 768 =
    // 1.40625, so it is 1440 wide and x 1679 maps to (1679 - 240) / 1.40625, cut to 1023.
    for (const Case& c : {
             // Full screen on a 1920 x 1080 desktop: 240 px of border each side.
             Case{true, {1920, 1080}, {240, 0}, {0, 0}},
             Case{true, {1920, 1080}, {960, 540}, {512, 384}},
             Case{true, {1920, 1080}, {1679, 1079}, {1023, 767}},
             // A full-screen request the desktop did not honour: the window kept 1024 x 768,
             // and the pointer maps as the picture is drawn, one to one.
             Case{true, {1024, 768}, {300, 200}, {300, 200}},
             Case{false, {1600, 1000}, {800, 500}, {512, 384}},
         }) {
        window.setMode(1024, 768, c.full, true);
        // Written after setMode, which sizes the window itself and would replace these values.
        hw->client = c.drawable;
        hw->drawable = c.drawable;
        TS_POINT p = window.clientToPicture(c.client);
        EXPECT_EQ(p.x, c.picture.x) << c.drawable.width;
        EXPECT_EQ(p.y, c.picture.y) << c.drawable.width;
    }
    EXPECT_EQ(hw->clip, platform::Rect{}) << "the pointer is never confined";
}

TEST_F(AppWindowTest, APlainWindowKeepsThePlaceThePlayerGaveIt) {
    TC_APP_WINDOW window;
    window.create("");
    auto* hw = platform().window();
    hw->resize(1300, 900);
    platform::WindowEvent moved;
    moved.type = platform::WindowEvent::Type::Moved;
    moved.x = 40;
    moved.y = 60;
    hw->inject(moved);
    TC_INPUT input;
    // The new size and place are remembered only once the events are pumped.
    window.pumpMessages(input);
    EXPECT_EQ(window.windowedWidth, 1300);
    EXPECT_EQ(window.windowedHeight, 900);
    EXPECT_EQ(window.windowedX, 40);
    // Full screen and back: the window comes back where it was, at its size.
    window.setMode(1024, 768, true, true);
    // The full-screen size arrives as an ordinary resize and must not replace the remembered 1300
    // x 900.
    hw->resize(1920, 1080);
    window.pumpMessages(input);
    window.setMode(1024, 768, false, true);
    EXPECT_EQ(hw->client, (platform::Size{1300, 900}));
    EXPECT_EQ(hw->x, 40);
    EXPECT_EQ(hw->y, 60);
    // A stored size below the smallest window is raised to it.
    window.windowedWidth = 200;
    window.windowedHeight = 100;
    window.setMode(1024, 768, false, false);
    EXPECT_EQ(hw->client, (platform::Size{640, 480}));
}

TEST_F(AppWindowTest, PumpTurnsWindowEventsIntoInput) {
    TC_APP_WINDOW window;
    window.create("");
    window.setMode(1024, 768, true, true);
    TC_INPUT input;
    auto* hw = platform().window();
    bool minimized = false;
    // The callback captures nothing, so it reaches the local flag through a static pointer.
    static bool* seen = nullptr;
    seen = &minimized;
    serviceCallbacks().onMinimized.set([](int32_t) {
        *seen = true;
        return 1;
    });
    platform::WindowEvent down;
    down.type = platform::WindowEvent::Type::Minimized;
    hw->inject(down);
    hw->pressKey(VK_LBUTTON);
    hw->moveMouse(960, 540);
    hw->typeText(u"q");
    window.pumpMessages(input);
    EXPECT_TRUE(input.isPressed(VK_LBUTTON));
    EXPECT_EQ(input.mouse().x, 512);
    EXPECT_EQ(input.mouse().y, 384);
    EXPECT_EQ(input.typedChar(), u'q');
    EXPECT_TRUE(minimized);
    // The slots are shared by the whole program, and this callback writes through a pointer to a
    // local that ends with the test.
    serviceCallbacks().onMinimized.clear();
}
