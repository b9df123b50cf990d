#pragma once
// The text of the last resource error. There is no log: the repository and the file system
// store their message here and then invoke the service's onError callback.
#include <string>

namespace TAM {

extern std::string g_lastError;

// Stores the text in g_lastError and invokes onError.
void reportResourceError(const std::string& text);

} // namespace TAM
