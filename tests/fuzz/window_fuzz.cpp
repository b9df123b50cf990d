// A window file on any XML: the window's attributes, effects, background sprite, sounds and
// its GUI layout; the window is attached, drawn once, detached and destroyed.
#include "engine/gui/window.h"
#include "tests/fuzz/engine_bench.h"

#include <pugixml.hpp>

namespace {

class FuzzWindow : public TAM::G_WINDOW {
public:
    explicit FuzzWindow(const pugi::xml_node& element) : G_WINDOW(element) {}
    void onCommand(int32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_bench::begin();
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    {
        FuzzWindow window(document.document_element());
        window.attach();
        window.render();
        window.detach(true);
    }
    fuzz_bench::settle();
    return 0;
}
