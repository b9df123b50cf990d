// Frames that change nothing are neither drawn nor presented, and a frame that changes a part
// of the picture draws that part again: the old and new bounds of the draws that differ.
#include "engine/graphics/mesh.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace TAM;

namespace {

// Bounds as the damage counts them: two pixels of margin around (the edges' filtering).
TS_DAMAGE around(int x0, int y0, int x1, int y1) {
    return {x0 - 2, y0 - 2, x1 + 2, y1 + 2};
}

// The projection puts picture pixels on back-buffer pixels to a fraction of a pixel: the damage
// holds the expected bounds and reaches at most one pixel past them.
::testing::AssertionResult holds(const TS_DAMAGE& actual, const TS_DAMAGE& expected) {
    if (actual.x0 <= expected.x0 && actual.x0 >= expected.x0 - 1 && actual.y0 <= expected.y0 &&
        actual.y0 >= expected.y0 - 1 && actual.x1 >= expected.x1 && actual.x1 <= expected.x1 + 1 &&
        actual.y1 >= expected.y1 && actual.y1 <= expected.y1 + 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "damage " << actual.x0 << "," << actual.y0 << " .. " << actual.x1 << "," << actual.y1
           << " for bounds " << expected.x0 << "," << expected.y0 << " .. " << expected.x1 << ","
           << expected.y1;
}

// What a frame holds: a background, two quads of one texture, one of another, and a text-like
// strip whose glyph count can change. Each case changes one thing in the second frame.
struct Scene {
    TS_TEXTURE* sheet = nullptr;
    TS_TEXTURE* other = nullptr;
    float ax = 100, ay = 100;
    uint32_t aColor = 0xFFFFFFFFu;
    TS_TEXTURE* bTexture = nullptr; // a texture of its own: a draw of its own
    TS_TEXTURE* bOther = nullptr;
    int glyphs = 3;
    bool extraQuad = false;
};

void drawQuad(TS_TEXTURE* texture, float x, float y, uint32_t color) {
    TC_QUAD quad(texture);
    quad.setSize(50, 50);
    quad.setPosition(x, y);
    quad.setColor(TS_COLOR(color));
    quad.draw();
}

void drawScene(const Scene& s) {
    drawQuad(s.other, 0, 0, 0xFF202020u); // far from every change
    drawQuad(s.sheet, s.ax, s.ay, s.aColor);
    drawQuad(s.sheet, 600, 400, 0xFFFFFFFFu);
    if (s.extraQuad) {
        drawQuad(s.sheet, 700, 500, 0xFFFFFFFFu);
    }
    drawQuad(s.bTexture, 400, 100, 0xFFFFFFFFu);
    for (int i = 0; i < s.glyphs; ++i) {
        drawQuad(s.other, 200 + 10.0f * i, 600, 0xFF000000u);
    }
}

class DamageTest : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        device->keepPicture = true;
        render->setPresentChangesOnly(true);
        scene.sheet = render->createTexture(64, 64);
        scene.other = render->createTexture(32, 32);
        scene.bTexture = render->createTexture(16, 16);
        scene.bOther = render->createTexture(16, 16);
    }
    void frame(const Scene& s) {
        ASSERT_EQ(render->beginFrame(), 1);
        drawScene(s);
        ASSERT_EQ(render->endFrame(), 1);
    }
    Scene scene;
};

