// Zip archive listing and whole-entry reads (with and without the seed corpus's password) on
// any bytes.
#include "engine/resources/zip_archive.h"

#include <cstdlib>

// No leak is suppressed: the leaks libzip 1.7 has when an entry fails to open on its
// encryption or compression method are kept away by never asking it to (zip_archive.cpp), and
// any other leak is a fault to see.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TAM::hasZipSignature(data, size);
    TAM::gZipArchive archive;
    if (!archive.openMemory(data, size)) {
        return 0;
    }
    std::vector<std::string> names = archive.entryNames();
    size_t tried = 0;
    for (const std::string& name : names) {
        if (++tried > 16) {
            break;
        }
        for (const char* password : {"fuzz-pass", ""}) {
            std::vector<uint8_t> bytes;
            uint32_t entrySize = 0;
            if (archive.readEntry(name, password, bytes, entrySize) == 1 &&
                (bytes.size() != size_t{entrySize} + 1 || bytes[entrySize] != 0)) {
                std::abort();
            }
        }
    }
    return 0;
}
