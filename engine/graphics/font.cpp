/*
 * Turns a bitmap font description into a glyph table and draws text from it, one textured quad per
 * character. Narrow (8-bit) and wide (16-bit) text share one drawing loop but differ in measuring,
 * alignment and rounding. print and wprint first format into the font's own buffers, the wide one
 * through the small formatter below, and then draw. gFontList keeps fonts by name together with
 * the texture reference each one needs. TS_FONT_REF finds a font there and sets its colour and
 * alignment, which are state of the shared font, so this has to happen before each user's drawing.
 */
#include "engine/graphics/font.h"

#include "engine/graphics/render.h"
#include "engine/graphics/repository_link.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace TAM {

namespace {

// No glyph, line or spacing of any real font comes near this many pixels; holding the values
// of a description (and the spacing a layout sets) to it keeps every sum of them in range.
constexpr int32_t kFontValueBound = 1 << 16;

// A missing node or attribute reads as 0, so an incomplete description still loads.
int32_t intAttribute(const pugi::xml_node& node, const char* name) {
    return std::clamp(node.attribute(name).as_int(0), -kFontValueBound, kFontValueBound);
}

// Widths of long texts are summed wide and held to the range of the result.
int32_t saturated(int64_t value) {
    // The lower end is -INT32_MAX, not INT32_MIN, so that horizontalOffset can negate a width
    // without overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(value, -INT32_MAX, INT32_MAX));
}
int32_t saturated(float value) {
    // std::clamp would let NaN through, and casting NaN to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31. INT32_MAX itself would round up to 2^31 and no
    // longer fit the result.
    return static_cast<int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

int32_t lineCount(std::string_view text) {
    // An empty text counts as one line, and a newline at the end opens another: "a\n" gives 2.
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
}

int32_t lineCount(std::u16string_view text) {
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), u'\n'));
}

// The code of one character: 8-bit text uses each byte as a signed value, wide text each unit.
int32_t codeOf(char c) {
    // Bytes from 128 up become negative codes: 0xE9 is looked up as -23, not 233.
    return static_cast<int32_t>(static_cast<signed char>(c));
}
int32_t codeOf(char16_t c) {
    return static_cast<int32_t>(c);
}

} // namespace

TC_FONT::TC_FONT(const pugi::xml_node& description, TS_TEXTURE* texture, int32_t bufferSize)
    : bufferSize_(std::max(bufferSize, 600)), buffer_(static_cast<size_t>(bufferSize_), '\0'),
      wideBuffer_(static_cast<size_t>(bufferSize_), u'\0') {
    // The quad works through a pointer to this font's own transform_, so setScale, setRotation and
    // drawAttached act on it without rebuilding the quad.
    if (quad_.build(TS_IMAGE_REGION(texture), &transform_) != 1) {
        quad_.transform = &transform_;
    }
    if (texture != nullptr) {
        // At least 1, because readDescription divides by these sizes.
        textureWidth_ = std::max(texture->width, 1);
        textureHeight_ = std::max(texture->height, 1);
    }
    pugi::xml_node font = description;
    // Accepts the font element itself or a node that contains it, such as the whole document. If
    // neither fits, the node is null, no glyphs are read and drawLines draws nothing.
    if (font && std::strcmp(font.name(), "font") != 0) {
        font = font.child("font");
    }
    readDescription(font);
}

void TC_FONT::setLetterSpace(int32_t pixels) {
    // Bounded like the glyph values, so the sum of letter space and advance stays within 131072
    // either way.
    letterSpace_ = std::clamp(pixels, -kFontValueBound, kFontValueBound);
}

void TC_FONT::setLineSpace(int32_t pixels) {
    lineSpace_ = std::clamp(pixels, -kFontValueBound, kFontValueBound);
}

