/*
 * Checks what the renderer hands to a recording device: how draws are merged into batches, which
 * state changes are sent, how vertices are moved, and what frames, resets and textures answer. A
 * draw joins the open batch unless it needs different device state or the batch is full; flushed()
 * sends what is left and returns the device's list. That list and the call counts grow until
 * device->forget(), so a test that flushes twice sees the earlier draws too. The fixture forgets
 * what init() sent, so counts start at zero in each test while the device state from init() stays
 * in effect.
 */
#include "engine/graphics/mesh.h"
#include "engine/platform/png_image.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace TAM;
using platform::RecordingDevice;
using Call = RecordingDevice::Call;

namespace {

// Adds the helpers several tests share: one follows a point through the renderer's matrices, the
// other makes vertices from a bare position.
class RenderTest : public graphics_test::GraphicsTest {
protected:
    // Points at (x, y) in picture pixels, as the camera, the view and the projection put them.
    TS_VECTOR2 onPicture(float x, float y) {
        // Points are row vectors, multiplied from the left, so the matrix applied first stands
        // first: camera, then view, then projection. Swapping the order would give another
        // transform.
        TS_MATRIX all =
            matrixMultiply(matrixMultiply(render->camera(0), render->view()), render->projection());
        float clip[4];
        // z is 0 because pictures are laid out on that plane, and w is 1 so that the translation
        // row of the matrix counts.
        const float p[4] = {x, y, 0.0f, 1.0f};
        for (int c = 0; c < 4; ++c) {
            clip[c] = 0.0f;
            for (int r = 0; r < 4; ++r) {
                clip[c] += p[r] * all.m[r * 4 + c];
            }
        }
        // After the division by w, x and y run from -1 to 1. x is shifted and scaled to the width,
        // so 0 on a width of 1024 gives 512; y is flipped, because clip space points up and
        // picture rows count down.
        float w = static_cast<float>(render->backBufferWidth);
        float h = static_cast<float>(render->backBufferHeight);
        return {(clip[0] / clip[3] + 1.0f) / 2.0f * w, (1.0f - clip[1] / clip[3]) / 2.0f * h};
    }

    // Sets the position only. Tests that depend on normals, colours or texture coordinates fill
    // them in afterwards.
    TS_VERTEX point(float x, float y) {
        TS_VERTEX v;
        v.x = x;
        v.y = y;
        return v;
    }
};

// The two quads differ in position alone, which is carried by the vertices and not by device
// state, so nothing forces a second batch.
TEST_F(RenderTest, TwoQuadsOfOneTextureAndStateAreOneDraw) {
    TS_TEXTURE* texture = render->createTexture(8, 8);
    TC_QUAD a(texture);
    TC_QUAD b(texture);
    b.setPosition(50, 0);
    EXPECT_EQ(a.draw(), 1);
    EXPECT_EQ(b.draw(), 1);
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 8);
    // An assertion and not an expectation, since the lines below read up to index 11 and would run
    // past a shorter list.
    ASSERT_EQ(draws[0].indexCount, 12);
    // The second quad's indices follow its own vertices.
    EXPECT_EQ(draws[0].indices[6], 4);
    // The last index of a quad is 3, and the second quad starts at vertex 4, so 4 + 3 = 7.
    EXPECT_EQ(draws[0].indices[11], 7);
    EXPECT_FLOAT_EQ(draws[0].vertices[4].x, 50.0f);
    EXPECT_EQ(draws[0].state.texture, texture->platformTexture);
    EXPECT_EQ(draws[0].primitive, platform::Primitive::Triangles);
}

