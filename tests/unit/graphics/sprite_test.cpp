/*
 * Checks the shape, texture coordinates and drawing of TC_QUAD and G_SPRITE. Most tests give a
 * quad or sprite a texture, change its region, frame, size or hot spot, and read the vertices back
 * at once; the tests that compare drawn positions read the batch returned by flushed(). Sprites
 * can also be filled from short XML texts held by the fixture's document, and get their texture
 * afterwards. Vertex 0 is the upper left corner and vertex 2 the opposite one, so these two fix an
 * unrotated rectangle.
 */
#include "engine/graphics/sprite.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace TAM;

namespace {

class SpriteTest : public graphics_test::GraphicsTest {
protected:
    // The node is a handle into document, and loading a text clears the one before, so a node from
    // an earlier call must not be used after the next call. A text that does not parse fails the
    // test but does not stop it.
    pugi::xml_node parse(const char* text) {
        EXPECT_TRUE(document.load_string(text));
        return document.first_child();
    }
    pugi::xml_document document;
};

// The third argument is the expected v coordinate; it is called w because v is the vertex.
void expectUv(const TS_VERTEX& v, float u, float w, const char* what) {
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, w) << what;
}

TEST_F(SpriteTest, QuadsFollowTheirRegion) {
    TS_TEXTURE* texture = render->createTexture(64, 32);
    TS_IMAGE_REGION region(texture);
    // The size is given apart from the coordinates and does not follow from them: half of a 64
    // pixel texture would be 32 wide, while 20.7 is cut to 20.
    region.width = 20.7f;
    region.height = 10.2f;
    region.left = 0.25f;
    region.top = 0.5f;
    region.right = 0.75f;
    region.bottom = 1.0f;
    TC_QUAD quad;
    EXPECT_EQ(quad.build(TS_IMAGE_REGION()), -1) << "no texture";
    ASSERT_EQ(quad.build(region), 1);
    EXPECT_TRUE(quad.ownsTransform());
    EXPECT_FLOAT_EQ(quad.width(), 20.0f) << "sizes are whole pixels";
    EXPECT_FLOAT_EQ(quad.vertices[2].y, 10.0f);
    EXPECT_EQ(quad.state, RS_DEFAULT_QUAD);
    expectUv(quad.vertices[0], 0.25f, 0.5f, "v0");
    expectUv(quad.vertices[2], 0.75f, 1.0f, "v2");

    // Turning the region moves the same four corners one vertex on: v1 now has what v0 had, (0.25,
    // 0.5), and v3 what v2 had, (0.75, 1.0).
    region.rotated = true;
    ASSERT_EQ(quad.build(region), 1);
    expectUv(quad.vertices[0], 0.25f, 1.0f, "rotated v0 = (L, B)");
    expectUv(quad.vertices[1], 0.25f, 0.5f, "rotated v1 = (L, T)");
    expectUv(quad.vertices[2], 0.75f, 0.5f, "rotated v2 = (R, T)");
    expectUv(quad.vertices[3], 0.75f, 1.0f, "rotated v3 = (R, B)");

    // The quad keeps a pointer to a transform passed in and does not own it, so the caller must
    // keep it alive while the quad uses it. A region made from the texture alone covers all of it,
    // hence the width of 64.
    TS_TRANSFORM3 outside;
    ASSERT_EQ(quad.build(TS_IMAGE_REGION(texture), &outside), 1);
    EXPECT_EQ(quad.transform, &outside);
    EXPECT_FALSE(quad.ownsTransform());
    EXPECT_FLOAT_EQ(quad.width(), 64.0f);
}

TEST_F(SpriteTest, QuadFramesAndTiles) {
    TS_TEXTURE* texture = render->createTexture(64, 32);
    TC_QUAD quad(texture);
    // Cells count from 0 along the rows: 5 % 4 is column 1 and 5 / 4 is row 1, so u runs from 1/4
    // to 2/4 and v from 1/2 to 1. The last argument also resizes the quad to one cell, 64 / 4 by
    // 32 / 2.
    quad.setFrame(4, 2, 5, true);
    expectUv(quad.vertices[0], 0.25f, 0.5f, "cell 5 of 4 x 2");
    expectUv(quad.vertices[2], 0.5f, 1.0f, "cell 5 of 4 x 2");
    EXPECT_FLOAT_EQ(quad.width(), 16.0f);
    EXPECT_FLOAT_EQ(quad.height(), 16.0f);
    // The coordinates become size over texture size, 128 / 64 and 16 / 32, whatever frame was set
    // before. A value above 1 repeats the texture.
    quad.setSize(128, 16);
    quad.tileToSize();
    expectUv(quad.vertices[2], 2.0f, 0.5f, "one texel per pixel");
}

