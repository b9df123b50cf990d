#include "engine/gui/show_effects.h"
#include "engine/gui/xml_values.h"

#include <gtest/gtest.h>

using namespace TAM;
using namespace TAM::gui_values;

TEST(GuiValues, BooleansAndColours) {
    for (const char* yes : {"1", "true", "T", "yes", "Y"}) {
        EXPECT_TRUE(parseBool(yes)) << yes;
    }
    for (const char* no : {"", "0", "false", "no", " 1"}) {
        EXPECT_FALSE(parseBool(no)) << no;
    }
    uint32_t color = 0x12345678u;
    EXPECT_FALSE(parseDecimalColor("255 0 0", color));
    EXPECT_EQ(color, 0x12345678u);
    EXPECT_TRUE(parseDecimalColor("255 0 0 255", color));
    EXPECT_EQ(color, 0xFF0000FFu);
    EXPECT_EQ(parseHexColor("ff0000ff"), 0xFF0000FFu);
    EXPECT_EQ(parseHexColor("0xFF00FF00"), 0xFF00FF00u);
    EXPECT_EQ(parseHexColor("00ff00zz"), 0x0000FF00u);
}

TEST(GuiValues, NumberListsCountDoubledSpacesAsZero) {
    std::vector<float> n = parseNumbers("1 2  3");
    ASSERT_EQ(n.size(), 4u);
    EXPECT_FLOAT_EQ(n[2], 0.0f);
    EXPECT_FLOAT_EQ(n[3], 3.0f);
    EXPECT_TRUE(parseNumbers("").empty());
}

TEST(GuiValues, NamesAndWords) {
    EXPECT_TRUE(equalsNoCase("button5", "BUTTON5"));
    EXPECT_FALSE(equalsNoCase("button", "BUTTON5"));
    EXPECT_EQ(hotSpotCode("HS_DR"), 8);
    EXPECT_EQ(hotSpotCode("hs_ul"), 4);
    EXPECT_EQ(showEffectFromWord("SH_FADE"), SH_FADE);
    EXPECT_EQ(showEffectFromWord("sh_fade"), SH_NONE);
    EXPECT_EQ(showEffectFromWord("SH_MOMENTAL"), SH_MOMENTAL);
    EXPECT_EQ(positionModeFromWord("POS_IN_PIX"), POS_IN_PIX);
    EXPECT_EQ(positionModeFromWord("whatever"), POS_RELATIVE);
}

TEST(GuiValues, MovingEffectsStartAndEndOffScreen) {
    struct Case {
        int32_t effect;
        TS_RELATIVE_POINT from, to;
    };
    const TS_RELATIVE_POINT n{0.5f, 0.25f};
    const Case cases[] = {
        {SH_MOVE_UP, {0.5f, 0.75f}, {0.5f, -0.25f}},
        {SH_MOVE_DOWN, {0.5f, -0.25f}, {0.5f, 0.75f}},
        {SH_MOVE_LEFT, {1.5f, 0.25f}, {-0.5f, 0.25f}},
        {SH_MOVE_RIGHT, {-0.5f, 0.25f}, {1.5f, 0.25f}},
        {SH_FADE, n, n},
        {SH_MOMENTAL, n, n},
        {SH_NONE, n, n},
    };
    for (const Case& c : cases) {
        TS_RELATIVE_POINT from = openingStart(c.effect, n);
        TS_RELATIVE_POINT to = closingEnd(c.effect, n);
        EXPECT_FLOAT_EQ(from.x, c.from.x) << c.effect;
        EXPECT_FLOAT_EQ(from.y, c.from.y) << c.effect;
        EXPECT_FLOAT_EQ(to.x, c.to.x) << c.effect;
        EXPECT_FLOAT_EQ(to.y, c.to.y) << c.effect;
    }
}