// Each row draws two quads and states how many device draws must come out: 1 where the difference
// in state word or texture cannot be seen, 2 where it can.
TEST_F(RenderTest, OnlyADifferenceThatChangesDrawingStartsANewBatch) {
    TS_TEXTURE* first = render->createTexture(8, 8);
    TS_TEXTURE* second = render->createTexture(8, 8);
    // No filter bits are set, which selects the nearest filter. It reads a single texel, so
    // coordinates up to the border need no neighbour from across the edge.
    const uint32_t nearest = RS_BLEND | RS_TEXTURED | RS_TRIANGLES; // filter value 0
    const uint32_t repeat = RS_DEFAULT_QUAD | RS_WRAP_REPEAT;
    // Texture coordinates: inside the texels' centres, to the border, past it.
    const float inside[2] = {0.25f, 0.75f};
    // On an 8 texel texture the outer centres lie at 0.0625 and 0.9375. From 0 to 1 a blending
    // filter goes beyond them and mixes in what the wrap mode supplies, while 0.25 to 0.75 stays
    // clear of it.
    const float border[2] = {0.0f, 1.0f};
    const float past[2] = {0.0f, 2.0f};
    struct Case {
        const char* what;
        uint32_t firstState;
        uint32_t state;
        TS_TEXTURE* texture;
        const float* span; // both quads' texture coordinates
        size_t draws;
    };
    // The first quad always uses the texture "first" with firstState; the texture and state
    // columns belong to the second quad. The untextured row passes "second" on purpose, to show
    // that an unused texture does not split the batch.
    const Case cases[] = {
        {"same state and texture", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD, first, inside, 1},
        {"bit 3 alone", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | RS_MARK3, first, inside, 1},
        {"bit 8 alone", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | RS_MARK8, first, inside, 1},
        {"the second camera, which sees the same", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | RS_CAMERA,
         first, inside, 1},
        {"bits above 18", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | (1u << 20), first, inside, 1},
        {"filter 1 is filter 0", nearest, nearest | (1u << 4), first, inside, 1},
        {"wrap, inside the texels' centres", RS_DEFAULT_QUAD, repeat, first, inside, 1},
        {"wrap, to the border with the nearest filter", nearest, nearest | RS_WRAP_REPEAT, first,
         border, 1},
        {"untextured: the texture and filter do not count", RS_BLEND | RS_TRIANGLES,
         RS_BLEND | RS_FILTER_NEAREST | RS_TRIANGLES, second, inside, 1},
        {"opaque hides the blend bits", RS_OPAQUE | RS_DEFAULT_QUAD,
         RS_OPAQUE | RS_ADDITIVE | RS_DEFAULT_QUAD, first, inside, 1},
        {"another texture", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD, second, inside, 2},
        {"wrap, past the border", RS_DEFAULT_QUAD, repeat, first, past, 2},
        {"wrap, to the border with a blending filter", RS_DEFAULT_QUAD, repeat, first, border, 2},
        {"linear against anisotropic", RS_DEFAULT_QUAD,
         (RS_DEFAULT_QUAD & ~RS_FILTER_MASK) | RS_FILTER_LINEAR, first, inside, 2},
        {"additive blending", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | RS_ADDITIVE, first, inside, 2},
        {"opaque", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | RS_OPAQUE, first, inside, 2},
        {"depth test", RS_DEFAULT_QUAD, RS_DEFAULT_QUAD | RS_DEPTH, first, inside, 2},
        {"lines", RS_DEFAULT_QUAD, (RS_DEFAULT_QUAD & ~RS_PRIMITIVE_MASK) | RS_LINES, first, inside,
         2},
    };
    for (const Case& c : cases) {
        TS_VERTEX quad[4] = {point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
        // Corners 1 and 2 take the far u, corners 2 and 3 the far v. With the span 0 to 2 the
        // corners get (0, 0), (2, 0), (2, 2) and (0, 2).
        for (int i = 0; i < 4; ++i) {
            quad[i].u = c.span[i == 1 || i == 2 ? 1 : 0];
            quad[i].v = c.span[i >= 2 ? 1 : 0];
        }
        // Without this the draws of earlier rows would still be in the list and be counted again.
        device->forget();
        render->draw(quad, first, c.firstState, 4, kQuadIndices, 6);
        render->draw(quad, c.texture, c.state, 4, kQuadIndices, 6);
        EXPECT_EQ(flushed().size(), c.draws) << c.what;
    }
}

// Cards dealt from one sheet: each its own colour and wrap mode, its picture inside the sheet
// (the sheet keeps a margin round its cells, as baked sheets do).
TEST_F(RenderTest, AHundredCardsOfOneSheetAreOneDraw) {
    // The size is 13 columns of 80 and 4 rows of 257 with a margin of 2 on each side: 2 + 1040 + 2
    // = 1044 and 2 + 1028 + 2 = 1032.
    TS_TEXTURE* sheet = render->createTexture(1044, 1032);
    ASSERT_EQ(render->beginFrame(), 1);
    for (int i = 0; i < 100; ++i) {
        TC_QUAD card(sheet);
        card.setSize(70, 96);
        // The last column ends at (2 + 12 * 80 + 80) / 1044 = 1042 / 1044, still inside the last
        // texel centre at 1043.5 / 1044. That is why the differing wrap modes below need no batch
        // of their own.
        float u = (2.0f + static_cast<float>(i % 13) * 80.0f) / 1044.0f;
        float v = (2.0f + static_cast<float>(i % 4) * 257.0f) / 1032.0f;
        card.setSubRegion(u, v, u + 80.0f / 1044.0f, v + 257.0f / 1032.0f);
        card.setPosition(static_cast<float>(i % 10) * 80.0f, static_cast<float>(i / 10) * 70.0f);
        // Cycles the wrap field through 0 to 3, so neighbouring cards carry different state words
        // although they draw alike.
        card.state = RS_DEFAULT_QUAD | (static_cast<uint32_t>(i % 4) << RS_WRAP_SHIFT);
        // The largest product, 99 * 0x020301 = 0xC72963, does not reach the top byte, so each card
        // keeps full alpha and has its own colour.
        card.setColor(TS_COLOR(0xFF000000u | static_cast<uint32_t>(i) * 0x020301u));
        ASSERT_EQ(card.draw(), 1);
    }
    // Ending the frame flushes the batch, so the device's list is read directly below, without
    // flushed().
    ASSERT_EQ(render->endFrame(), 1);
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].vertexCount, 400);
    EXPECT_EQ(device->draws[0].indexCount, 600);
    // draws counts what callers asked for and drawCalls what the device received, so 100 against 1
    // is the gain from batching.
    const TS_RENDER_STATS& stats = render->lastFrameStats();
    EXPECT_EQ(stats.draws, 100);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.vertices, 400);
    EXPECT_EQ(stats.textureBinds, 1);
    EXPECT_EQ(device->count(Call::Transform), 0u) << "the camera was set once, at the reset";
    EXPECT_EQ(device->count(Call::Wrap), 0u) << "no card reaches past its sheet";
}

