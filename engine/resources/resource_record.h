#pragma once
// One known data file of the repository and the data folder (or archive) it was listed from.
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TAM {

struct TS_RESOURCE {
    // What the handle is.
    enum Kind : int32_t {
        KIND_NOTHING = 0,
        KIND_BYTES = 1, // raw bytes between reading and conversion
        KIND_TEXTURE = 2,
        KIND_SOUND = 3,
        KIND_XML = 4,
        KIND_DATA = 5, // raw bytes handed to a caller
    };

    std::string name;      // the bare file name, or the entry name inside an archive
    std::string container; // the data folder, relative to the resources folder; "" for main
    std::string password;  // archive password; empty for none
    uint32_t size = 0;     // bytes held while raw bytes are loaded
    void* handle = nullptr;
    int32_t useCount = 0;
    int32_t kind = KIND_NOTHING;
    bool loaded = false;
    bool unloadRequested = false;

    // Folder files count their final zero byte in size, archive entries do not; both buffers
    // end with one zero byte after the content.
    bool zeroCounted = false;
    std::vector<uint8_t> bytes;
    std::unique_ptr<pugi::xml_document> document;

    // The file's own bytes, without a counted final zero.
    uint32_t contentSize() const { return zeroCounted && size > 0 ? size - 1 : size; }
};

struct TS_RESOURCE_CONTAINER {
    std::string folder; // the name the folder was added with
    std::string password;
    std::map<std::string, std::unique_ptr<TS_RESOURCE>> records;
    bool removing = false;
};

} // namespace TAM