void TC_FONT::readDescription(const pugi::xml_node& font) {
    if (!font) {
        return;
    }
    lineHeight_ = intAttribute(font.child("common"), "lineHeight");
    // The page file is the texture's name; the texture itself comes from the caller.
    (void)font.child("pages").first_child().attribute("file");
    pugi::xml_node chars = font.child("chars");
    pugi::xml_node first = chars.first_child();
    // The first child of chars must be a char element, otherwise no glyph is read at all.
    if (!first || std::strcmp(first.name(), "char") != 0) {
        return;
    }
    const float tw = static_cast<float>(textureWidth_);
    const float th = static_cast<float>(textureHeight_);
    for (pugi::xml_node c = chars.child("char"); c; c = c.next_sibling("char")) {
        TS_GLYPH g;
        g.id = intAttribute(c, "id");
        int32_t x = intAttribute(c, "x");
        int32_t y = intAttribute(c, "y");
        g.width = intAttribute(c, "width");
        g.height = intAttribute(c, "height");
        g.xOffset = intAttribute(c, "xoffset");
        g.yOffset = intAttribute(c, "yoffset");
        g.xAdvance = intAttribute(c, "xadvance");
        // Pixel positions become fractions of the texture: x = 64 and width = 32 in a texture 256
        // wide give left 0.25 and right 0.375.
        g.left = static_cast<float>(x) / tw;
        g.top = static_cast<float>(y) / th;
        g.right = static_cast<float>(x + g.width) / tw;
        g.bottom = static_cast<float>(y + g.height) / th;
        // When an id occurs twice, the later entry replaces the earlier one.
        glyphs_[g.id] = g;
    }
}

const TS_GLYPH* TC_FONT::findGlyph(int32_t code) const {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    // Codes the font lacks are shown as a question mark. Null comes back only when the font has no
    // question mark either, so callers must check for it.
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

int32_t TC_FONT::advance(int32_t code) const {
    // There is no fallback here: a code without its own glyph advances by 0.
    auto it = glyphs_.find(code);
    return it != glyphs_.end() ? it->second.xAdvance : 0;
}

// Measures up to the first newline, adding glyph width and letter space: widths 8 and 10 with a
// letter space of 1 give 20. One character with neither a glyph nor the fallback makes the whole
// result 0.
int32_t TC_FONT::lineWidth(std::string_view text) const {
    int64_t width = 0;
    for (char c : text) {
        if (c == '\n') {
            break;
        }
        const TS_GLYPH* g = findGlyph(codeOf(c));
        if (g == nullptr) {
            return 0;
        }
        width += g->width + letterSpace_;
    }
    return saturated(width);
}

int32_t TC_FONT::lineWidth(std::u16string_view text) const {
    int32_t width = 0;
    const float scaleX = transform_.scale.x;
    for (char16_t c : text) {
        if (c == u'\n') {
            break;
        }
        const TS_GLYPH* g = findGlyph(codeOf(c));
        if (g != nullptr && g->xAdvance > 0) {
            // Cut to whole pixels after each character, as drawLines does with its wide pen, so
            // measured and drawn widths agree. With scale 0.5 and two advances of 5 the width goes
            // 2.5 to 2, then 4.5 to 4.
            width = saturated(static_cast<float>(width) +
                              static_cast<float>(letterSpace_ + g->xAdvance) * scaleX);
        }
    }
    return width;
}

// Gives the shift from the anchor to the left edge of a line: for 1, 4 and 7 half the width back,
// for 5 and 8 the whole width.
int32_t TC_FONT::horizontalOffset(int32_t alignment, int32_t w, bool wide) const {
    switch (alignment) {
    case 1:
    case 4:
    case 7:
        return wide ? -(w / 2) : static_cast<int32_t>(static_cast<float>(w) * -0.5f);
    case 2:
        return wide ? -w : 0;
    case 5:
    case 8:
        return -w;
    default:
        return 0;
    }
}

int32_t TC_FONT::verticalOffset(int32_t alignment, int32_t lines, bool wide) const {
    // Multiplied in 64 bits: a line height of 65536 with 32768 lines would already overflow 32
    // bits.
    const int32_t block = saturated(int64_t{lineHeight_} * lines);
    const auto negativeHalf = static_cast<int32_t>(static_cast<float>(block) * -0.5f);
    // Narrow and wide text use different shifts. With line height 20 and three lines the block is
    // 60: alignment 4 gives -60 for narrow and -30 for wide text, alignment 7 gives 0 and 29.
    switch (alignment) {
    case 0:
        return wide ? 0 : block / 2;
    case 1:
        return block / 2;
    case 2:
        return 0;
    case 3:
    case 4:
    case 5:
        return wide ? negativeHalf : -block;
    case 6:
    case 7:
        return wide ? block / 2 - 1 : 0;
    case 8:
        return wide ? block / 2 - 1 : -block;
    default:
        return 0;
    }
}

template <typename Text> void TC_FONT::drawLines(float x, float y, Text text, bool wide) {
    if (text.empty() || glyphs_.empty()) {
        return;
    }
    const float scaleX = transform_.scale.x;
    const float scaleY = transform_.scale.y;
    float pen = 0.0f;
    int32_t line = 0;
    // Each line is aligned by its own width, so dx is worked out here for the first line and again
    // after each newline.
    float dx = static_cast<float>(horizontalOffset(alignment_, lineWidth(text), wide));
    const float dy = static_cast<float>(verticalOffset(alignment_, lineCount(text), wide));
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t code = codeOf(text[i]);
        // Code 10 is the newline. It draws nothing, and lineWidth of the remaining text stops at
        // the next newline, so it measures just the line that begins here.
        if (code == 10) {
            pen = 0.0f;
            ++line;
            dx = static_cast<float>(
                horizontalOffset(alignment_, lineWidth(text.substr(i + 1)), wide));
            continue;
        }
        const TS_GLYPH* g = findGlyph(code);
        if (g != nullptr) {
            float gx = x + pen + dx;
            // Wide glyphs start on whole pixels. The glyph's own offset is added after the cut.
            if (wide) {
                gx = std::trunc(gx);
            }
            gx += static_cast<float>(g->xOffset);
            float gy = static_cast<float>(lineHeight_ + lineSpace_) * static_cast<float>(line) +
                       dy + y + static_cast<float>(g->yOffset) * scaleY;
            quad_.drawRegion(gx, gy, g->left, g->top, g->right, g->bottom,
                             static_cast<float>(g->width), static_cast<float>(g->height));
        }
        if (!wide) {
            // Narrow text advances unscaled, and a character without any glyph still takes up the
            // letter space.
            pen += static_cast<float>(letterSpace_ + (g != nullptr ? g->xAdvance : 0));
        } else if (g != nullptr && g->xAdvance != 0) {
            pen = std::trunc(static_cast<float>(letterSpace_ + g->xAdvance) * scaleX + pen);
        }
    }
}

