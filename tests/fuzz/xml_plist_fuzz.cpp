// The XML property-list reader on any text. A value it reads that the binary form can hold
// must survive a binary round trip.
#include "engine/resources/plist.h"

#include <cstdlib>
#include <cstring>
#include <string>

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
    // The XML form refuses what XML 1.0 cannot carry (control characters, dates past 9999);
    // whatever it does write must read back.
    std::string xml;
    try {
        xml = TAM::writeXmlPlistDocument(value);
    } catch (const TAM::gPlistError&) {
    }
    if (!xml.empty()) {
        TAM::gAny fromXml;
        TAM::readPlist(fromXml, xml.data(), xml.size());
    }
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
