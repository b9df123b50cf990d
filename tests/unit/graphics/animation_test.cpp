/*
 * Drives G_ANIMATION through its updates and checks which cell of the sheet its four vertices
 * show. Time comes from the global g_frameDelta, which a test sets before it calls update();
 * update() adds the time up at the animation's fps and reports whether it did anything. The
 * helpers build a one-row sheet, step the animation and read the frame number back from the
 * texture coordinates. The last two tests leave the clock out and call showFrame directly.
 */
#include "engine/graphics/animation.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <vector>

using namespace TAM;

namespace {

class AnimationTest : public graphics_test::GraphicsTest {
protected:
    // The frame on screen, read back from the texture rectangle of a one-row sheet.
    static int shownFrame(const G_ANIMATION& a) {
        // A flipped cell has its left and right coordinates swapped, so its left edge is found at
        // vertex 1.
        float u = a.flip ? a.vertices[1].u : a.vertices[0].u;
        // The half rounds to the nearest frame: with 4 columns a u of 0.7499 gives 3.4996 and so
        // frame 3, where plain truncation would give 2.
        return static_cast<int>(u * static_cast<float>(a.columns) + 0.5f);
    }
    // Runs updates and lists the frame shown after each one that did something.
    static std::vector<int> run(G_ANIMATION& a, int updates) {
        std::vector<int> shown;
        // An animation that ends by itself clears playing, so the list can be shorter than the
        // number of updates.
        for (int i = 0; i < updates && a.playing; ++i) {
            if (a.update()) {
                shown.push_back(shownFrame(a));
            }
        }
        return shown;
    }
    void sheet(G_ANIMATION& a, int frames) {
        a.setTexture(render->createTexture(frames * 10, 10));
        a.columns = frames;
        a.frameCount = frames;
        a.fps = 10.0f;
    }
};

TEST_F(AnimationTest, TenFramesASecondAtFiftyMillisecondsChangeEveryThirdUpdate) {
    G_ANIMATION a;
    sheet(a, 4);
    g_frameDelta = 0.05f;
    a.play();
    std::vector<bool> changed;
    for (int i = 0; i < 6; ++i) {
        changed.push_back(a.update());
    }
    // The accumulator reads 0.5, 1.0 (not above 1), 1.5 (reset), 0.5, 1.0, 1.5.
    EXPECT_EQ(changed, (std::vector<bool>{false, false, true, false, false, true}));
    g_frameDelta = 0.0f;
    EXPECT_FALSE(a.update()) << "a frame time of exactly 0 does nothing";
}

TEST_F(AnimationTest, EndsOfTheFourKinds) {
    // Each update adds 0.11 * 10 = 1.1, which is above 1, so none passes without a step.
    g_frameDelta = 0.11f; // a little over one frame per update at 10 fps
    struct Case {
        const char* what;
        bool loop, pingPong, forward;
        std::vector<int> shown;
        bool stillPlaying;
    };
    // The first step shows the start frame, not the one after it. The one-shot ping-pong shows
    // four frames out and three back, seven in all, and then stops before the ten updates are used
    // up.
    const Case cases[] = {
        {"loop", true, false, true, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, true},
        {"ping-pong loop", true, true, true, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, true},
        {"one-shot", false, false, true, {0, 1, 2, 3}, false},
        {"one-shot ping-pong", false, true, true, {0, 1, 2, 3, 2, 1, 0}, false},
        {"reverse loop", true, false, false, {3, 2, 1, 0, 3, 2, 1, 0, 3, 2}, true},
        {"reverse one-shot", false, false, false, {3, 2, 1, 0}, false},
    };
    for (const Case& c : cases) {
        G_ANIMATION a;
        sheet(a, 4);
        a.loop = c.loop;
        a.pingPong = c.pingPong;
        a.forward = c.forward;
        a.play();
        EXPECT_EQ(run(a, 10), c.shown) << c.what;
        EXPECT_EQ(a.playing, c.stillPlaying) << c.what;
    }
}

TEST_F(AnimationTest, ADelayHoldsTheStart) {
    G_ANIMATION a;
    sheet(a, 4);
    g_frameDelta = 0.11f;
    a.play(0.3f);
    EXPECT_FALSE(a.update());
    EXPECT_FALSE(a.update());
    // The waiting time reaches 0.33 here and passes 0.3, but this update only ends the delay; the
    // next one shows a frame.
    EXPECT_FALSE(a.update());
    EXPECT_TRUE(a.update());
}

TEST_F(AnimationTest, GridFromXmlSizesTheSpriteToOneCell) {
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string("<S><FILE>sheet.png</FILE>"
                              "<ANIMATION grid='4 2' frames='8' fps='12' loop='0' ping_pong='yes'"
                              " reverese='1' flip='0'/></S>"));
    G_ANIMATION a(d.first_child());
    EXPECT_EQ(a.columns, 4);
    EXPECT_EQ(a.rows, 2);
    EXPECT_EQ(a.frameCount, 8);
    EXPECT_FLOAT_EQ(a.fps, 12.0f);
    EXPECT_FALSE(a.loop);
    EXPECT_TRUE(a.pingPong);
    EXPECT_TRUE(a.forward);
    EXPECT_FLOAT_EQ(a.cellWidth, 0.25f);
    a.setTexture(render->createTexture(256, 128));
    a.load(); // the texture is already there; the cells are fitted to it
    EXPECT_FLOAT_EQ(a.width(), 64.0f);
    EXPECT_FLOAT_EQ(a.height(), 64.0f);
    // Frame 5 in four columns is column 1 of row 1, so u runs from 0.25 to 0.5 and v from 0.5 to
    // 1.
    a.showFrame(5);
    EXPECT_FLOAT_EQ(a.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(a.vertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(a.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(a.vertices[2].v, 1.0f);
    a.showFrame(13);
    EXPECT_FLOAT_EQ(a.vertices[0].u, 0.25f) << "frames are taken modulo the count";
}

TEST_F(AnimationTest, FlipMirrorsTheCell) {
    G_ANIMATION a;
    sheet(a, 4);
    a.flip = true;
    a.showFrame(0);
    EXPECT_FLOAT_EQ(a.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(a.vertices[1].u, 0.0f);
}

} // namespace
