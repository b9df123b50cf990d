// Small textures on shared atlas pages: draws of different textures merge, every vertex still
// samples its own texture, repetition still repeats, and a freed place is never overwritten
// while a draw that uses it is pending.
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture_atlas.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace TAM;
using platform::RecordedTexture;
using platform::RecordingDevice;

namespace {

// Remembers, for every quad of every draw, the page texel under the quad's centre as it is at
// the moment of the draw (a later upload must not change what an earlier draw showed).
class SamplingDevice : public RecordingDevice {
public:
    // Takes four consecutive vertices as one quad and ignores the indices, so the colours in seen
    // mean something only for draws made of quads.
    void draw(platform::Primitive primitive, const platform::Vertex* vertices, int vertexCount,
              const uint16_t* indices, int indexCount) override {
        RecordingDevice::draw(primitive, vertices, vertexCount, indices, indexCount);
        // When the bound texture is unknown or has no pixels, the quad is still recorded, with
        // texel 0, so that seen keeps one entry per quad.
        auto it = textures.find(state.texture);
        for (int q = 0; q + 3 < vertexCount; q += 4) {
            float u = 0.0f;
            float v = 0.0f;
            for (int i = 0; i < 4; ++i) {
                // The mean of the four corners is the centre of the quad, well away from the edges
                // where rounding could pick a neighbouring texel.
                u += vertices[q + i].u / 4.0f;
                v += vertices[q + i].v / 4.0f;
            }
            uint32_t texel = 0;
            if (it != textures.end() && !it->second.pixels.empty()) {
                const RecordedTexture& t = it->second;
                // A coordinate of exactly 1 would give x = width, one past the last column; the
                // clamp keeps the index within the row.
                int x =
                    std::clamp(static_cast<int>(u * static_cast<float>(t.width)), 0, t.width - 1);
                int y =
                    std::clamp(static_cast<int>(v * static_cast<float>(t.height)), 0, t.height - 1);
                texel = t.pixels[static_cast<size_t>(y) * t.width + x];
            }
            seen.push_back(texel);
        }
    }
    // One colour per quad, in the order the device received them. It grows over the whole test and
    // is emptied only in SetUp.
    std::vector<uint32_t> seen;
};

// Builds its own renderer instead of using the shared graphics fixture, because the sampling
// device has to be handed over in init.
class AtlasTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        render = std::make_unique<TC_RENDER>();
        auto sampling = std::make_unique<SamplingDevice>();
        // The renderer takes ownership two lines below; this plain pointer is kept for the checks
        // and is valid only as long as the renderer lives.
        device = sampling.get();
        ASSERT_EQ(render->init(std::move(sampling), 0.1f, 0.0f), 1);
        ASSERT_TRUE(render->atlas()) << "on unless switched off";
        g_render = render.get();
        // Drops what init itself sent to the device, so that a test finds its own first draw at
        // index 0.
        device->forget();
        device->seen.clear();
    }
    void TearDown() override {
        // The global is cleared before the renderer is destroyed, so it never points at a dead
        // object.
        g_render = nullptr;
        render.reset();
        HeadlessTest::TearDown();
    }

    // Makes a texture of one colour, so a single texel is enough to tell which texture a quad
    // showed. The pixel buffer is gone after the return, so fillTexture has to be finished with it
    // by then.
    TS_TEXTURE* filled(int w, int h, uint32_t argb) {
        TS_TEXTURE* t = render->createTexture(w, h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
        EXPECT_EQ(render->fillTexture(t, pixels.data()), 1);
        return t;
    }

    // A w x h quad at (x, y) with the given texture coordinates at its corners.
    static std::array<TS_VERTEX, 4> quadAt(float x, float y, float w, float h, float u1 = 1.0f,
                                           float v1 = 1.0f) {
        std::array<TS_VERTEX, 4> q{};
        const float xs[4] = {x, x + w, x + w, x};
        const float ys[4] = {y, y, y + h, y + h};
        // Corners run top left, top right, bottom right, bottom left. A u1 of 2.5 means two and a
        // half repeats across the width; v1 does the same for the height.
        const float us[4] = {0, u1, u1, 0};
        const float vs[4] = {0, 0, v1, v1};
        for (int i = 0; i < 4; ++i) {
            q[i].x = xs[i];
            q[i].y = ys[i];
            q[i].u = us[i];
            q[i].v = vs[i];
        }
        return q;
    }

    std::unique_ptr<TC_RENDER> render;
    SamplingDevice* device = nullptr;
};

