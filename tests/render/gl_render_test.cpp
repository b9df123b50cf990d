// The OpenGL device in a real window: what lands in the back buffer, read back pixel by pixel.
#include "engine/graphics/mesh.h"
#include "engine/graphics/render.h"
#include "engine/platform/gl/gl_device.h"
#include "engine/platform/png_image.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "tests/render/gl_window_test.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace TAM;
using render_test::near;

namespace {

constexpr uint32_t kClear = 0xFF444444u;

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", v & 0xFFFFFF);
    return text;
}

class GlRenderTest : public render_test::GlWindowTest {
protected:
    void SetUp() override { openWindow(1920, 1080, "pinfall render test"); }
    void TearDown() override { closeWindow(); }

    // An axis-aligned quad in picture pixels.
    void quad(float x, float y, float w, float h, uint32_t color, uint32_t state,
              TS_TEXTURE* texture = nullptr) {
        TS_VERTEX v[4];
        const float xs[4] = {x, x + w, x + w, x};
        const float ys[4] = {y, y, y + h, y + h};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].color = color;
            v[i].u = us[i];
            v[i].v = vs[i];
        }
        ASSERT_EQ(render->draw(v, texture, state, 4, kQuadIndices, 6), 1);
    }
    uint32_t pixel(int x, int y) {
        render->flush();
        return gl->readPixels(x, y, 1, 1).at(0);
    }
};

constexpr uint32_t kOpaque = RS_OPAQUE | RS_TRIANGLES;
constexpr uint32_t kBlend = RS_BLEND | RS_TRIANGLES;

TEST_F(GlRenderTest, ATenByTenQuadCoversExactlyItsPixels) {
    ASSERT_EQ(render->beginFrame(), 1);
    quad(100, 200, 10, 10, 0xFFFF0000u, kOpaque);
    render->flush();
    std::vector<uint32_t> area = gl->readPixels(90, 190, 30, 30);
    int wrong = 0;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 30; ++column) {
            int x = 90 + column;
            int y = 190 + row;
            bool inside = x >= 100 && x < 110 && y >= 200 && y < 210;
            uint32_t want = inside ? 0xFFFF0000u : kClear;
            uint32_t got = area[static_cast<size_t>(row) * 30 + column];
            if ((got & 0xFFFFFF) != (want & 0xFFFFFF)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(got);
                if (++wrong > 5) {
                    return;
                }
            }
        }
    }
    EXPECT_EQ(render->endFrame(), 1);
}

TEST_F(GlRenderTest, BlendingAndTheAdditiveBit) {
    ASSERT_EQ(render->beginFrame(), 1);
    quad(0, 0, 200, 100, 0xFF0000FFu, kOpaque);
    quad(0, 0, 100, 100, 0x80FF0000u, kBlend);
    quad(100, 0, 100, 100, 0x80FF0000u, RS_OPAQUE | RS_TRIANGLES | RS_MARK3);
    quad(200, 0, 100, 100, 0x80FF0000u, kBlend | RS_ADDITIVE);
    // Half red over blue; the opaque bit ignores the alpha; additive adds half red to the grey.
    struct Case {
        int x;
        uint32_t expected;
        const char* what;
    };
    const Case cases[] = {{50, 0x80007F, "alpha blending"},
                          {150, 0xFF0000, "opaque"},
                          {250, 0xC44444, "additive"},
                          {350, kClear, "untouched"}};
    for (const Case& c : cases) {
        uint32_t got = pixel(c.x, 50);
        EXPECT_TRUE(near(got, c.expected, 2)) << c.what << ": " << hex(got);
    }
    render->endFrame();
}

TEST_F(GlRenderTest, APngsTexelsArriveUnchanged) {
    platform::Image image;
    image.width = 8;
    image.height = 4;
    for (int i = 0; i < 32; ++i) {
        // Every texel different; some translucent, whose colour must not be premultiplied.
        uint32_t alpha = i % 3 == 0 ? 0x40u : 0xFFu;
        image.pixels.push_back(alpha << 24 | static_cast<uint32_t>(i * 8) << 16 |
                               static_cast<uint32_t>(255 - i * 5) << 8 |
                               static_cast<uint32_t>((i * 37) & 0xFF));
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(image, png));
    TS_TEXTURE* texture = render->loadTextureFromMemory(png.data(), png.size(), "texels");
    ASSERT_NE(texture, render->defaultTexture());
    ASSERT_EQ(render->beginFrame(), 1);
    quad(300, 300, 8, 4, 0xFFFFFFFFu, RS_OPAQUE | RS_TEXTURED | RS_FILTER_NEAREST | RS_TRIANGLES,
         texture);
    render->flush();
    std::vector<uint32_t> seen = gl->readPixels(300, 300, 8, 4);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(seen[i] & 0xFFFFFF, image.pixels[i] & 0xFFFFFF)
            << "texel " << i << ": " << hex(seen[i]) << " for " << hex(image.pixels[i]);
    }
    render->endFrame();
}

