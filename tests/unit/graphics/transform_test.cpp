/*
 * Checks how transforms, colours, points, booleans and hot spot names are read from text, and how
 * TS_TRANSFORM3 turns into a matrix and combines with its parents. The text tests fix what bad
 * input leaves behind: a transform goes back to its default, while a colour or point keeps its old
 * value. A point has the hot spot taken off, is scaled, turned and then moved, after which the
 * parent's scale, turn and position apply. Quarter turns keep the results easy to work out by
 * hand, with a small tolerance for sine and cosine.
 */
#include "engine/graphics/mesh.h"
#include "engine/graphics/transform.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace TAM;

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

TEST(TransformText, TransformsNeedTwelveNumbers) {
    TS_TRANSFORM3 t;
    // The numbers come in threes: position, hot spot, rotation, scale.
    EXPECT_TRUE(readTransform("1 2 3 4 5 6 0 0 0.5 2 3 1", t));
    EXPECT_FLOAT_EQ(t.position.y, 2.0f);
    EXPECT_FLOAT_EQ(t.hotSpot.x, 4.0f);
    EXPECT_FLOAT_EQ(t.rotation.z, 0.5f);
    EXPECT_FLOAT_EQ(t.scale.y, 3.0f);
    // The values of the first read are still in t here, so a position of 0 afterwards shows that a
    // failed read resets the transform.
    EXPECT_FALSE(readTransform("1 2 3 4 5 6 0 0 0.5 2 3", t)) << "11 numbers";
    EXPECT_FLOAT_EQ(t.position.x, 0.0f);
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f) << "the default transform";
    // A doubled space is an empty number, 0: the scale x below is 0 and y is 2.
    EXPECT_TRUE(readTransform("1 2 3 4 5 6 7 8 9  2 1", t));
    EXPECT_FLOAT_EQ(t.scale.x, 0.0f);
    EXPECT_FLOAT_EQ(t.scale.y, 2.0f);
}

TEST(TransformText, ColoursPointsAndBooleans) {
    struct ColorCase {
        const char* text;
        uint32_t expected;
    };
    // Alpha comes first. Numbers are held to 0 to 255, so 300 becomes 255 and -5 becomes 0; space
    // around the text is ignored; fewer than four numbers leave the starting colour untouched.
    const ColorCase colors[] = {
        {"255 255 0 0", 0xFFFF0000u},
        {"128 0 255 0", 0x8000FF00u},
        {"1 2 3", 0x11223344u},
        {"300 -5 0 0", 0xFF000000u},
        {"", 0x11223344u},
        {"\n 0 1 2 3 \n", 0x00010203u},
    };
    for (const ColorCase& c : colors) {
        TS_COLOR color(0x11223344u);
        readColor(c.text, color);
        EXPECT_EQ(color.argb, c.expected) << "'" << c.text << "'";
    }
    float x = -1.0f;
    float y = -1.0f;
    EXPECT_TRUE(readPoint("100 50", x, y));
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    // A lone number is not stored either: x stays 100 and does not become 7.
    EXPECT_FALSE(readPoint("7", x, y));
    EXPECT_FLOAT_EQ(x, 100.0f);

    struct HexCase {
        const char* text;
        uint32_t expected;
    };
    // Reading stops at the first character that is not a hex digit, so FFz12 gives FF. Six digits
    // get no alpha added: it stays 0.
    const HexCase hexes[] = {{"FF00FF00", 0xFF00FF00u},
                             {"0xff00ff00", 0xFF00FF00u},
                             {"00FF00", 0x0000FF00u},
                             {"FFz12", 0xFFu},
                             {"", 0u}};
    for (const HexCase& h : hexes) {
        EXPECT_EQ(readHexColor(h.text).argb, h.expected) << h.text;
    }

    const char* truths[] = {"1", "true", "True", "yes", "Y"};
    // A leading space is not skipped, so " yes" counts as false.
    const char* lies[] = {"0", "false", "no", "", " yes"};
    for (const char* t : truths) {
        EXPECT_TRUE(readXmlBool(t)) << t;
    }
    for (const char* f : lies) {
        EXPECT_FALSE(readXmlBool(f)) << f;
    }
    EXPECT_FALSE(readXmlBool(nullptr));
}

TEST(TransformText, HotSpotNamesAreExact) {
    EXPECT_EQ(hotSpotFromName("HS_UL"), HS_UL);
    EXPECT_EQ(hotSpotFromName("HS_DR"), HS_DR);
    EXPECT_EQ(hotSpotFromName("HS_MR"), HS_MR);
    // An unknown name gives HS_MID and no error, so a misspelt name centres the picture.
    EXPECT_EQ(hotSpotFromName("hs_ul"), HS_MID) << "case matters";
    EXPECT_EQ(hotSpotFromName("nonsense"), HS_MID);
    EXPECT_STREQ(hotSpotName(HS_MD), "HS_MD");
    // What the writers produce must be readable again: the fraction in 1.5 and an alpha other than
    // 255 have to survive the trip.
    TS_TRANSFORM3 t;
    t.position = {1.5f, 2, 3};
    t.scale = {2, 2, 1};
    TS_TRANSFORM3 back;
    EXPECT_TRUE(readTransform(writeTransform(t), back));
    EXPECT_FLOAT_EQ(back.position.x, 1.5f);
    EXPECT_FLOAT_EQ(back.scale.x, 2.0f);
    TS_COLOR color;
    EXPECT_TRUE(readColor(writeColor(TS_COLOR(0x80102030u)), color));
    EXPECT_EQ(color.argb, 0x80102030u);
}