constexpr uint32_t kQuadState = RS_DEFAULT_QUAD;

TEST_F(AtlasTest, TwoSmallTexturesDrawnAlternatelyAreOneDrawCall) {
    TS_TEXTURE* red = filled(8, 8, 0xFFFF0000u);
    TS_TEXTURE* blue = filled(40, 12, 0xFF0000FFu);
    EXPECT_EQ(blue->width, 40) << "sizes stay the textures' own";
    EXPECT_EQ(blue->height, 12);
    ASSERT_EQ(render->beginFrame(), 1);
    for (int i = 0; i < 6; ++i) {
        // The quad object dies at the end of each pass while its draw goes out later, so the batch
        // has to hold its own copy of the vertices.
        TC_QUAD quad(i % 2 == 0 ? red : blue);
        quad.setPosition(static_cast<float>(i * 50), 0.0f);
        ASSERT_EQ(quad.draw(), 1);
    }
    render->endFrame();
    EXPECT_EQ(render->lastFrameStats().drawCalls, 1);
    // draws counts the requests made to the renderer, drawCalls what reached the device: six
    // requests went out as one call.
    EXPECT_EQ(render->lastFrameStats().draws, 6);
    EXPECT_EQ(render->lastFrameStats().textureBinds, 1);
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].state.texture, render->atlasPage(0));
    const std::vector<uint32_t> expected = {0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u,
                                            0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu};
    EXPECT_EQ(device->seen, expected) << "each quad samples its own texture on the page";
}

TEST_F(AtlasTest, EdgesAreExtendedIntoTheBorderAndCoordinatesStayInside) {
    // Left column red, the rest green: the border left of the place repeats red, right green.
    TS_TEXTURE* t = render->createTexture(4, 4);
    std::vector<uint32_t> pixels(16, 0xFF00FF00u);
    for (int y = 0; y < 4; ++y) {
        // Index y * 4 is the first pixel of row y, so only column 0 turns red.
        pixels[static_cast<size_t>(y) * 4] = 0xFFFF0000u;
    }
    render->fillTexture(t, pixels.data());
    ASSERT_TRUE(t->onPage());
    const RecordedTexture& page = device->textures.at(t->platformTexture);
    // Coordinates count from the outer corner of the place, border included: the texture's own
    // pixel (0, 0) is at (b, b), and its last column is b + 3.
    auto at = [&](int x, int y) {
        return page.pixels[static_cast<size_t>(t->region.y + y) * page.width + t->region.x + x];
    };
    const int b = TC_RENDER::kAtlasBorder;
    EXPECT_EQ(at(0, 0), 0xFFFF0000u) << "corner of the border";
    // The last border column, beside row 2 of the texture: it must repeat the red pixel to its
    // right.
    EXPECT_EQ(at(b - 1, b + 2), 0xFFFF0000u);
    EXPECT_EQ(at(b + 4, b + 3), 0xFF00FF00u) << "right border";
    // Two pixels past the texture's last pixel both ways, so this also needs a border at least two
    // wide.
    EXPECT_EQ(at(b + 5, b + 5), 0xFF00FF00u);
    ASSERT_EQ(render->beginFrame(), 1);
    auto q = quadAt(0, 0, 4, 4);
    render->draw(q.data(), t, kQuadState, 4, kQuadIndices, 6);
    render->endFrame();
    ASSERT_EQ(device->draws.size(), 1u);
    const auto& v = device->draws[0].vertices;
    const float size = static_cast<float>(TC_RENDER::kAtlasPageSize);
    // Times the page size, a coordinate becomes a page pixel. u = 0 lands just inside the border
    // and u = 1 exactly four pixels further, so the border itself is never part of the quad.
    EXPECT_FLOAT_EQ(v[0].u * size, static_cast<float>(t->region.x + b));
    EXPECT_FLOAT_EQ(v[2].u * size, static_cast<float>(t->region.x + b + 4));
    EXPECT_FLOAT_EQ(v[2].v * size, static_cast<float>(t->region.y + b + 4));
}