TEST_F(SpriteTest, HotSpotPointsOfTheThreeByThreeGrid) {
    TS_TEXTURE* texture = render->createTexture(40, 20);
    TC_QUAD quad(texture);
    // The codes go row by row: the column is code % 3 and the row code / 3, so code 5 is the right
    // edge at half height, (40, 10). The offsets 1 and 2 are then added.
    const float expected[9][2] = {{0, 0},   {20, 0}, {40, 0},  {0, 10}, {20, 10},
                                  {40, 10}, {0, 20}, {20, 20}, {40, 20}};
    for (int code = 0; code < 9; ++code) {
        quad.setHotSpot(code, 1, 2);
        EXPECT_FLOAT_EQ(quad.transform->hotSpot.x, expected[code][0] + 1) << code;
        EXPECT_FLOAT_EQ(quad.transform->hotSpot.y, expected[code][1] + 2) << code;
    }
    // Code 8 was set last and left 40 + 1. An ignored code keeps that offset too, although this
    // call passes none.
    quad.setHotSpot(9);
    EXPECT_FLOAT_EQ(quad.transform->hotSpot.x, 41.0f) << "codes above 8 are ignored";
}

TEST_F(SpriteTest, DrawRegionDrawsAGlyphSizedPiece) {
    TS_TEXTURE* texture = render->createTexture(64, 64);
    TC_QUAD quad(texture);
    // A centred hot spot would shift the quad by half its size, yet the piece starts exactly at
    // (30, 40): drawRegion places the upper left corner and takes its size from the last two
    // arguments.
    quad.setHotSpot(HS_MID);
    quad.drawRegion(30, 40, 0.0f, 0.5f, 0.25f, 1.0f, 16, 32);
    const auto& d = flushed().at(0);
    EXPECT_FLOAT_EQ(d.vertices[0].x, 30.0f);
    EXPECT_FLOAT_EQ(d.vertices[0].y, 40.0f);
    EXPECT_FLOAT_EQ(d.vertices[2].x, 46.0f);
    EXPECT_FLOAT_EQ(d.vertices[2].y, 72.0f);
    EXPECT_FLOAT_EQ(d.vertices[2].u, 0.25f);
}

