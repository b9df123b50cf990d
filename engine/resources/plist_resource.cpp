#include "engine/resources/plist_resource.h"

#include "engine/resources/plist.h"
#include "engine/resources/repository.h"

#include <exception>
#include <mutex>

namespace TAM {

gPlistResource readPlistResource(TC_REPOSITORY& repository, const std::string& name) {
    gPlistResource result;
    // Find, read and release as one step: the loading worker shares the repository.
    std::lock_guard<std::recursive_mutex> guard(repository.lock());
    TS_RESOURCE* record = repository.find(name);
    if (record == nullptr) {
        result.error = name + ": not found";
        return result;
    }
    result.found = true;
    const uint8_t* bytes = repository.getData(name);
    if (bytes == nullptr) {
        result.error = name + ": cannot be read";
        return result;
    }
    try {
        readPlist(result.value, bytes, record->contentSize());
    } catch (const std::exception& error) { // gPlistError, and memory running out
        result.value = gAny();
        result.error = name + ": " + error.what();
    }
    repository.releaseData(name);
    return result;
}

} // namespace TAM
