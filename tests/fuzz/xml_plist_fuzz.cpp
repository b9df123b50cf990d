// The XML property-list reader on any text. A value it reads that the binary form can hold
// must survive a binary round trip.
#include "engine/resources/plist.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || (size >= 8 && std::memcmp(data, "bplist00", 8) == 0)) {
        return 0;
    }
    TAM::gAny value;
    try {
        TAM::readPlist(value, data, size);
    } catch (const TAM::gPlistError&) {
        return 0;
    }
    TAM::writeXmlPlistDocument(value);
    std::vector<uint8_t> written;
    try {
        written = TAM::writeBinaryPlistBytes(value);
    } catch (const TAM::gPlistError&) {
        return 0; // unsigned values have no binary form
    }
    TAM::gAny again;
    TAM::readPlist(again, written.data(), written.size());
    if (TAM::writeBinaryPlistBytes(again) != written) {
        std::abort();
    }
    return 0;
}
