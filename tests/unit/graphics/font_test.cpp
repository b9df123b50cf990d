/*
 * Checks how TC_FONT reads a font description, measures and places text, and how the helpers
 * around it format wide strings and look fonts up by name. Most tests draw a short text, flush it
 * to the recording device and compare the glyph corners with sums of the numbers in the small font
 * below. 8-bit and wide text follow different rules for width, alignment and scale, so many checks
 * come in pairs. Alignment, spacing and scale stay set on the font from one draw to the next.
 */
#include "engine/graphics/font.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>

using namespace TAM;

namespace {

// A small font: line height 20; A is 10 wide and advances 12, B 8 and 9, C 6 and 7, ? 5 and 6.
const char* const kFont = R"(<font>
  <info face="Test" size="20"/>
  <common lineHeight="20" base="16" scaleW="128" scaleH="64" pages="1"/>
  <pages><page id="0" file="test.png"/></pages>
  <chars count="4">
    <char id="65" x="0" y="0" width="10" height="16" xoffset="1" yoffset="2" xadvance="12"/>
    <char id="66" x="16" y="0" width="8" height="16" xoffset="0" yoffset="3" xadvance="9"/>
    <char id="67" x="32" y="32" width="6" height="16" xoffset="2" yoffset="1" xadvance="7"/>
    <char id="63" x="48" y="0" width="5" height="16" xoffset="0" yoffset="0" xadvance="6"/>
  </chars>
</font>)";

// Gives each test a fresh font on a blank texture; only positions are checked, so the pixels do
// not matter.
class FontTest : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        // Must come first: it creates the renderer that makes the texture below.
        GraphicsTest::SetUp();
        ASSERT_TRUE(description.load_string(kFont));
        // The same size as scaleW and scaleH in the description, by which the glyph coordinates
        // are divided.
        texture = render->createTexture(128, 64);
        font = std::make_unique<TC_FONT>(description, texture);
    }

    // The top-left corner of every glyph drawn since the last call.
    std::vector<TS_VECTOR2> glyphCorners() {
        std::vector<TS_VECTOR2> out;
        for (const auto& d : flushed()) {
            // A glyph is four vertices with its top-left corner first, so every fourth vertex is
            // one glyph.
            for (size_t i = 0; i < d.vertices.size(); i += 4) {
                out.push_back({d.vertices[i].x, d.vertices[i].y});
            }
        }
        // Forgets the draws just read; otherwise the next call would return them again in front of
        // its own.
        device->forget();
        return out;
    }

    pugi::xml_document description;
    TS_TEXTURE* texture = nullptr;
    std::unique_ptr<TC_FONT> font;
};

TEST_F(FontTest, ReadsTheDescription) {
    EXPECT_EQ(font->lineHeight(), 20);
    EXPECT_EQ(font->glyphCount(), 4u);
    const TS_GLYPH* c = font->findGlyph('C');
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->left, 32.0f / 128.0f);
    // The lower edge is y + height over the page height: 32 + 16 = 48 of 64.
    EXPECT_FLOAT_EQ(c->bottom, 48.0f / 64.0f);
    EXPECT_EQ(font->findGlyph('Z'), font->findGlyph('?')) << "the question mark stands in";
    EXPECT_EQ(font->advance('Z'), 0) << "but not for the advance";
    EXPECT_EQ(font->advance('A'), 12);
    EXPECT_EQ(font->bufferSize(), 600);
    // 8-bit text adds the widths 10 + 8, wide text the advances 12 + 9.
    EXPECT_EQ(font->lineWidth(std::string_view("AB")), 18) << "8-bit: glyph widths";
    EXPECT_EQ(font->lineWidth(std::u16string_view(u"AB")), 21) << "wide: advances";
    // Measuring stops at the line break; the second line would be 4 * 7 = 28 and is not looked at.
    EXPECT_EQ(font->lineWidth(std::u16string_view(u"AB\nCCCC")), 21) << "the first line";
}