// A batch takes the wrap mode of the draws that need one; the others follow it.
TEST_F(RenderTest, TheWrapModeGoesWithTheBatchThatNeedsIt) {
    TS_TEXTURE* texture = render->createTexture(8, 8);
    TS_VERTEX inside[4] = {point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
    TS_VERTEX tiled[4] = {point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
    // With all corners at 0.5 no wrap mode can show. Only the corner changed below makes the
    // second set need one.
    for (int i = 0; i < 4; ++i) {
        inside[i].u = inside[i].v = 0.5f;
        tiled[i].u = tiled[i].v = 0.5f;
    }
    // One corner outside 0 to 1 is enough. It leaves the range upwards on u and downwards on v, so
    // both axes need their mode.
    tiled[2].u = 3.0f;
    tiled[2].v = -1.0f;
    // The first draw opens the batch without needing a wrap mode, the second fixes it to repeat on
    // both axes, and the third asks for repeat on v alone but stays inside, so it can join.
    render->draw(inside, texture, RS_DEFAULT_QUAD, 4, kQuadIndices, 6);
    render->draw(tiled, texture, RS_DEFAULT_QUAD | RS_WRAP_REPEAT, 4, kQuadIndices, 6);
    render->draw(inside, texture, RS_DEFAULT_QUAD | RS_WRAP_REPEAT_V, 4, kQuadIndices, 6);
    ASSERT_EQ(flushed().size(), 1u);
    EXPECT_TRUE(device->draws[0].state.repeatU);
    EXPECT_TRUE(device->draws[0].state.repeatV);
    // Now clamped on u where a draw needs it: a new batch with its own mode.
    render->draw(tiled, texture, RS_DEFAULT_QUAD | RS_WRAP_REPEAT_V, 4, kQuadIndices, 6);
    // Two, because the list still holds the batch flushed above; the new one is at index 1.
    ASSERT_EQ(flushed().size(), 2u);
    EXPECT_FALSE(device->draws[1].state.repeatU);
    EXPECT_TRUE(device->draws[1].state.repeatV);
    // One call for each batch: repeat on both axes for the first, then u back to clamping for the
    // second.
    EXPECT_EQ(device->count(Call::Wrap), 2u);
}

// A batch holds at most 8192 vertices. Many small draws that exceed it are split between batches,
// unlike a single draw that is too large, which is refused.
TEST_F(RenderTest, A8193rdVertexOfOneTextureStartsASecondBatch) {
    TS_TEXTURE* texture = render->createTexture(8, 8);
    TS_VERTEX v = point(1, 1);
    // One vertex per draw puts the boundary exactly between two draws: the first 8192 fill a batch
    // and the last one is left alone in the next.
    for (int i = 0; i < 8193; ++i) {
        ASSERT_EQ(render->draw(&v, texture, RS_TEXTURED | RS_POINTS, 1), 1);
    }
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertexCount, 8192);
    EXPECT_EQ(draws[1].vertexCount, 1);
    EXPECT_EQ(draws[0].primitive, platform::Primitive::Points);
}

// The three draws end up in separate batches through the explicit flush and the blend bit, yet
// none of them sends a matrix; the one from init() stays in effect.
TEST_F(RenderTest, TheCameraIsSentOnlyAtAReset) {
    TS_VERTEX v[3] = {point(0, 0), point(1, 0), point(1, 1)};
    render->draw(v, nullptr, RS_TRIANGLES, 3);
    render->flush();
    render->draw(v, nullptr, RS_TRIANGLES | RS_BLEND, 3);
    render->draw(v, nullptr, RS_TRIANGLES | RS_CAMERA, 3);
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(device->count(Call::Transform), 0u);
    for (const auto& draw : draws) {
        // Compares the matrix bit by bit. The draw with RS_CAMERA must show the same one, as the
        // second camera sees the same.
        EXPECT_EQ(std::memcmp(draw.state.world.m, render->camera(0).m, sizeof(TS_MATRIX)), 0);
    }
}

// State is divided into groups such as blend and filter, and a group is sent only if its value
// differs from what the device already has.
TEST_F(RenderTest, OnlyTheGroupsThatChangedReachTheDevice) {
    TS_TEXTURE* t = render->createTexture(8, 8);
    TS_VERTEX v[3] = {point(0, 0), point(1, 0), point(1, 1)};
    render->draw(v, t, RS_BASE | RS_TEXTURED, 3);
    // There is no flush before the counts are read: the state of a draw that opens a batch must
    // have reached the device when draw() returns. Zero calls means the base state was already
    // set.
    EXPECT_EQ(device->count(Call::Blend) + device->count(Call::Filter), 0u);
    render->draw(v, t, RS_BASE | RS_TEXTURED | RS_FILTER_ANISOTROPIC, 3);
    EXPECT_EQ(device->count(Call::Filter), 1u);
    EXPECT_EQ(device->count(Call::Blend), 0u);
    EXPECT_EQ(device->state.filter, platform::Filter::Anisotropic);
    render->draw(v, t, RS_OPAQUE | RS_TEXTURED | RS_FILTER_ANISOTROPIC | RS_TRIANGLES, 3);
    EXPECT_EQ(device->count(Call::Blend), 1u);
    EXPECT_FALSE(device->state.blend);
    // The filter bits are left out here, so the filter has to fall back from anisotropic to
    // nearest along with the blend and depth changes.
    render->draw(v, t, RS_BLEND | RS_TEXTURED | RS_ADDITIVE | RS_DEPTH | RS_TRIANGLES, 3);
    EXPECT_TRUE(device->state.blend);
    EXPECT_TRUE(device->state.additive);
    EXPECT_TRUE(device->state.depthTest);
    EXPECT_EQ(device->state.filter, platform::Filter::Nearest);
}

TEST_F(RenderTest, TheTextureIsBoundOnlyWithTheTexturedBit) {
    TS_TEXTURE* texture = render->createTexture(8, 8);
    TS_VERTEX v[3] = {point(0, 0), point(1, 0), point(1, 1)};
    // A texture is passed but the bit is missing, so the device must see texture 0. The next draw
    // differs in that bit alone and therefore opens a second batch.
    render->draw(v, texture, RS_TRIANGLES, 3);
    render->draw(v, texture, RS_TRIANGLES | RS_TEXTURED, 3);
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].state.texture, 0u);
    EXPECT_EQ(draws[1].state.texture, texture->platformTexture);
}

