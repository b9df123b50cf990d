// The string table on any XML the repository could hand it.
#include "engine/resources/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto)) {
        return 0;
    }
    TAM::gStringTable table;
    table.load(document, static_cast<int32_t>(size % 4), static_cast<int32_t>(size % 3));
    for (const TAM::gStringEntry& entry : table.entries()) {
        table.wideText(entry.key);
    }
    table.text("missing");
    return 0;
}
