// A bitmap-font description on any XML: common, pages and chars; the font then measures and
// draws text of both kinds with every glyph it may hold.
#include "engine/graphics/font.h"
#include "tests/fuzz/engine_bench.h"

#include <pugixml.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_bench::begin();
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    {
        TAM::TC_FONT font(document, fuzz_bench::texture());
        std::string text = "AB?\n\x7f\xC3\xA9 z";
        std::u16string wide = u"AB?\nЖ\u00e9 z";
        font.lineWidth(std::string_view(text));
        font.lineWidth(std::u16string_view(wide));
        font.drawText(0, 0, text);
        font.drawWideText(0, 0, wide);
        for (int32_t code : {-1, 0, 32, 65, 0xFFFF, 0x7FFFFFFF}) {
            font.findGlyph(code);
            font.drawGlyph(code, 1, 1);
        }
    }
    fuzz_bench::settle();
    return 0;
}