// The object matrix is applied to the positions when they are batched and not sent to the device;
// the remaining vertex fields go through as they are.
TEST_F(RenderTest, VerticesAreMovedByTheObjectMatrix) {
    TS_TRANSFORM3 t;
    t.position = {10, 20, 0};
    t.scale = {2, 3, 1};
    render->setObjectTransform(t);
    TS_VERTEX v[3] = {point(1, 2), point(0, 0), point(1, 1)};
    v[0].nx = 0.5f;
    v[0].color = 0x80FF0000u;
    v[0].u = 0.25f;
    render->draw(v, nullptr, RS_TRIANGLES, 3);
    const auto& d = flushed().at(0);
    // Scale first, then move: 1 * 2 + 10 = 12 for x and 2 * 3 + 20 = 26 for y.
    EXPECT_FLOAT_EQ(d.vertices[0].x, 12.0f);
    EXPECT_FLOAT_EQ(d.vertices[0].y, 26.0f);
    EXPECT_FLOAT_EQ(d.vertices[0].nx, 0.5f) << "normals are copied unchanged";
    EXPECT_EQ(d.vertices[0].color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(d.vertices[0].u, 0.25f);
}

TEST_F(RenderTest, IndexedAndPlainDrawsShareABatch) {
    TS_VERTEX v[4] = {point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
    render->draw(v, nullptr, RS_TRIANGLES, 3);
    render->draw(v, nullptr, RS_TRIANGLES, 4, kQuadIndices, 6);
    render->draw(v, nullptr, RS_TRIANGLES, 3);
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 10);
    // Draws without indices get consecutive ones. The quad starts at vertex 3, so its 0, 1, 2, 0,
    // 2, 3 becomes 3, 4, 5, 3, 5, 6, and the last triangle goes on at 7.
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 4, 5, 3, 5, 6, 7, 8, 9};
    EXPECT_EQ(draws[0].indices, expected);
}

