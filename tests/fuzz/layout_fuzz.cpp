// The layout loader on any XML: every widget element, attribute and value form, nested
// containers and scripts; the widgets built are attached, drawn once and destroyed.
#include "engine/gui/gui_object.h"
#include "engine/gui/layout_loader.h"
#include "tests/fuzz/engine_bench.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_bench::begin();
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    {
        TAM::gGui gui;
        TAM::loadLayout(gui, document.document_element());
        gui.attach();
        gui.render();
        gui.detach();
        // By name as well: the first child whose NAME matches.
        TAM::loadLayout(gui, document.document_element(), std::string("main"));
    }
    fuzz_bench::settle();
    return 0;
}