TEST_F(SpriteTest, MeshDrawsAtAPlaceWithoutMovingItsTransform) {
    TS_TEXTURE* texture = render->createTexture(10, 10);
    TC_QUAD quad(texture);
    quad.transform->position = {5, 5, 0};
    // The 10 pixel quad at scale 2 reaches from 100 to 120 and from 200 to 220. The place and
    // scale hold for this one draw only.
    quad.drawAt(100, 200, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(quad.transform->position.x, 5.0f);
    EXPECT_FLOAT_EQ(quad.transform->scale.y, 1.0f);
    const auto& d = flushed().at(0);
    EXPECT_FLOAT_EQ(d.vertices[2].x, 120.0f) << "scale y 0 takes scale x";
    EXPECT_FLOAT_EQ(d.vertices[2].y, 220.0f);

    TS_TRANSFORM3 parent;
    parent.position = {1000, 0, 0};
    quad.transform->parent = &parent;
    // Dropping the first draw makes the next batch number 0. Both quads below share a texture and
    // merge into it, so vertices 0 to 3 come from drawLocal, which leaves the parent out, and 4 to
    // 7 from draw, which adds its 1000.
    device->forget();
    quad.drawLocal();
    quad.draw();
    const auto& both = flushed().at(0);
    EXPECT_FLOAT_EQ(both.vertices[0].x, 5.0f);
    EXPECT_FLOAT_EQ(both.vertices[4].x, 1005.0f);
}

TEST_F(SpriteTest, ReadXmlTakesEveryChildItKnows) {
    // The colour numbers are alpha, red, green and blue, so this one is opaque red.
    G_SPRITE sprite(parse("<S><FILE>data pic.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT>"
                          "<POS>10 20</POS><COLOR>255 255 0 0</COLOR><SIZE>100 50</SIZE></S>"));
    EXPECT_EQ(sprite.file(), "data pic.png");
    EXPECT_EQ(sprite.hotSpot(), HS_UL);
    EXPECT_FLOAT_EQ(sprite.transform->position.x, 10.0f);
    EXPECT_FLOAT_EQ(sprite.transform->position.y, 20.0f);
    EXPECT_EQ(sprite.color().argb, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(sprite.width(), 100.0f);
    EXPECT_EQ(sprite.texture, nullptr) << "readXml loads no texture";
    EXPECT_EQ(sprite.vertexCount, 0);
    EXPECT_EQ(sprite.draw(), -1) << "nothing to draw before a texture";

    // A sprite whose SIZE is 100 by 50 keeps that size when its texture arrives.
    sprite.setTexture(render->createTexture(256, 128));
    EXPECT_FLOAT_EQ(sprite.width(), 100.0f);
    EXPECT_FLOAT_EQ(sprite.vertices[2].x, 100.0f);
    EXPECT_FLOAT_EQ(sprite.vertices[2].y, 50.0f);
    EXPECT_EQ(sprite.vertices[1].color, 0xFFFF0000u);

    G_SPRITE plain(parse("<S><HOT_SPOT>hs_ul</HOT_SPOT><TRANSFORM>1 2 3 4 5 6 7 8 9 1 1</TRANSFORM>"
                         "</S>"));
    EXPECT_EQ(plain.hotSpot(), HS_MID) << "lower case is not recognised";
    EXPECT_FLOAT_EQ(plain.transform->position.x, 0.0f) << "11 numbers leave the default";
    // The hot spot is kept as a code and worked out again once the size is known: the middle of 64
    // by 32 is (32, 16).
    plain.setTexture(render->createTexture(64, 32));
    EXPECT_FLOAT_EQ(plain.width(), 64.0f) << "without SIZE the texture's size";
    EXPECT_FLOAT_EQ(plain.height(), 32.0f);
    EXPECT_FLOAT_EQ(plain.transform->hotSpot.x, 32.0f) << "the hot spot follows the size";
    EXPECT_FLOAT_EQ(plain.transform->hotSpot.y, 16.0f);
}

TEST_F(SpriteTest, TheDefaultTextureGivesNoSize) {
    G_SPRITE sprite;
    // The default texture stands in for a missing one, so its own size must not become the
    // sprite's, and the sprite does not count as loaded.
    sprite.setTexture(render->defaultTexture());
    EXPECT_FLOAT_EQ(sprite.width(), -1.0f);
    EXPECT_FALSE(sprite.loaded());
    sprite.unload();
    EXPECT_EQ(sprite.texture, render->defaultTexture()) << "unloading the default changes nothing";
}

TEST_F(SpriteTest, CopiesShareOnlyTransformsTheSourceDoesNotOwn) {
    G_SPRITE owner;
    // An owned transform is duplicated, because two owners of one pointer would both be
    // responsible for it.
    G_SPRITE copy(owner);
    EXPECT_NE(copy.transform, owner.transform);
    EXPECT_TRUE(copy.ownsTransform());

    TC_QUAD quad;
    TS_TRANSFORM3 shared;
    // A borrowed transform is passed on as the same pointer, while the vertices are separate for
    // each copy.
    quad.build(TS_IMAGE_REGION(render->createTexture(4, 4)), &shared);
    TC_QUAD quadCopy(quad);
    EXPECT_EQ(quadCopy.transform, &shared);
    EXPECT_NE(quadCopy.vertices, quad.vertices);
}

TEST_F(SpriteTest, FramesAndRegionsOfASprite) {
    G_SPRITE sprite;
    sprite.setTexture(render->createTexture(256, 128));
    sprite.setFrame(4, 2, 5);
    expectUv(sprite.vertices[0], 0.25f, 0.5f, "cell 5");
    expectUv(sprite.vertices[2], 0.5f, 1.0f, "cell 5");
    EXPECT_FLOAT_EQ(sprite.width(), 256.0f) << "no resize";
    // As for a quad, 512 / 256 gives 2 and 64 / 128 gives 0.5, replacing the coordinates of cell
    // 5.
    sprite.setSize(512, 64);
    sprite.tileToSize();
    expectUv(sprite.vertices[2], 2.0f, 0.5f, "tiled");
}

} // namespace
