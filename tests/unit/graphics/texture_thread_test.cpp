/*
 * Checks that a worker can create, fill and release textures while the device is used by the main
 * thread alone. A texture made by a worker has its size at once but a platformTexture of 0 until
 * the main thread begins a frame or draws with it; a release waits for the main thread in the same
 * way. The tests share plain variables with the worker, so they read them only after join(), then
 * compare what the device holds.
 */
#include "engine/graphics/mesh.h"
#include "engine/platform/png_image.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <gtest/gtest.h>
#include <thread>

using namespace TAM;

namespace {

// Textures made and released by a worker while the main thread draws (the loading screen).
class TextureThreadTest : public graphics_test::GraphicsTest {};

TEST_F(TextureThreadTest, TexturesMadeOffTheMainThreadAreUploadedAtTheNextFrame) {
    // PNG loses nothing, so the pixels the device ends up with can be compared with these exactly.
    platform::Image image;
    image.width = 2;
    image.height = 2;
    image.pixels = {1u, 2u, 3u, 4u};
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(image, png));
    // Counted before the worker starts, so that an equal count after join() shows it created
    // nothing on the device.
    size_t before = device->textures.size();
    TS_TEXTURE* texture = nullptr;
    TS_TEXTURE* empty = nullptr;
    std::thread worker([&] {
        texture = render->createTexture(png.data(), png.size(), "worker");
        empty = render->createTexture(5, 7);
    });
    worker.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2) << "the size is known at once";
    EXPECT_EQ(empty->height, 7);
    EXPECT_EQ(texture->platformTexture, 0u);
    EXPECT_EQ(device->textures.size(), before) << "no device call off the main thread";
    ASSERT_EQ(render->beginFrame(), 1);
    ASSERT_NE(texture->platformTexture, 0u);
    EXPECT_EQ(device->textures.at(texture->platformTexture).pixels, image.pixels);
    EXPECT_NE(empty->platformTexture, 0u);

    // The id is taken before the release, because the later checks need the key into
    // device->textures without going through the released texture.
    platform::TextureId id = texture->platformTexture;
    // The release reports success at once, though the device texture lives on until the main
    // thread's next frame.
    std::thread releaser([&] { EXPECT_EQ(render->releaseTexture(texture), 1); });
    releaser.join();
    EXPECT_FALSE(device->textures.at(id).released) << "released by the main thread";
    render->endFrame();
    render->beginFrame();
    EXPECT_TRUE(device->textures.at(id).released);
}

TEST_F(TextureThreadTest, ATextureMadeOffThreadIsUploadedWhenDrawnBeforeTheNextFrame) {
    TS_TEXTURE* texture = nullptr;
    std::thread worker([&] { texture = render->createTexture(4, 4); });
    worker.join();
    // No frame begins between the creation and this draw, so the draw itself has to bring about
    // the upload; otherwise the batch would carry texture 0.
    TC_QUAD quad(texture);
    quad.draw();
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].state.texture, 0u);
    EXPECT_EQ(draws[0].state.texture, texture->platformTexture);
}

TEST_F(TextureThreadTest, AWorkerFillsAndReleasesWhileTheMainThreadDraws) {
    std::vector<TS_TEXTURE*> made(50, nullptr);
    std::thread worker([&] {
        // Sixteen pixels fill one 4 by 4 texture. Depending on timing, a fill comes before or
        // after the main thread's upload, and both orders must end with these pixels on the
        // device.
        std::vector<uint32_t> pixels(16, 0xFF00FF00u);
        for (TS_TEXTURE*& t : made) {
            t = render->createTexture(4, 4);
            render->fillTexture(t, pixels.data());
        }
        // Every second texture goes, from index 0, which leaves the 25 with odd indices for the
        // checks below.
        for (size_t i = 0; i < made.size(); i += 2) {
            render->releaseTexture(made[i]);
        }
    });
    TC_QUAD quad(render->createTexture(2, 2));
    for (int frame = 0; frame < 50; ++frame) {
        render->beginFrame();
        quad.draw();
        render->endFrame();
    }
    worker.join();
    // The worker may finish after the last frame of the loop, so one more frame is needed to carry
    // out what is still waiting.
    render->beginFrame();
    render->endFrame();
    size_t kept = 0;
    for (size_t i = 1; i < made.size(); i += 2) {
        ASSERT_NE(made[i]->platformTexture, 0u);
        EXPECT_EQ(device->textures.at(made[i]->platformTexture).pixels.at(5), 0xFF00FF00u);
        ++kept;
    }
    EXPECT_EQ(kept, 25u);
    EXPECT_EQ(render->textureCount(), 1u + 1u + 25u) << "default, the quad's and the kept ones";
}

// The same on the shared pages: the worker's textures are placed at the main thread's next
// frame, each in a place of its own, and draws of them merge.
TEST_F(TextureThreadTest, AWorkersTexturesGoOntoAtlasPagesAtTheNextFrame) {
    render->setAtlas(true);
    std::vector<TS_TEXTURE*> made(40, nullptr);
    std::thread worker([&] {
        for (size_t i = 0; i < made.size(); ++i) {
            made[i] = render->createTexture(8, 4);
            // Each texture is filled with its own index, so one placed over another, or filled
            // from another's pixels, shows the wrong number.
            std::vector<uint32_t> pixels(32, 0xFF000000u | static_cast<uint32_t>(i));
            render->fillTexture(made[i], pixels.data());
        }
        for (size_t i = 0; i < made.size(); i += 2) {
            render->releaseTexture(made[i]);
        }
    });
    TC_QUAD quad(render->createTexture(2, 2));
    for (int frame = 0; frame < 40; ++frame) {
        render->beginFrame();
        quad.draw();
        render->endFrame();
    }
    worker.join();
    render->beginFrame();
    for (size_t i = 1; i < made.size(); i += 2) {
        TS_TEXTURE* t = made[i];
        ASSERT_TRUE(t->onPage());
        const auto& page = device->textures.at(t->platformTexture);
        const int b = TC_RENDER::kAtlasBorder;
        // The region's corner lies outside the border, so the border is added to reach the image.
        // This picks its last pixel, column 7 of row 3, which would be wrong if the place were too
        // small or shifted.
        size_t at = static_cast<size_t>(t->region.y + b + 3) * page.width + t->region.x + b + 7;
        EXPECT_EQ(page.pixels.at(at), 0xFF000000u | static_cast<uint32_t>(i)) << "texture " << i;
        // q is gone before the frame ends, so the draw has to keep a copy of the vertices for the
        // merged batch.
        TC_QUAD q(t);
        q.draw();
    }
    device->forget();
    render->endFrame();
    // Twenty quads in one call are possible only if their textures lie on the same page.
    EXPECT_EQ(render->lastFrameStats().drawCalls, 1);
}

} // namespace
