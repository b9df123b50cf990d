#pragma once
// Reading a property list out of the repository by its resource name.
//
//   TAM::gPlistResource settings = TAM::readPlistResource(*TAM::g_repository, "game.plist");
//   if (settings) {
//       TAM::gAnyDict values(*settings.value.as<TAM::gAnyMap>());
//   } else if (settings.found) {
//       std::fprintf(stderr, "%s\n", settings.error.c_str()); // damaged, not missing
//   }
#include "engine/core/any.h"

#include <string>

namespace TAM {

class TC_REPOSITORY;

struct gPlistResource {
    // The dictionary the file holds, when it was read.
    gAny value;
    // Whether the repository knows the name at all.
    bool found = false;
    // Empty when read; otherwise "<name>: " and what went wrong.
    std::string error;

    bool ok() const { return found && error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Reads the named resource (XML or binary form) as a property list. A name the repository does
// not know answers found = false without raising a resource error.
gPlistResource readPlistResource(TC_REPOSITORY& repository, const std::string& name);

} // namespace TAM