// A clamped picture drawn to the border of its texture, after a batch that repeated: the
// linear filter must not blend in the far edge's texels.
TEST_F(GlRenderTest, AClampedPictureKeepsItsEdgesAfterARepeatedOne) {
    platform::Image image;
    image.width = 4;
    image.height = 4;
    for (int i = 0; i < 16; ++i) {
        image.pixels.push_back(i % 4 < 2 ? 0xFFFF0000u : 0xFF0000FFu); // red left, blue right
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(image, png));
    TS_TEXTURE* texture = render->loadTextureFromMemory(png.data(), png.size(), "edges");
    ASSERT_NE(texture, render->defaultTexture());
    const uint32_t linear = RS_OPAQUE | RS_TEXTURED | RS_FILTER_LINEAR | RS_TRIANGLES;
    ASSERT_EQ(render->beginFrame(), 1);
    TS_VERTEX v[4];
    const float xs[4] = {0, 64, 64, 0};
    const float ys[4] = {0, 0, 64, 64};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = xs[i] / 16.0f; // four repeats
        v[i].v = ys[i] / 16.0f;
    }
    ASSERT_EQ(render->draw(v, texture, linear | RS_WRAP_REPEAT, 4, kQuadIndices, 6), 1);
    quad(200, 200, 64, 64, 0xFFFFFFFFu, linear, texture);
    uint32_t left = pixel(200, 232);
    uint32_t right = pixel(263, 232);
    EXPECT_EQ(left & 0xFFFFFF, 0xFF0000u) << hex(left);
    EXPECT_EQ(right & 0xFFFFFF, 0x0000FFu) << hex(right);
    render->endFrame();
}

// Small textures share atlas pages, yet a repeated one still repeats: as a quad (cut into tiles
// on the page, one draw call with another small texture) and as a shape that is no quad.
TEST_F(GlRenderTest, SmallTexturesOnAPageStillRepeat) {
    ASSERT_TRUE(render->atlas());
    platform::Image image;
    image.width = 4;
    image.height = 4;
    for (int i = 0; i < 16; ++i) {
        image.pixels.push_back(i % 4 < 2 ? 0xFFFF0000u : 0xFF0000FFu); // red left, blue right
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(image, png));
    TS_TEXTURE* stripes = render->loadTextureFromMemory(png.data(), png.size(), "stripes");
    TS_TEXTURE* green = render->createTexture(2, 2);
    const std::vector<uint32_t> greens(4, 0xFF00FF00u);
    render->fillTexture(green, greens.data());
    ASSERT_TRUE(stripes->onPage() && green->onPage());
    const uint32_t nearest = RS_OPAQUE | RS_TEXTURED | RS_FILTER_NEAREST | RS_TRIANGLES;
    ASSERT_EQ(render->beginFrame(), 1);
    quad(500, 100, 16, 16, 0xFFFFFFFFu, nearest, green);
    TS_VERTEX v[4];
    const float xs[4] = {100, 164, 164, 100};
    const float ys[4] = {100, 100, 116, 116};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = (xs[i] - 100) / 16.0f; // four repeats across
        v[i].v = (ys[i] - 100) / 16.0f;
    }
    ASSERT_EQ(render->draw(v, stripes, nearest | RS_WRAP_REPEAT_U, 4, kQuadIndices, 6), 1);
    render->flush();
    EXPECT_EQ(render->frameStats().drawCalls, 1) << "the tiles and the other texture together";
    // The same repeats from two loose triangles (no quad): drawn below.
    TS_VERTEX tri[6];
    const float tx[6] = {100, 164, 100, 164, 164, 100};
    const float ty[6] = {200, 200, 216, 200, 216, 216};
    for (int i = 0; i < 6; ++i) {
        tri[i].x = tx[i];
        tri[i].y = ty[i];
        tri[i].u = (tx[i] - 100) / 16.0f;
        tri[i].v = (ty[i] - 200) / 16.0f;
    }
    ASSERT_EQ(render->draw(tri, stripes, nearest | RS_WRAP_REPEAT, 6), 1);
    render->flush();
    std::vector<uint32_t> tiled = gl->readPixels(100, 108, 64, 1);
    std::vector<uint32_t> loose = gl->readPixels(100, 208, 64, 1);
    for (int x = 0; x < 64; ++x) {
        uint32_t expected = (x % 16) < 8 ? 0xFF0000u : 0x0000FFu;
        EXPECT_EQ(tiled[x] & 0xFFFFFF, expected) << "tiled, x " << x << ": " << hex(tiled[x]);
        EXPECT_EQ(loose[x] & 0xFFFFFF, expected) << "loose, x " << x << ": " << hex(loose[x]);
    }
    EXPECT_EQ(pixel(508, 108) & 0xFFFFFF, 0x00FF00u);
    render->endFrame();
}