void TC_FONT::drawText(float x, float y, std::string_view text) {
    drawLines(x, y, text, false);
}

void TC_FONT::drawWideText(float x, float y, std::u16string_view text) {
    drawLines(x, y, text, true);
}

void TC_FONT::print(float x, float y, const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    // At most buffer size - 4 characters, as the buffer was always meant to keep spare room.
    int written =
        std::vsnprintf(buffer_.data(), static_cast<size_t>(bufferSize_ - 3), format, arguments);
    va_end(arguments);
    // Negative means a formatting error. A text that was too long gives a large positive count
    // instead and is drawn cut off.
    if (written < 0) {
        return;
    }
    drawText(x, y, std::string_view(buffer_.data()));
}

void TC_FONT::wprint(float x, float y, const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int32_t written = wideFormatV(wideBuffer_.data(), bufferSize_, format, arguments);
    va_end(arguments);
    // 0 means there is nothing to draw. The -1 of a cut text passes, because the buffer then holds
    // a terminated beginning that can be drawn.
    if (written == 0) {
        return;
    }
    drawWideText(x, y, std::u16string_view(wideBuffer_.data()));
}

int32_t TC_FONT::drawGlyph(int32_t code, float x, float y) {
    const TS_GLYPH* g = findGlyph(code);
    if (g == nullptr) {
        return 0;
    }
    quad_.drawRegion(x + static_cast<float>(g->xOffset), y + static_cast<float>(g->yOffset),
                     g->left, g->top, g->right, g->bottom, static_cast<float>(g->width),
                     static_cast<float>(g->height));
    // Returned so that the caller can place the next glyph. Neither letter space nor alignment
    // takes part here.
    return g->xAdvance;
}

void TC_FONT::drawAttached(const TS_TRANSFORM3& placed, int32_t alignment,
                           std::u16string_view text) {
    const TS_TRANSFORM3 parent = placed.world();
    const TS_TRANSFORM3* savedParent = transform_.parent;
    const int32_t savedAlignment = alignment_;
    // parent is a local, so the saved pointer must be put back before returning, or transform_
    // would point at a dead object. The alignment is borrowed and restored in the same way.
    transform_.parent = &parent;
    alignment_ = alignment;
    drawWideText(0.0f, 0.0f, text);
    transform_.parent = savedParent;
    alignment_ = savedAlignment;
}

void TC_FONT::setColor(TS_COLOR color) {
    color_ = color;
    quad_.setColor(color);
}