// Values no real font has are held to 65536 pixels, so widths of long texts never wrap round.
TEST_F(FontTest, OutlandishValuesKeepWidthsInRange) {
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string("<font><common lineHeight='2147483647'/><chars>"
                              "<char id='65' x='2147483647' width='2147483647' "
                              "xadvance='2147483647' xoffset='-2147483648'/></chars></font>"));
    TC_FONT huge(d, texture);
    EXPECT_EQ(huge.advance('A'), 65536);
    EXPECT_EQ(huge.lineHeight(), 65536);
    // The letter space is not held to the same limit, so one letter already brings the sum past
    // the largest int.
    huge.setLetterSpace(2147483647);
    const std::string text(40000, 'A');
    // The width stops at the largest int. Even without any spacing, 40000 letters of 65536 pixels
    // make 2621440000, more than an int holds.
    EXPECT_EQ(huge.lineWidth(std::string_view(text)), 2147483647);
    EXPECT_GT(huge.lineWidth(std::u16string(40000, u'A')), 0);
    // Two lines, so that the line height goes into the sums for the position as well.
    huge.drawText(0, 0, "A\nA");
    EXPECT_FALSE(glyphCorners().empty());
}

TEST_F(FontTest, UnusableDescriptionsLeaveNoGlyphs) {
    // The second text does hold a char, but its list starts with another element, and that alone
    // leaves the font without glyphs.
    const char* texts[] = {
        "<font><common lineHeight='20'/><chars count='0'/></font>",
        "<font><chars><kerning first='1'/><char id='65' width='5'/></chars></font>", "<nothing/>"};
    for (const char* text : texts) {
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(text));
        TC_FONT empty(d, texture);
        EXPECT_EQ(empty.glyphCount(), 0u) << text;
        // There is no question mark to stand in either, so the text has to be skipped without
        // reading a glyph.
        empty.drawText(0, 0, "AB");
        EXPECT_EQ(empty.lineWidth(std::string_view("AB")), 0);
        EXPECT_TRUE(glyphCorners().empty());
    }
    pugi::xml_document later;
    ASSERT_TRUE(later.load_string("<font><chars><char id='65' width='5'/>"
                                  "<char id='65' width='9'/></chars></font>"));
    // Reading a description works without a texture; only the numbers are looked at here.
    TC_FONT replaced(later, nullptr);
    EXPECT_EQ(replaced.findGlyph('A')->width, 9) << "a later char replaces an earlier one";
}

TEST_F(FontTest, AlignmentColumnsOfBothKinds) {
    // "AB": 8-bit width 18, wide width 21, one line of height 20. The first glyph A sits at
    // X + dx + 1, Y + dy + 2 with X = 100, Y = 50.
    struct Row {
        // The alignment code, then how far it moves the first line from the given point, for 8-bit
        // and for wide text.
        int32_t code;
        int dx8, dy8, dxWide, dyWide;
    };
    // Centring halves the width and drops the rest: 18 / 2 = 9, but 21 / 2 = 10. The two kinds
    // differ by more than width: code 0 moves 8-bit text down by half its height and leaves wide
    // text in place, and code 2 moves only wide text to the left.
    const Row rows[] = {
        {0, 0, 10, 0, 0},    {1, -9, 10, -10, 10},   {2, 0, 0, -21, 0},
        {3, 0, -20, 0, -10}, {4, -9, -20, -10, -10}, {5, -18, -20, -21, -10},
        {6, 0, 0, 0, 9},     {7, -9, 0, -10, 9},     {8, -18, -20, -21, 9},
    };
    for (const Row& r : rows) {
        font->setAlignment(r.code);
        // Both kinds are drawn at the same point with the same code, so any difference comes from
        // the kind alone.
        font->drawText(100, 50, "AB");
        auto narrow = glyphCorners();
        font->drawWideText(100, 50, u"AB");
        auto wide = glyphCorners();
        ASSERT_EQ(narrow.size(), 2u);
        ASSERT_EQ(wide.size(), 2u);
        EXPECT_FLOAT_EQ(narrow[0].x, 100.0f + r.dx8 + 1) << "8-bit code " << r.code;
        EXPECT_FLOAT_EQ(narrow[0].y, 50.0f + r.dy8 + 2) << "8-bit code " << r.code;
        EXPECT_FLOAT_EQ(wide[0].x, 100.0f + r.dxWide + 1) << "wide code " << r.code;
        EXPECT_FLOAT_EQ(wide[0].y, 50.0f + r.dyWide + 2) << "wide code " << r.code;
    }
}

