// A sprite description on any XML: FILE, HOT_SPOT, POS, TRANSFORM, COLOR and SIZE; the sprite
// is loaded, drawn once and unloaded, and read a second time over itself.
#include "engine/graphics/sprite.h"
#include "tests/fuzz/engine_bench.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_bench::begin();
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    {
        TAM::G_SPRITE sprite(document.document_element());
        sprite.load();
        sprite.draw();
        sprite.readXml(document.document_element());
        sprite.draw();
        sprite.unload();
    }
    fuzz_bench::settle();
    return 0;
}