TEST(Transform, MatrixMovesByTheHotSpotScalesTurnsAndMoves) {
    TS_TRANSFORM3 t;
    t.hotSpot = {10, 0, 5};
    t.scale = {2, 2, 1};
    t.rotation.z = kHalfPi;
    t.position = {100, 50, 0};
    // (20, 0): minus the hot spot (10, 0), scaled (20, 0), a quarter turn (0, 20), moved.
    TS_VECTOR3 p = transformPoint(t.matrix(), 20, 0, 0);
    EXPECT_NEAR(p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.y, 70.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f) << "the hot spot's z is not used";
    // The general path (turned about x or y too) agrees with the short one about z.
    TS_TRANSFORM3 tilted = t;
    // The angle is not zero, so the general path is taken, yet so small that it moves a point 20
    // units away by about 0.000002, far below the tolerance.
    tilted.rotation.x = 1e-7f;
    TS_VECTOR3 q = transformPoint(tilted.matrix(), 20, 0, 0);
    EXPECT_NEAR(q.x, p.x, 1e-3f);
    EXPECT_NEAR(q.y, p.y, 1e-3f);
}

TEST(Transform, WorldAppliesTheParents) {
    TS_TRANSFORM3 parent;
    parent.scale = {2, 2, 1};
    parent.position = {100, 0, 0};
    TS_TRANSFORM3 child;
    child.position = {10, 0, 7};
    child.parent = &parent;
    // The child's 10 is scaled by the parent's 2 and moved by 100, giving 120. The result has no
    // parent, so the parent's part cannot be applied twice.
    TS_TRANSFORM3 w = child.world();
    EXPECT_FLOAT_EQ(w.position.x, 120.0f);
    EXPECT_FLOAT_EQ(w.position.z, 7.0f) << "z is not composed";
    EXPECT_FLOAT_EQ(w.scale.x, 2.0f);
    EXPECT_EQ(w.parent, nullptr);

    // The flags leave out single parts of the parent: without its position 10 * 2 is 20, without
    // its scale 10 + 100 is 110.
    EXPECT_FLOAT_EQ(child.world(true).position.x, 20.0f) << "without position";
    EXPECT_FLOAT_EQ(child.world(false, false, true).position.x, 110.0f) << "without scale";

    // The scaled offset (20, 0) turns to (0, 20) before the parent's position is added, giving
    // (100, 20). The rotations add up.
    parent.rotation.z = kHalfPi;
    w = child.world();
    EXPECT_NEAR(w.position.x, 100.0f, 1e-4f);
    EXPECT_NEAR(w.position.y, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(w.rotation.z, kHalfPi);

    // The whole chain is followed: the grandparent's 1000 is added to the 20 from above.
    TS_TRANSFORM3 grandparent;
    grandparent.position = {0, 1000, 0};
    parent.parent = &grandparent;
    EXPECT_NEAR(child.world().position.y, 1020.0f, 1e-3f);
}

TEST(Transform, CornersIgnoreScale) {
    // The quad needs only the texture's width and height here, so a plain object will do without a
    // render. It is declared first and so outlives the quad.
    TS_TEXTURE texture;
    texture.width = 40;
    texture.height = 20;
    TC_QUAD quad(&texture);
    quad.transform->position = {100, 100, 0};
    // The hot spot is (20, 10), so corner 0 is at x 100 - 20 and corner 2 at y 100 + 10. With the
    // scale of 2 they would be at 60 and 120.
    quad.setHotSpot(HS_MID);
    auto plain = quad.corners();
    quad.transform->scale = {2, 2, 1};
    auto scaled = quad.corners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(scaled[i].x, plain[i].x);
        EXPECT_FLOAT_EQ(scaled[i].y, plain[i].y);
    }
    EXPECT_FLOAT_EQ(plain[0].x, 80.0f);
    EXPECT_FLOAT_EQ(plain[2].y, 110.0f);
    // The scale is still 2 and still plays no part: corner 0 is (-20, -10) from the hot spot,
    // turns to (10, -20) and lands on (110, 80).
    quad.transform->rotation.z = kHalfPi;
    auto turned = quad.corners();
    EXPECT_NEAR(turned[0].x, 110.0f, 1e-4f);
    EXPECT_NEAR(turned[0].y, 80.0f, 1e-4f);
}

} // namespace