TEST_F(FontTest, EachLineIsAlignedByItsOwnWidth) {
    font->setAlignment(HS_MID);
    font->drawWideText(100, 50, u"A\nBC");
    auto corners = glyphCorners();
    ASSERT_EQ(corners.size(), 3u);
    // Line one: -(12 / 2); line two: -(16 / 2); the block moves up one line height.
    EXPECT_FLOAT_EQ(corners[0].x, 100.0f - 6 + 1);
    EXPECT_FLOAT_EQ(corners[0].y, 50.0f - 20 + 2);
    EXPECT_FLOAT_EQ(corners[1].x, 100.0f - 8 + 0);
    EXPECT_FLOAT_EQ(corners[1].y, 50.0f - 20 + 20 + 3);
    // C follows B on the second line: B's advance of 9, then C's own x offset of 2.
    EXPECT_FLOAT_EQ(corners[2].x, 100.0f - 8 + 9 + 2);
    // The lines are now 20 + 5 = 25 apart. The half height used below is still 20, from two lines
    // of 20 without the extra space.
    font->setLineSpace(5);
    font->setAlignment(HS_UL);
    font->drawText(0, 0, "A\nB");
    corners = glyphCorners();
    // Lines are line height + line space apart; 8-bit code 0 moves the block down half its height.
    EXPECT_FLOAT_EQ(corners[1].y, 25.0f + 20 + 3);
}

TEST_F(FontTest, LetterSpaceAndScale) {
    font->setLetterSpace(2);
    font->drawText(0, 0, "AB");
    auto narrow = glyphCorners();
    font->drawWideText(0, 0, u"AB");
    auto wide = glyphCorners();
    // The pen moves 12 + 2 = 14, but A is drawn 1 to the right of its pen position and B is not,
    // so the corners are 13 apart.
    EXPECT_FLOAT_EQ(narrow[1].x - narrow[0].x, 14.0f - 1);
    EXPECT_FLOAT_EQ(wide[1].x - wide[0].x, 14.0f - 1);
    // The space counts after the last letter too: 18 + 2 * 2 = 22, and 21 + 4 = 25 for wide text.
    EXPECT_EQ(font->lineWidth(std::string_view("AB")), 22);
    EXPECT_EQ(font->lineWidth(std::u16string_view(u"AB")), 25);

    // Back to 0, so that the numbers below show the scale alone.
    font->setLetterSpace(0);
    font->setScale(2, 2);
    font->drawWideText(0, 0, u"AB");
    wide = glyphCorners();
    font->drawText(0, 0, "AB");
    narrow = glyphCorners();
    EXPECT_FLOAT_EQ(wide[1].x, 24.0f) << "wide text advances twice as far";
    EXPECT_FLOAT_EQ(narrow[1].x, 12.0f) << "8-bit text does not";
    EXPECT_FLOAT_EQ(wide[1].y, 6.0f) << "the y offset is scaled";
    // The measured width follows the scale as well: 2 * 21.
    EXPECT_EQ(font->lineWidth(std::u16string_view(u"AB")), 42);
}

TEST_F(FontTest, MissingGlyphsShowTheQuestionMark) {
    font->drawText(0, 0, "AZ");
    auto corners = glyphCorners();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_FLOAT_EQ(corners[1].x, 12.0f);
    font->drawText(0, 0, "");
    font->drawWideText(0, 0, u"");
    EXPECT_TRUE(glyphCorners().empty());
    EXPECT_EQ(font->lineWidth(std::string_view("")), 0);
    // Returns the advance, so a caller can place the next glyph. The glyph itself sits at its
    // offsets of 1 and 2 from the given point.
    EXPECT_EQ(font->drawGlyph('A', 10, 10), 12);
    corners = glyphCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 11.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 12.0f);
}