TEST_F(AtlasTest, ARepeatedQuadIsCutIntoTilesAndStillMergesWithOtherTextures) {
    TS_TEXTURE* edge = filled(40, 40, 0xFF806040u);
    TS_TEXTURE* corner = filled(40, 40, 0xFF204080u);
    ASSERT_EQ(render->beginFrame(), 1);
    // This quad fills the first four vertices of the merged call, which is why the tiles below
    // start at vertex 4.
    TC_QUAD left(corner);
    left.draw();
    // 2.5 repeats across, once down: three tiles, the last half wide.
    auto q = quadAt(40, 0, 100, 40, 2.5f, 1.0f);
    // Only the u direction repeats; v stays within 0 to 1, so the quad is cut into columns and not
    // into rows.
    ASSERT_EQ(render->draw(q.data(), edge, kQuadState | RS_WRAP_REPEAT_U, 4, kQuadIndices, 6), 1);
    render->endFrame();
    ASSERT_EQ(device->draws.size(), 1u) << "the corner and the tiled edge in one call";
    EXPECT_EQ(render->lastFrameStats().draws, 2);
    const auto& v = device->draws[0].vertices;
    ASSERT_EQ(v.size(), 4u + 3u * 4u);
    // The tiles meet where the repeats meet: 40 pixels apart, the last one 20 wide.
    EXPECT_FLOAT_EQ(v[4].x, 40.0f);
    // 100 pixels hold 2.5 repeats, so one repeat is 100 / 2.5 = 40 wide: the tiles start at 40, 80
    // and 120, and the last ends at 140.
    EXPECT_FLOAT_EQ(v[8].x, 80.0f);
    EXPECT_FLOAT_EQ(v[12].x, 120.0f);
    EXPECT_FLOAT_EQ(v[13].x, 140.0f);
    const float size = static_cast<float>(TC_RENDER::kAtlasPageSize);
    const float left0 = static_cast<float>(edge->region.x + TC_RENDER::kAtlasBorder);
    for (int tile = 0; tile < 3; ++tile) {
        const auto* t = &v[4 + tile * 4];
        EXPECT_FLOAT_EQ(t[0].u * size, left0) << "every tile starts at the texture's left";
        // The small allowance covers the rounding from scaling to page coordinates and back.
        EXPECT_LE(t[1].u * size, left0 + 40.0f + 1e-3f) << "and stays within it";
    }
    // The last tile covers half a repeat, so its right edge stops 0.5 * 40 = 20 pixels into the
    // texture.
    EXPECT_FLOAT_EQ(v[13].u * size, left0 + 20.0f);
}