// A refused draw answers -1 and leaves nothing behind in the batch, which the empty list at the
// end proves for all five calls.
TEST_F(RenderTest, DrawsThatCannotBeBatchedAreRefused) {
    std::vector<TS_VERTEX> many(8193);
    // Four vertices allow the indices 0 to 3, so 4 is the first one out of range. Accepted, it
    // would point at a vertex of whichever draw came next in the batch.
    const uint16_t pastTheEnd[3] = {0, 1, 4};
    TS_VERTEX v[4] = {point(0, 0), point(1, 0), point(1, 1), point(0, 1)};
    EXPECT_EQ(render->draw(many.data(), nullptr, RS_POINTS, 8193), -1);
    EXPECT_EQ(render->draw(v, nullptr, RS_TRIANGLES, 4, pastTheEnd, 3), -1);
    EXPECT_EQ(render->draw(nullptr, nullptr, RS_TRIANGLES, 3), -1);
    EXPECT_EQ(render->draw(v, nullptr, RS_TRIANGLES, 0), -1);
    EXPECT_EQ(render->draw(v, nullptr, RS_TRIANGLES, 4, nullptr, 6), -1);
    EXPECT_TRUE(flushed().empty());
}

TEST_F(RenderTest, FrameResults) {
    EXPECT_EQ(render->endFrame(), -1) << "no frame open";
    EXPECT_EQ(device->presents, 0);
    EXPECT_EQ(render->beginFrame(), 1);
    EXPECT_EQ(render->beginFrame(), 1) << "an open frame stays open";
    // Two calls to beginFrame() but a single clear: the second call must not wipe what was already
    // drawn in the open frame.
    ASSERT_EQ(device->clears.size(), 1u);
    EXPECT_EQ(device->clears[0], 0xFF444444u);
    TS_VERTEX v[3] = {point(0, 0), point(1, 0), point(1, 1)};
    render->draw(v, nullptr, RS_TRIANGLES, 3);
    EXPECT_EQ(render->endFrame(), 1);
    EXPECT_EQ(device->draws.size(), 1u) << "endFrame flushes";
    EXPECT_EQ(device->presents, 1);
    EXPECT_EQ(render->endFrame(), -1);
    EXPECT_EQ(device->presents, 1);
}

