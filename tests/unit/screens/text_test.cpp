// Formats from data filled with the one value a screen gives: hostile formats in a name or in
// the data stay text and never reach past the value.
#include "game/screens/screen_text.h"

#include <gtest/gtest.h>

namespace {

using game::formatWithNumber;
using game::formatWithText;

TEST(ScreenTextTest, ATextFormatFillsOnlyItsFirstStringConversion) {
    struct Case {
        std::u16string format, text, expected;
    };
    const Case cases[] = {
        {u"Hello, %s!", u"Ann", u"Hello, Ann!"},
        {u"Hello, %s! %s", u"Ann", u"Hello, Ann! %s"},
        {u"%s%n", u"Ann", u"Ann%n"},
        {u"%n%s%x%p", u"Ann", u"%nAnn%x%p"},
        {u"100%% %s", u"Ann", u"100% Ann"},
        {u"[%5s]", u"Ann", u"[  Ann]"},
        {u"[%-5s]", u"Ann", u"[Ann  ]"},
        {u"%ls", u"Ann", u"Ann"},
        {u"Hello!", u"Ann", u"Hello!"},
        {u"trailing %", u"Ann", u"trailing %"},
        {u"%d players", u"Ann", u"%d players"},
        // The name is a value, never a format: its own % sequences are shown as typed.
        {u"Hi %s", u"%s%n%d", u"Hi %s%n%d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatWithText(c.format, c.text), c.expected);
    }
}

TEST(ScreenTextTest, ANumberFormatFillsOnlyItsFirstIntegerConversion) {
    struct Case {
        std::u16string format;
        int64_t value;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"Pins: %d", 120, u"Pins: 120"},
        {u"%i / %d", 7, u"7 / %d"},
        {u"%s%n %d", 5, u"%s%n 5"},
        {u"%03d", 7, u"007"},
        {u"%03d", -7, u"-07"},
        {u"no number", 3, u"no number"},
        {u"%%d %d", 2, u"%d 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatWithNumber(c.format, c.value), c.expected);
    }
}

TEST(ScreenTextTest, TheResultStopsAtTheLimitAndAHugeWidthIsCut) {
    EXPECT_EQ(formatWithText(u"%s and more", u"abcdefgh", 5), u"abcde");
    // A width no screen could show is no conversion: it stays as text.
    EXPECT_EQ(formatWithText(u"%99999999999s", u"x", 64), u"%99999999999s");
}

TEST(ScreenTextTest, WrappingBreaksAtBlanksAndInsideWordsLongerThanALine) {
    using game::wrapText;
    EXPECT_EQ(wrapText(u"the damaged file was kept", 10), u"the\ndamaged\nfile was\nkept");
    EXPECT_EQ(wrapText(u"kept as: /a/very/long/path", 10), u"kept as:\n/a/very/\nlong/path");
    EXPECT_EQ(wrapText(u"kept: averyveryverylongname", 10), u"kept:\naveryveryv\nerylongnam\ne");
    EXPECT_EQ(wrapText(u"one\ntwo three", 5), u"one\ntwo\nthree");
    EXPECT_EQ(wrapText(u"short", 10), u"short");
    EXPECT_EQ(wrapText(u"", 10), u"");
}

TEST(ScreenTextTest, WrappingByWidthFollowsTheMeasureNotTheCount) {
    // A wide letter counts three: lines of as many letters break at different places.
    auto fits = [](std::u16string_view line) {
        size_t width = 0;
        for (char16_t c : line) {
            width += c == u'W' ? 3 : 1;
        }
        return width <= 8;
    };
    EXPECT_EQ(game::wrapText(u"aa bb cc dd", fits), u"aa bb cc\ndd");
    EXPECT_EQ(game::wrapText(u"WW bb cc dd", fits), u"WW\nbb cc dd");
    EXPECT_EQ(game::wrapText(u"WWWWW", fits), u"WW\nWW\nW");
    // A path breaks after a slash rather than inside a folder's name.
    EXPECT_EQ(game::wrapText(u"at /home/ann/x.save", fits), u"at\n/home/\nann/\nx.save");
    // A letter wider than any line still gets a line of its own instead of an endless loop.
    EXPECT_EQ(game::wrapText(u"ab", [](std::u16string_view) { return false; }), u"a\nb");
}

} // namespace