TEST_F(DamageTest, EachChangeDamagesWhatItTouches) {
    const TS_DAMAGE whole{0, 0, 1024, 768};
    struct Case {
        std::string what;
        std::function<void(Scene&)> change;
        TS_DAMAGE damage; // the union
        size_t rects = 1; // drawn again as so many rectangles
    };
    const std::vector<Case> cases = {
        {"a moved quad: its old and new bounds (two rectangles)",
         [](Scene& s) {
             s.ax = 300;
             s.ay = 200;
         },
         around(100, 100, 350, 250), 2},
        {"a changed colour: its bounds", [](Scene& s) { s.aColor = 0xFFFF0000u; },
         around(100, 100, 150, 150)},
        {"a changed texture: its bounds", [](Scene& s) { s.bTexture = s.bOther; },
         around(400, 100, 450, 150)},
        {"a longer text: the old and new bounds of its draw", [](Scene& s) { s.glyphs = 4; },
         around(200, 600, 280, 650)},
        {"a quad more in a batch: the batch's bounds, old and new",
         [](Scene& s) { s.extraQuad = true; }, around(100, 100, 750, 550)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render->forceFullFrame();
        frame(scene);
        ASSERT_EQ(render->lastDamage(), whole) << "a forced frame damages all";
        // The first change after a frame drawn whole is drawn whole into the kept picture
        // (the whole frame went straight to the window); the change back is drawn in part.
        Scene changed = scene;
        c.change(changed);
        frame(changed);
        ASSERT_EQ(render->lastDamage(), whole);
        device->forget();
        frame(scene);
        EXPECT_EQ(device->presents, 1) << "a frame that changed is presented in that frame";
        EXPECT_TRUE(holds(render->lastDamage(), c.damage));
        // Only the damage is cleared, as a few rectangles whose union it is, and every draw is
        // sent again within one of them.
        ASSERT_FALSE(device->partialClears.empty());
        EXPECT_EQ(device->partialClears.size(), c.rects);
        TS_DAMAGE cleared;
        for (const platform::PixelRect& r : device->partialClears) {
            cleared.add({r.x, r.y, r.x + r.width, r.y + r.height});
        }
        EXPECT_EQ(cleared, render->lastDamage());
        ASSERT_FALSE(device->draws.empty());
        for (const platform::RecordedDraw& draw : device->draws) {
            const platform::PixelRect& s = draw.state.scissor;
            EXPECT_TRUE(s.x >= cleared.x0 && s.y >= cleared.y0 && s.x + s.width <= cleared.x1 &&
                        s.y + s.height <= cleared.y1 && s.width > 0 && s.height > 0);
        }
    }
}

TEST_F(DamageTest, AnUnchangedFrameIsNeitherDrawnNorPresented) {
    frame(scene);
    device->forget();
    const int64_t skipped = render->framesSkipped();
    frame(scene);
    frame(scene);
    EXPECT_EQ(device->presents, 0);
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(render->framesSkipped(), skipped + 2);
    EXPECT_EQ(render->unchangedFrames(), 2);
    EXPECT_TRUE(render->lastDamage().empty());
}

TEST_F(DamageTest, ForcedAndTextureWorkDrawTheFrameWhole) {
    const TS_DAMAGE whole{0, 0, 1024, 768};
    struct Case {
        std::string what;
        std::function<void()> before;
    };
    const std::vector<Case> cases = {
        {"a forced frame (exposure, focus, mode)", [this] { render->forceFullFrame(); }},
        {"a texture filled anew",
         [this] {
             std::vector<uint32_t> red(64 * 64, 0xFFFF0000u);
             render->fillTexture(scene.sheet, red.data());
         }},
        {"a texture made", [this] { render->createTexture(8, 8); }},
        {"a device reset", [this] { render->setMode(1024, 768, true, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(scene);
        frame(scene);
        device->forget();
        c.before();
        frame(scene);
        EXPECT_EQ(device->presents, 1);
        EXPECT_EQ(render->lastDamage(), whole);
        EXPECT_TRUE(device->partialClears.empty());
        EXPECT_EQ(device->clears.size(), 1u);
        render->setMode(1024, 768, false, false);
    }
}

TEST_F(DamageTest, TextureWorkInAFrameDrawsWhatCameBeforeWithTheOldPixels) {
    frame(scene);
    device->forget();
    ASSERT_EQ(render->beginFrame(), 1);
    drawQuad(scene.sheet, 10, 10, 0xFFFFFFFFu);
    render->flush();
    std::vector<uint32_t> red(64 * 64, 0xFFFF0000u);
    // The quad above reaches the device before the new pixels do.
    const size_t drawsBefore = device->draws.size();
    render->fillTexture(scene.sheet, red.data());
    EXPECT_EQ(device->draws.size(), drawsBefore + 1);
    drawQuad(scene.sheet, 80, 10, 0xFFFFFFFFu);
    ASSERT_EQ(render->endFrame(), 1);
    EXPECT_EQ(device->presents, 1);
    EXPECT_EQ(device->draws.size(), drawsBefore + 2);
}

} // namespace