void TC_FONT::setScale(float x, float y) {
    // The x scale also changes the layout of wide text, whose advances are multiplied by it.
    transform_.scale = {x, y, 1.0f};
}

void TC_FONT::setRotation(float angle) {
    transform_.rotation.z = angle;
}

// -- the wide formatter -----------------------------------------------------------------------

namespace {

// Output with a fixed room; false once a character no longer fits (one place stays for the
// terminating zero).
struct WideOut {
    char16_t* out;
    int32_t room;
    int32_t count = 0;
    bool put(char16_t c) {
        if (count >= room) {
            return false;
        }
        out[count++] = c;
        return true;
    }
    bool pad(char16_t c, int32_t n) {
        // A zero or negative n writes nothing, so callers can pass width - length unchecked.
        for (int32_t i = 0; i < n; ++i) {
            if (!put(c)) {
                return false;
            }
        }
        return true;
    }
};

// Moves p past the digits. Without any digit it returns 0 and leaves p where it was.
int32_t readNumber(const char16_t*& p) {
    int32_t value = 0;
    while (*p >= u'0' && *p <= u'9') {
        // Widths beyond the buffer only pad until it is full; the cap keeps the sum in range.
        value = std::min(value * 10 + (*p - u'0'), 100000);
        ++p;
    }
    return value;
}

bool putDigits(WideOut& out, const char* digits, int32_t width, bool zero) {
    auto length = static_cast<int32_t>(std::strlen(digits));
    bool negative = digits[0] == '-';
    // For "-42" with width 6 the sign is written first, then width 5 less length 2 gives three
    // zeros: -00042. Without the zero flag it is three spaces and -42.
    if (zero && negative) {
        // The sign goes before the zeros.
        if (!out.put(u'-')) {
            return false;
        }
        ++digits;
        --width;
        --length;
    }
    if (!out.pad(zero ? u'0' : u' ', width - length)) {
        return false;
    }
    for (const char* d = digits; *d != '\0'; ++d) {
        if (!out.put(static_cast<char16_t>(*d))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Understands %, an optional 0, width, .precision and l, then s, i, d, u or f. Returns the number
// of characters written, or -1 when the output was cut to the buffer; both leave the text
// terminated. Null pointers or a size of 0 or less return 0 with the buffer untouched.
int32_t wideFormatV(char16_t* buffer, int32_t size, const char16_t* format, va_list arguments) {
    if (buffer == nullptr || size <= 0 || format == nullptr) {
        return 0;
    }
    WideOut out{buffer, size - 1};
    auto cut = [&] {
        buffer[out.count] = u'\0';
        return -1;
    };
    const char16_t* p = format;
    while (*p != u'\0') {
        if (*p != u'%') {
            if (!out.put(*p++)) {
                return cut();
            }
            continue;
        }
        ++p;
        if (*p == u'%') {
            ++p;
            if (!out.put(u'%')) {
                return cut();
            }
            continue;
        }
        bool zero = false;
        if (*p == u'0') {
            zero = true;
            ++p;
        }
        int32_t width = readNumber(p);
        int32_t precision = -1;
        if (*p == u'.') {
            ++p;
            precision = std::min(readNumber(p), 60);
        }
        // One l is skipped, so %ls takes the same char16_t text as %s.
        if (*p == u'l') {
            ++p;
        }
        char16_t conversion = *p;
        // A format that ends inside a conversion stops there, and the text written so far counts
        // as the result.
        if (conversion == u'\0') {
            break;
        }
        ++p;
        bool ok = true;
        char digits[160];
        switch (conversion) {
        case u's': {
            const char16_t* text = va_arg(arguments, const char16_t*);
            // A null string ends the formatting with 0, so wprint draws nothing, not even the text
            // before it.
            if (text == nullptr) {
                buffer[out.count] = u'\0';
                return 0;
            }
            auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(text));
            // Padding goes on the left and is made of spaces even with the zero flag. The
            // precision does not shorten the text.
            ok = out.pad(u' ', width - length);
            for (const char16_t* t = text; ok && *t != u'\0'; ++t) {
                ok = out.put(*t);
            }
            break;
        }
        case u'i':
        case u'd':
            std::snprintf(digits, sizeof digits, "%d", va_arg(arguments, int));
            ok = putDigits(out, digits, width, zero);
            break;
        case u'u':
            std::snprintf(digits, sizeof digits, "%u", va_arg(arguments, unsigned));
            ok = putDigits(out, digits, width, zero);
            break;
        case u'f': {
            double value = va_arg(arguments, double);
            char pattern[32];
            int32_t w = std::min(width, 100);
            if (precision >= 0) {
                // Rebuilds a narrow pattern for snprintf: %08.2f gives zero, w = 8 and precision =
                // 2, and 3.14159 comes out as 00003.14. The padding is done by snprintf, so
                // putDigits is not used.
                std::snprintf(pattern, sizeof pattern, "%%%s%d.%df", zero ? "0" : "", w, precision);
            } else {
                std::snprintf(pattern, sizeof pattern, "%%%s%df", zero ? "0" : "", w);
            }
            // Large values are cut to the room of the scratch buffer, never past it.
            std::snprintf(digits, sizeof digits, pattern, value);
            for (const char* d = digits; ok && *d != '\0'; ++d) {
                ok = out.put(static_cast<char16_t>(*d));
            }
            break;
        }
        default:
            // An unknown conversion writes its own letter and takes no argument.
            ok = out.put(conversion);
            break;
        }
        if (!ok) {
            return cut();
        }
    }
    buffer[out.count] = u'\0';
    return out.count;
}

int32_t wideFormat(char16_t* out, int32_t size, const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int32_t written = wideFormatV(out, size, format, arguments);
    va_end(arguments);
    return written;
}

// -- the font list ----------------------------------------------------------------------------

gFontList::~gFontList() {
    clear();
}

int32_t gFontList::loadFonts(const pugi::xml_node& element) {
    int32_t added = 0;
    for (pugi::xml_node entry = element.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }
        std::string name = entry.attribute("name").value();
        std::string textureName = entry.attribute("texture").value();
        std::string xmlName = entry.attribute("xml").value();
        // Checked before anything is fetched, so a skipped entry holds no repository reference.
        // The first font of a name wins.
        if (name.empty() || textureName.empty() || xmlName.empty() || fonts_.count(name) != 0) {
            continue;
        }
        pugi::xml_document* description = repository_link::getXml(xmlName);
        if (description == nullptr) {
            continue;
        }
        TS_TEXTURE* texture = repository_link::getTexture(textureName);
        auto font = std::make_unique<TC_FONT>(*description, texture);
        // The font has copied what it needs into its glyph table, so the description can go. The
        // texture stays referenced in the entry until clear.
        repository_link::releaseXml(description);
        fonts_[name] = Entry{std::move(font), texture};
        ++added;
    }
    return added;
}

bool gFontList::addFont(const std::string& name, std::unique_ptr<TC_FONT> font,
                        TS_TEXTURE* repositoryTexture) {
    // On false the passed font is destroyed with the parameter, but the texture is not released,
    // so that reference stays with the caller. On success clear releases it.
    if (!font || fonts_.count(name) != 0) {
        return false;
    }
    fonts_[name] = Entry{std::move(font), repositoryTexture};
    return true;
}

TC_FONT* gFontList::findFont(const std::string& name) const {
    auto it = fonts_.find(name);
    // The list keeps ownership; the pointer is good until clear.
    return it != fonts_.end() ? it->second.font.get() : nullptr;
}

void gFontList::clear() {
    for (auto& [name, entry] : fonts_) {
        // The font goes first, because its quad was built on the texture released next.
        entry.font.reset();
        repository_link::releaseTexture(entry.texture);
    }
    fonts_.clear();
}

// -- font references --------------------------------------------------------------------------

bool TS_FONT_REF::readFontRef(const pugi::xml_node& element, const gFontList* fonts) {
    if (!element || fonts == nullptr) {
        return false;
    }
    pugi::xml_attribute name = element.attribute("fntName");
    if (!name) {
        return false;
    }
    // The name is kept even if the lookup below fails. A missing colour or hot spot attribute
    // leaves the field as it was.
    fontName = name.value();
    if (pugi::xml_attribute c = element.attribute("fntColor")) {
        color = readHexColor(c.value());
    }
    if (pugi::xml_attribute h = element.attribute("fntHotSpot")) {
        alignment = hotSpotFromName(h.value());
    }
    font = fonts->findFont(fontName);
    return font != nullptr;
}

bool TS_FONT_REF::apply() const {
    if (font == nullptr) {
        return false;
    }
    // Changes the shared font itself, so another reference to the same font may overwrite it. Call
    // this right before drawing.
    font->setColor(color);
    font->setAlignment(alignment);
    return true;
}

} // namespace TAM
