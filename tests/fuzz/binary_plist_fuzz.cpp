// The binary property-list reader on any bytes after the "bplist00" header. Whatever it reads
// must write back and read again to the same bytes.
#include "engine/resources/plist.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes = "bplist00";
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0) {
        bytes.clear();
    }
    bytes.append(reinterpret_cast<const char*>(data), size);
    TAM::gAny value;
    try {
        TAM::readPlist(value, bytes.data(), bytes.size());
    } catch (const TAM::gPlistError&) {
        return 0;
    }
    std::vector<uint8_t> written = TAM::writeBinaryPlistBytes(value);
    TAM::gAny again;
    TAM::readPlist(again, written.data(), written.size());
    if (TAM::writeBinaryPlistBytes(again) != written) {
        std::abort();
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
    return 0;
}