// beginFrame() tells its failures apart: -1 for a lost device, -110 for a frame spent on the
// reset, 0 when the device refuses to begin the scene.
TEST_F(RenderTest, LostResetAndRefusedDevices) {
    device->reportedStatus = platform::DeviceStatus::Lost;
    EXPECT_EQ(render->beginFrame(), -1);
    EXPECT_TRUE(device->clears.empty());
    // The count is taken before the reset so that the test does not depend on how many resets
    // init() made.
    int resets = device->resets;
    device->reportedStatus = platform::DeviceStatus::NeedsReset;
    EXPECT_EQ(render->beginFrame(), -110);
    EXPECT_EQ(device->resets, resets + 1);
    EXPECT_TRUE(device->clears.empty()) << "nothing is drawn in the reset frame";
    // A reset loses the device state, so the base state has to be set again before anything is
    // drawn.
    EXPECT_EQ(device->count(Call::BaseState), 1u);
    // The reported status is not put back by hand; reaching this refusal relies on the reset
    // having made the device ready.
    device->beginSceneResult = 0;
    EXPECT_EQ(render->beginFrame(), 0);
    device->beginSceneResult = 1;
    EXPECT_EQ(render->beginFrame(), 1);
}

TEST_F(RenderTest, TheDefaultTextureIsNeverReleased) {
    TS_TEXTURE* fallback = render->defaultTexture();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->width, 16);
    EXPECT_EQ(fallback->height, 16);
    EXPECT_EQ(render->releaseTexture(fallback), -1);
    EXPECT_EQ(render->releaseTexture(nullptr), -1);
    TS_TEXTURE* texture = render->createTexture(4, 4);
    // The id is copied first because the texture must not be read any more once it is released.
    platform::TextureId id = texture->platformTexture;
    EXPECT_EQ(render->releaseTexture(texture), 1);
    EXPECT_TRUE(device->textures.at(id).released);
    EXPECT_EQ(render->releaseTexture(texture), -1) << "a handle is released once";
    EXPECT_TRUE(render->ownsTexture(fallback));
}