TEST_F(FontTest, OneTextIsOneBatchInItsColour) {
    font->setColor(TS_COLOR(0xFF00FF00u));
    font->drawText(0, 0, "ABCABC");
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 1u);
    // Six glyphs of four vertices each.
    EXPECT_EQ(draws[0].vertexCount, 24);
    EXPECT_EQ(draws[0].vertices[5].color, 0xFF00FF00u);
}

TEST_F(FontTest, PrintFormatsBothKinds) {
    font->print(0, 0, "%s%d", "A", 7);
    // The font has no digits, so the 7 appears as the question mark; what counts is that two
    // glyphs were drawn.
    EXPECT_EQ(glyphCorners().size(), 2u);
    font->wprint(0, 0, u"%03i", 7);
    EXPECT_EQ(glyphCorners().size(), 3u);
    // The cast gives the null pointer the type that %s expects.
    font->wprint(0, 0, u"%s", static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(glyphCorners().empty()) << "a missing string draws nothing";
}

TEST_F(FontTest, AttachedTextUsesTheWorldTransformAndItsOwnAlignment) {
    TS_TRANSFORM3 parent;
    parent.position = {300, 0, 0};
    TS_TRANSFORM3 holder;
    holder.position = {10, 20, 0};
    holder.parent = &parent;
    font->setAlignment(HS_UL);
    font->drawAttached(holder, HS_MR, u"AB");
    auto corners = glyphCorners();
    ASSERT_EQ(corners.size(), 2u);
    // The holder's world position is 300 + 10 = 310. HS_MR then moves the wide text left by its
    // full width of 21 and up by 10, half a line.
    EXPECT_FLOAT_EQ(corners[0].x, 310.0f - 21 + 1);
    EXPECT_FLOAT_EQ(corners[0].y, 20.0f - 10 + 2);
    EXPECT_EQ(font->alignment(), HS_UL) << "for this call only";
    // The font must not stay linked to the holder, which is a local object and may be gone at the
    // next draw.
    EXPECT_EQ(font->transform().parent, nullptr);
}

TEST(WideFormat, Conversions) {
    char16_t out[64];
    struct Case {
        const char* what;
        int32_t result;
        std::u16string text;
    };
    // Copies the text out of the shared buffer at once, because the next call writes over it. The
    // braces below are evaluated from left to right, so each copy belongs to its own call.
    auto run = [&](int32_t result) { return Case{"", result, std::u16string(out)}; };
    const Case cases[] = {
        {"zero padded", 3, u"007"},
        {"string padded", 5, u"   ab"},
        {"percent", 4, u"100%"},
        {"space padded int", 6, u"  42 x"},
        {"unknown letter", 2, u"qz"},
        {"float with precision", 4, u"3.14"},
        {"long flag and width", 3, u" 12"},
        {"negative", 4, u"-005"},
    };
    // Paired with cases by position only, so a new entry has to go to the same place in both
    // lists. An unknown letter loses just its percent sign, the l in %3ld changes nothing, and the
    // width of %04d includes the minus sign.
    const Case got[] = {
        run(wideFormat(out, 64, u"%03i", 7)),  run(wideFormat(out, 64, u"%5s", u"ab")),
        run(wideFormat(out, 64, u"100%%")),    run(wideFormat(out, 64, u"%4d x", 42)),
        run(wideFormat(out, 64, u"%qz")),      run(wideFormat(out, 64, u"%.2f", 3.14159)),
        run(wideFormat(out, 64, u"%3ld", 12)), run(wideFormat(out, 64, u"%04d", -5)),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(got[i].result, cases[i].result) << cases[i].what;
        EXPECT_TRUE(got[i].text == cases[i].text) << cases[i].what;
    }
}

TEST(WideFormat, LimitsAndMissingParts) {
    // Room for three characters and the closing zero.
    char16_t out[4];
    EXPECT_EQ(wideFormat(out, 4, u"abc"), 3) << "exactly fits with its zero";
    // A text that does not fit gives -1 instead of a length, yet the buffer still holds a closed
    // string.
    EXPECT_EQ(wideFormat(out, 4, u"abcdef"), -1);
    EXPECT_TRUE(std::u16string(out) == u"abc") << "cut where it filled up";
    // The padding counts against the room too: the number is one digit, the field nine wide.
    EXPECT_EQ(wideFormat(out, 4, u"%9d", 1), -1);
    // With no buffer, no format or no room the result is 0, the same as for an empty text, so 0
    // alone does not tell a caller that something was missing.
    EXPECT_EQ(wideFormat(nullptr, 4, u"abc"), 0);
    EXPECT_EQ(wideFormat(out, 4, nullptr), 0);
    EXPECT_EQ(wideFormat(out, 0, u"abc"), 0);
    EXPECT_EQ(wideFormat(out, 4, u"%s", static_cast<const char16_t*>(nullptr)), 0);
    EXPECT_EQ(wideFormat(out, 4, u"x%"), 1) << "a lone % at the end ends the format";
}

TEST(FontRef, ReadsNameColourAndAlignment) {
    gFontList fonts;
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(kFont));
    TC_FONT* score = nullptr;
    {
        auto font = std::make_unique<TC_FONT>(d, nullptr);
        // The plain pointer stays good after the move, since the list takes over the font object
        // itself and does not copy it.
        score = font.get();
        ASSERT_TRUE(fonts.addFont("score", std::move(font)));
    }
    EXPECT_FALSE(fonts.addFont("score", std::make_unique<TC_FONT>(d, nullptr)));
    EXPECT_EQ(fonts.findFont("score"), score) << "the first one stays";

    pugi::xml_document layout;
    // Four cases: a complete reference, a name that is not in the list, a colour without a name,
    // and a colour without alpha digits.
    ASSERT_TRUE(layout.load_string(
        "<w><a fntName='score' fntColor='FF00FF00' fntHotSpot='HS_MR'/>"
        "<b fntName='nothing'/><c fntColor='FFFFFFFF'/><e fntName='score' fntColor='0x00FF00'/>"
        "</w>"));
    TS_FONT_REF ref;
    EXPECT_TRUE(ref.readFontRef(layout.child("w").child("a"), &fonts));
    EXPECT_EQ(ref.font, score);
    EXPECT_EQ(ref.color.argb, 0xFF00FF00u) << "opaque green";
    EXPECT_EQ(ref.alignment, HS_MR);
    // apply() writes the stored colour and alignment into the shared font, where they stay until
    // someone changes them.
    EXPECT_TRUE(ref.apply());
    EXPECT_EQ(score->color().argb, 0xFF00FF00u);
    EXPECT_EQ(score->alignment(), HS_MR);

    TS_FONT_REF missing;
    EXPECT_FALSE(missing.readFontRef(layout.child("w").child("b"), &fonts));
    EXPECT_EQ(missing.font, nullptr);
    // The name is kept even though no font was found for it.
    EXPECT_EQ(missing.fontName, "nothing");
    EXPECT_FALSE(missing.apply()) << "its holder draws no text";

    TS_FONT_REF untouched;
    EXPECT_FALSE(untouched.readFontRef(layout.child("w").child("c"), &fonts));
    EXPECT_EQ(untouched.color.argb, 0xFFFFFFFFu) << "no fntName: nothing is read";
    // Without a list the reading fails, even for an element that is complete.
    EXPECT_FALSE(untouched.readFontRef(layout.child("w").child("a"), nullptr));

    TS_FONT_REF transparent;
    EXPECT_TRUE(transparent.readFontRef(layout.child("w").child("e"), &fonts));
    EXPECT_EQ(transparent.color.argb, 0x0000FF00u) << "six digits give alpha 0";
    // This element names no hot spot, so the alignment is HS_UL.
    EXPECT_EQ(transparent.alignment, HS_UL);
}

} // namespace
