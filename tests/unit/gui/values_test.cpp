/*
 * Checks how raw layout text becomes numbers, words and wide strings, and where the show effects
 * begin and end. The tests call free functions with literal input, share no state and can run in
 * any order. Words that match nothing are expected to give a default instead of an error.
 */
#include "engine/gui/show_effects.h"
#include "engine/gui/xml_values.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace TAM;
using namespace TAM::gui_values;

TEST(GuiValues, TextWidening) {
    EXPECT_EQ(utf16FromUtf8("Gr\xC3\xBC\xC3\x9F"), u"Gr\u00FC\u00DF");
    EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x8E\xB3"), u"\U0001F3B3") << "a surrogate pair";
    // Nothing is decoded here: the two bytes C3 BC stay two characters, one for each byte.
    EXPECT_EQ(widenBytes("\xC3\xBC"), std::u16string({u'\u00C3', u'\u00BC'}));
}

TEST(GuiValues, NumberListsCountDoubledSpacesAsZero) {
    // The second space of the pair closes an empty field, so the list reads 1, 2, 0, 3.
    std::vector<float> n = parseNumbers("1 2  3");
    ASSERT_EQ(n.size(), 4u);
    EXPECT_FLOAT_EQ(n[2], 0.0f);
    EXPECT_FLOAT_EQ(n[3], 3.0f);
    EXPECT_TRUE(parseNumbers("").empty());
}

// Sizes and places from files become whole pixels without overflowing: a layout with
// SIZE "1e30 inf" must not be undefined behaviour.
TEST(GuiValues, WholePixelsStayInRange) {
    const std::pair<float, int32_t> cases[] = {
        {12.9f, 12},
        {-12.9f, -12},
        {0.0f, 0},
        {1e30f, 1048576},
        {-1e30f, -1048576},
        {std::numeric_limits<float>::infinity(), 1048576},
        {-std::numeric_limits<float>::infinity(), -1048576},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // Fractions are cut toward zero, so -12.9 gives -12, not -13.
    for (const auto& [value, pixels] : cases) {
        EXPECT_EQ(wholePixels(value), pixels) << value;
    }
}

TEST(GuiValues, NamesAndWords) {
    EXPECT_TRUE(equalsNoCase("button5", "BUTTON5"));
    EXPECT_FALSE(equalsNoCase("button", "BUTTON5"));
    EXPECT_EQ(showEffectFromWord("SH_FADE"), SH_FADE);
    // Words are matched with their case; an unknown one falls back to SH_NONE.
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
    // Vertical moves shift by 0.5 and sideways ones by 1.0: SH_MOVE_UP opens at 0.25 + 0.5 and
    // closes at 0.25 - 0.5.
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