TEST_F(AtlasTest, ShapesThePageCannotServeMoveToATextureOfTheirOwn) {
    TS_TEXTURE* t = filled(8, 8, 0xFF112233u);
    ASSERT_TRUE(t->onPage());
    ASSERT_EQ(render->beginFrame(), 1);
    // Two triangles that are no quad, repeated four times: only a repeating sampler does that.
    TS_VERTEX tri[6];
    const float xs[6] = {0, 64, 0, 100, 164, 100};
    const float ys[6] = {0, 0, 64, 0, 0, 64};
    for (int i = 0; i < 6; ++i) {
        tri[i].x = xs[i];
        tri[i].y = ys[i];
        // The second triangle starts at x = 100; fmod makes its u start at 0 again, so x = 164
        // gives 64 / 16 = 4 just like x = 64 in the first.
        tri[i].u = std::fmod(xs[i], 100.0f) / 16.0f;
        tri[i].v = ys[i] / 16.0f;
    }
    // Without indices the six vertices are two separate triangles, which leaves the renderer no
    // four-corner shape to cut into tiles.
    ASSERT_EQ(render->draw(tri, t, kQuadState | RS_WRAP_REPEAT, 6), 1);
    render->endFrame();
    EXPECT_FALSE(t->onPage());
    EXPECT_EQ(t->width, 8);
    ASSERT_EQ(device->draws.size(), 1u);
    // The move changes platformTexture inside the same TS_TEXTURE, so pointers held by callers
    // stay good. A copy of the old handle would still name the page.
    EXPECT_EQ(device->draws[0].state.texture, t->platformTexture);
    EXPECT_NE(t->platformTexture, render->atlasPage(0));
    EXPECT_TRUE(device->draws[0].state.repeatU && device->draws[0].state.repeatV);
    EXPECT_FLOAT_EQ(device->draws[0].vertices[1].u, 4.0f) << "coordinates as given";
    // Index 63 is the last pixel of the 8 x 8 texture: the content has moved along with it.
    EXPECT_EQ(device->textures.at(t->platformTexture).pixels.at(63), 0xFF112233u);
}

TEST_F(AtlasTest, AQuadRepeatedBeyondAnyTilingMovesOffThePageInsteadOfHanging) {
    // The first value would ask for a thousand million tiles, and the second has no tile count at
    // all, so the limit has to be tested before any count is turned into an integer or looped
    // over.
    const float repeats[] = {1e9f, std::numeric_limits<float>::infinity()};
    for (float r : repeats) {
        // Each pass needs a new texture, since the one before has left the page for good as far as
        // this test goes.
        TS_TEXTURE* t = filled(8, 8, 0xFF445566u);
        ASSERT_TRUE(t->onPage());
        ASSERT_EQ(render->beginFrame(), 1);
        auto q = quadAt(0, 0, 64, 64, r, 1.0f);
        EXPECT_EQ(render->draw(q.data(), t, kQuadState | RS_WRAP_REPEAT, 4, kQuadIndices, 6), 1);
        render->endFrame();
        EXPECT_FALSE(t->onPage()) << r;
    }
}

TEST_F(AtlasTest, AReleasedTexturesPlaceIsNotOverwrittenWhileADrawStillUsesIt) {
    TS_TEXTURE* keep = filled(16, 16, 0xFF0000FFu);
    TS_TEXTURE* old = filled(16, 16, 0xFFFF0000u);
    ASSERT_EQ(render->beginFrame(), 1);
    TC_QUAD first(keep);
    first.draw();
    TC_QUAD second(old);
    second.setPosition(20, 0);
    second.draw();
    // A copy, because old must not be read any more once it has been released.
    const TS_ATLAS_REGION was = old->region;
    // The red quad is still waiting in the batch at this point; nothing has reached the device yet
    // for it.
    ASSERT_EQ(render->releaseTexture(old), 1);
    // The same size as the released texture, so it fits the freed place, and filling it writes
    // green over the red pixels. The waiting draws have to be sent before that write.
    TS_TEXTURE* fresh = filled(16, 16, 0xFF00FF00u);
    EXPECT_EQ(fresh->region.x, was.x) << "the freed place is taken again";
    EXPECT_EQ(fresh->region.y, was.y);
    TC_QUAD third(fresh);
    third.setPosition(40, 0);
    third.draw();
    render->endFrame();
    // If the upload came first, the second entry would read green instead of red.
    const std::vector<uint32_t> expected = {0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u};
    EXPECT_EQ(device->seen, expected) << "the released texture was drawn before its place went";
}