// Frames clear only the colour; the depth buffer is cleared by the first draw that tests depth,
// so a frame never sees the depth of the one before.
TEST_F(GlRenderTest, DepthIsFreshInEveryFrameThatTestsIt) {
    auto depthQuad = [&](float z, uint32_t color) {
        TS_VERTEX v[4];
        const float xs[4] = {400, 440, 440, 400};
        const float ys[4] = {400, 400, 440, 440};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].z = z;
            v[i].color = color;
        }
        ASSERT_EQ(render->draw(v, nullptr, kOpaque | RS_DEPTH, 4, kQuadIndices, 6), 1);
    };
    ASSERT_EQ(render->beginFrame(), 1);
    depthQuad(0.0f, 0xFF00FF00u);
    ASSERT_EQ(render->endFrame(), 1);
    ASSERT_EQ(render->beginFrame(), 1);
    quad(0, 0, 50, 50, 0xFF0000FFu, kOpaque); // a draw without depth comes first
    depthQuad(-50.0f, 0xFFFF0000u);           // behind where last frame's quad stood
    EXPECT_EQ(pixel(420, 420) & 0xFFFFFF, 0xFF0000u);
    depthQuad(-100.0f, 0xFFFFFF00u); // behind this frame's: hidden
    EXPECT_EQ(pixel(420, 420) & 0xFFFFFF, 0xFF0000u);
    render->endFrame();
}

// More batches in a frame than the stream buffer holds: it is orphaned and filled again
// without disturbing what was drawn before.
TEST_F(GlRenderTest, AFrameLargerThanTheStreamBufferDrawsWhole) {
    ASSERT_EQ(render->beginFrame(), 1);
    quad(10, 10, 20, 20, 0xFFFF0000u, kOpaque);
    // 24 full batches of 8192 vertices, about 8 MB, off the picture.
    for (int i = 0; i < 24 * 2048; ++i) {
        quad(-100, -100, 10, 10, 0xFF00FF00u, kOpaque);
    }
    quad(40, 10, 20, 20, 0xFF0000FFu, kOpaque);
    EXPECT_EQ(pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(50, 20) & 0xFFFFFF, 0x0000FFu);
    render->endFrame();
    EXPECT_GE(render->lastFrameStats().drawCalls, 25);
}

TEST_F(GlRenderTest, ThePictureIsScaledIntoTheWindowBetweenBars) {
    platform::Size desktop = platform::current().desktopSize();
    if (desktop.width < 1920 || desktop.height < 1080) {
        GTEST_SKIP() << "needs a 1920 x 1080 screen";
    }
    struct Case {
        bool fullScreen;
        platform::Size window;
        int pictureLeft, pictureRight; // the picture's first column and the one after it
    };
    // Without a window manager the X server does not make a window full screen; a window that
    // covers the whole screen stands in for it. The device fits the picture either way.
    for (const Case& c : {Case{true, {1920, 1080}, 240, 1680}, Case{false, {1600, 1000}, 133, 1466},
                          Case{false, {1024, 768}, 0, 1024}}) {
        window->placeWindowed(0, 0, c.window.width, c.window.height);
        platform::WindowEvent event;
        for (int i = 0; i < 300 && !(window->drawableSize() == c.window); ++i) {
            while (window->pollEvent(event)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(window->drawableSize() == c.window) << c.window.width;
        render->setMode(1024, 768, c.fullScreen, true);
        // The driver's buffers follow a new window size from the next present on.
        ASSERT_EQ(render->beginFrame(), 1);
        ASSERT_EQ(render->endFrame(), 1);
        ASSERT_EQ(render->beginFrame(), 1);
        quad(0, 0, 1024, 768, 0xFFFFFFFFu, kOpaque);
        // Something drawn outside the picture must not show in the bars.
        quad(-200, 300, 100, 100, 0xFFFF0000u, kOpaque);
        quad(1100, 300, 100, 100, 0xFFFF0000u, kOpaque);
        render->flush();
        int w = c.window.width;
        std::vector<uint32_t> row = gl->readPixels(0, c.window.height / 2, w, 1);
        std::vector<uint32_t> top = gl->readPixels(0, 0, w, 1);
        std::vector<uint32_t> bottom = gl->readPixels(0, c.window.height - 1, w, 1);
        for (int x : {0, c.pictureLeft - 1, c.pictureRight, w - 1}) {
            if (x < 0 || x >= w || (x >= c.pictureLeft && x < c.pictureRight)) {
                continue;
            }
            EXPECT_EQ(row[x] & 0xFFFFFF, kClear & 0xFFFFFF) << w << ": bar at x " << x;
            EXPECT_EQ(top[x] & 0xFFFFFF, kClear & 0xFFFFFF) << w << ": bar at x " << x;
        }
        for (int x : {c.pictureLeft, (c.pictureLeft + c.pictureRight) / 2, c.pictureRight - 1}) {
            EXPECT_EQ(row[x] & 0xFFFFFF, 0xFFFFFFu) << w << ": picture at x " << x;
            EXPECT_EQ(top[x] & 0xFFFFFF, 0xFFFFFFu) << w << ": picture at x " << x;
            EXPECT_EQ(bottom[x] & 0xFFFFFF, 0xFFFFFFu) << w << ": picture at x " << x;
        }
        render->endFrame();
    }
}

} // namespace
