#pragma once
// Bitmap fonts: TC_FONT reads a BMFont description (font / common / pages / chars) and draws
// text glyph by glyph with one quad on the font texture, so a whole string ends up in one
// renderer batch. 8-bit text (UTF-8 bytes, each a signed code) and wide text (UTF-16 units)
// have their own measuring and alignment rules. gFontList is the game's named list of fonts,
// TS_FONT_REF a font chosen by name in a window's settings.
#include "engine/graphics/mesh.h"

#include <cstdarg>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace TAM {

struct TS_GLYPH {
    int32_t id = 0;
    // Texture coordinates of the glyph image.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xAdvance = 0;
};

class TC_FONT {
public:
    // Builds the glyph quad on the texture and reads the description (the `font` element, or a
    // node holding one). The formatting buffers hold at least 600 characters.
    TC_FONT(const pugi::xml_node& description, TS_TEXTURE* texture, int32_t bufferSize = 600);
    TC_FONT(const TC_FONT&) = delete;
    TC_FONT& operator=(const TC_FONT&) = delete;

    // The glyph of the code, else the glyph of "?", else none.
    const TS_GLYPH* findGlyph(int32_t code) const;
    // The code's own x advance; 0 without a glyph (no "?" in its place).
    int32_t advance(int32_t code) const;
    // Width of the text up to its first line feed.
    int32_t lineWidth(std::string_view text) const;
    int32_t lineWidth(std::u16string_view text) const;

    void drawText(float x, float y, std::string_view text);
    void drawWideText(float x, float y, std::u16string_view text);
    // printf-style formatting into the 8-bit buffer, then drawText.
    void print(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // The wide formatter (wideFormat) into the wide buffer, then drawWideText; nothing is drawn
    // when the formatter answers 0.
    void wprint(float x, float y, const char16_t* format, ...);
    // One glyph with its offsets at (x, y); answers its advance.
    int32_t drawGlyph(int32_t code, float x, float y);
    // Draws the text at the origin of the transform's world transform, with the alignment for
    // this call only.
    void drawAttached(const TS_TRANSFORM3& transform, int32_t alignment, std::u16string_view text);

    // Both held to +-65536 pixels.
    void setLetterSpace(int32_t pixels);
    void setLineSpace(int32_t pixels);
    void setAlignment(int32_t code) { alignment_ = code; }
    void setColor(TS_COLOR color);
    void setScale(float x, float y);
    // Turns every glyph about its own top-left corner (radians).
    void setRotation(float angle);

    int32_t letterSpace() const { return letterSpace_; }
    int32_t lineSpace() const { return lineSpace_; }
    int32_t lineHeight() const { return lineHeight_; }
    int32_t alignment() const { return alignment_; }
    TS_COLOR color() const { return color_; }
    size_t glyphCount() const { return glyphs_.size(); }
    int32_t bufferSize() const { return bufferSize_; }
    TS_TEXTURE* texture() const { return quad_.texture; }
    // The glyph quad and its transform: parent, scale, colour target of the text.
    TC_QUAD& quad() { return quad_; }
    TS_TRANSFORM3& transform() { return transform_; }

    // The alignment offsets of the two kinds of text (lines: 1 + the number of line feeds).
    int32_t horizontalOffset(int32_t alignment, int32_t lineWidth, bool wide) const;
    int32_t verticalOffset(int32_t alignment, int32_t lines, bool wide) const;

private:
    void readDescription(const pugi::xml_node& font);
    template <typename Text> void drawLines(float x, float y, Text text, bool wide);

    TS_TRANSFORM3 transform_;
    TC_QUAD quad_;
    std::map<int32_t, TS_GLYPH> glyphs_;
    int32_t letterSpace_ = 0;
    int32_t lineSpace_ = 0;
    int32_t lineHeight_ = 0;
    int32_t textureWidth_ = 1;
    int32_t textureHeight_ = 1;
    int32_t alignment_ = 0;
    int32_t bufferSize_ = 600;
    TS_COLOR color_;
    std::vector<char> buffer_;
    std::vector<char16_t> wideBuffer_;
};

// The wide formatter: copies the format, replacing %% and the conversions %s (a wide string,
// padded left with spaces to the width), %i and %d (a 32-bit integer padded to the width, with
// zeros under the 0 flag), %f (a double). Answers the characters written; -1 when the buffer
// filled up first (the output is cut there); 0 when the buffer, the format or a string is
// missing. The output always ends with a zero when there is room for one.
int32_t wideFormat(char16_t* out, int32_t size, const char16_t* format, ...);
int32_t wideFormatV(char16_t* out, int32_t size, const char16_t* format, va_list arguments);

// The game's fonts by name.
class gFontList {
public:
    gFontList() = default;
    gFontList(const gFontList&) = delete;
    gFontList& operator=(const gFontList&) = delete;
    ~gFontList();

    // Reads every child (any element name) with the attributes name, texture and xml, the
    // last two repository names. Entries missing one of them, repeating a name or whose
    // description cannot be read are skipped. Answers the number of fonts added.
    int32_t loadFonts(const pugi::xml_node& element);
    // Adds a font made elsewhere; false (and the font is dropped) when the name is taken.
    bool addFont(const std::string& name, std::unique_ptr<TC_FONT> font,
                 TS_TEXTURE* repositoryTexture = nullptr);
    TC_FONT* findFont(const std::string& name) const;
    size_t size() const { return fonts_.size(); }
    // Destroys every font and gives their textures back to the repository.
    void clear();

private:
    struct Entry {
        std::unique_ptr<TC_FONT> font;
        TS_TEXTURE* texture = nullptr; // the repository's use, released with the font
    };
    std::map<std::string, Entry> fonts_;
};

// A font chosen by name (fntName, fntColor, fntHotSpot attributes of a window's settings).
struct TS_FONT_REF {
    TC_FONT* font = nullptr; // not owned
    std::string fontName;
    TS_COLOR color;
    int32_t alignment = HS_UL;

    // Fills the reference from the element's attributes; true when the font was found. False
    // at once (nothing changed) without an element, a font list or an fntName attribute.
    bool readFontRef(const pugi::xml_node& element, const gFontList* fonts);
    // Gives the font the reference's colour and alignment; false without a font.
    bool apply() const;
};

} // namespace TAM