TEST_F(RenderTest, ImagesDecodeOrFallBackToTheDefaultTexture) {
    platform::Image image;
    image.width = 3;
    image.height = 2;
    // Six different pixels with varied alpha make swapped channels, flipped rows or altered
    // translucent colours show up in the exact comparison below.
    image.pixels = {0xFF0000FFu, 0x80FF0000u, 0x00000000u, 0xFF00FF00u, 0x12345678u, 0xFFFFFFFFu};
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(image, png));
    TS_TEXTURE* texture = render->loadTextureFromMemory(png.data(), png.size(), "picture");
    ASSERT_NE(texture, render->defaultTexture());
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(device->textures.at(texture->platformTexture).pixels, image.pixels);

    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(render->loadTextureFromMemory(garbage, sizeof garbage, "x"),
              render->defaultTexture());
    // createTexture() reports undecodable data as null, while loadTextureFromMemory() replaces it
    // with the default texture.
    EXPECT_EQ(render->createTexture(garbage, sizeof garbage, "x"), nullptr)
        << "the repository is told that nothing could be made";
    // Half a file still begins like a valid PNG, so the decoder has to notice the missing end and
    // not just a bad start.
    png.resize(png.size() / 2);
    EXPECT_EQ(render->loadTextureFromMemory(png.data(), png.size(), "cut"),
              render->defaultTexture());
    EXPECT_EQ(render->loadTexture("/nonexistent/picture.png"), render->defaultTexture());
}

TEST_F(RenderTest, WithoutADefaultTextureAFailedLoadIsAnnounced) {
    // init() is not called on this renderer, so it has no default texture to fall back to; the
    // load answers null and reports it in a message box.
    TC_RENDER bare;
    const uint8_t garbage[] = {1, 2, 3};
    EXPECT_EQ(bare.loadTextureFromMemory(garbage, sizeof garbage, "x"), nullptr);
    ASSERT_EQ(platform().boxes.size(), 1u);
    EXPECT_EQ(platform().boxes[0].caption, "error");
    EXPECT_EQ(platform().boxes[0].text, "defaultTexture not exist!!!");
}

TEST_F(RenderTest, ThePlaneZeroMapsOntoPicturePixels) {
    // The corners, the centre and points between them. (512, 384) must come out at the middle of
    // clip space, which a wrong offset would miss even if the scale were right.
    const TS_VECTOR2 points[] = {{0, 0}, {100, 200}, {110, 210}, {512, 384}, {1024, 768}};
    for (const TS_VECTOR2& p : points) {
        TS_VECTOR2 seen = onPicture(p.x, p.y);
        EXPECT_NEAR(seen.x, p.x, 0.2f) << p.x << "," << p.y;
        EXPECT_NEAR(seen.y, p.y, 0.01f) << p.x << "," << p.y;
    }
    EXPECT_EQ(device->state.scissor.width, 0) << "no letterbox in a window";
}

TEST_F(RenderTest, TheBackBufferIsThePictureInEveryMode) {
    // The device fits the picture into the window it really has, full screen or not; the
    // camera never squeezes it for a desktop the window may not have become.
    float windowedX = render->projection().m[0];
    // Taken before the switch: changing the mode resets the device once, and repeating the same
    // values must not add another reset.
    int resets = device->resets;
    render->setMode(1024, 768, true, true);
    EXPECT_EQ(device->resets, resets + 1);
    EXPECT_EQ(render->backBufferWidth, 1024);
    EXPECT_EQ(render->backBufferHeight, 768);
    EXPECT_EQ(device->settings.backBufferWidth, 1024);
    EXPECT_TRUE(device->settings.fullScreen);
    EXPECT_FLOAT_EQ(render->projection().m[0], windowedX);
    EXPECT_EQ(device->state.scissor.width, 0);
    TS_VECTOR2 right = onPicture(1024, 768);
    EXPECT_NEAR(right.x, 1024.0f, 0.5f);
    EXPECT_NEAR(right.y, 768.0f, 0.01f);

    render->setMode(1024, 768, true, true);
    EXPECT_EQ(device->resets, resets + 1) << "unchanged values do nothing";
}

} // namespace