TEST_F(AtlasTest, LargeTexturesAndTexturesMadeWithTheAtlasOffKeepTheirOwn) {
    TS_TEXTURE* large = render->createTexture(1024, 512);
    EXPECT_FALSE(large->onPage());
    EXPECT_EQ(device->textures.at(large->platformTexture).width, 1024);
    // The switch is tested on a texture created after it; an 8 x 8 one would otherwise go onto a
    // page, as the tests above show.
    render->setAtlas(false);
    TS_TEXTURE* small = render->createTexture(8, 8);
    EXPECT_FALSE(small->onPage());
}

// -- the packing ------------------------------------------------------------------------------

bool overlap(const TS_ATLAS_REGION& a, const TS_ATLAS_REGION& b) {
    // Right and bottom edges are not part of a place, so neighbours may touch: one that ends at x
    // = 10 and one that starts at x = 10 do not overlap. Places on different pages never do.
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(TextureAtlas, PlacesNeverOverlapAndFreedPlacesAreTakenAgain) {
    TC_TEXTURE_ATLAS atlas(256);
    // A fixed seed gives the same sequence in every run, so a failure reported with its round
    // number can be repeated.
    std::mt19937 random(7);
    std::vector<TS_ATLAS_REGION> live;
    for (int round = 0; round < 400; ++round) {
        // About one round in three frees a random place, so later places have to fit into gaps of
        // mixed sizes and not just onto fresh space.
        if (!live.empty() && random() % 3 == 0) {
            size_t i = random() % live.size();
            atlas.free(live[i]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Sizes run from 4 to 63, far below the page edge of 256, so a refusal is never right
        // here: a full page has to lead to a new one.
        int w = 4 + static_cast<int>(random() % 60);
        int h = 4 + static_cast<int>(random() % 60);
        TS_ATLAS_REGION r = atlas.allocate(w, h);
        ASSERT_TRUE(r.valid());
        ASSERT_LE(r.x + r.width, 256);
        ASSERT_LE(r.y + r.height, 256);
        // The new place is compared before it joins the list, since it would overlap itself.
        for (const TS_ATLAS_REGION& other : live) {
            ASSERT_FALSE(overlap(r, other)) << "round " << round;
        }
        live.push_back(r);
    }
    // Emptied and filled again with the same sizes, the pages do not grow.
    const int32_t pages = atlas.pageCount();
    std::vector<std::pair<int, int>> sizes;
    for (const TS_ATLAS_REGION& r : live) {
        // The size is noted while the place is still held, and used after every page has been
        // emptied.
        sizes.emplace_back(r.width, r.height);
        atlas.free(r);
    }
    for (int32_t p = 0; p < pages; ++p) {
        EXPECT_EQ(atlas.regionsOn(p), 0);
    }
    // The places are asked for in the order they survived, not the order in which they were first
    // packed, so the pages must be reusable as a whole and not only gap by gap.
    for (const auto& [w, h] : sizes) {
        ASSERT_TRUE(atlas.allocate(w, h).valid());
    }
    EXPECT_EQ(atlas.pageCount(), pages);
}

TEST(TextureAtlas, RefusesWhatNoPageHolds) {
    TC_TEXTURE_ATLAS atlas(64);
    EXPECT_FALSE(atlas.allocate(65, 8).valid());
    EXPECT_FALSE(atlas.allocate(0, 8).valid());
    // The limit is inclusive: a place as large as the page fits, and it leaves no room, so the
    // next request must go elsewhere.
    EXPECT_TRUE(atlas.allocate(64, 64).valid());
    TS_ATLAS_REGION next = atlas.allocate(64, 64);
    // Pages are numbered from 0, so this is the second one.
    EXPECT_EQ(next.page, 1) << "a full page makes room on a new one";
}

} // namespace
