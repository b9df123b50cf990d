#include "engine/resources/last_error.h"

#include "engine/service/delegate.h"

namespace TAM {

std::string g_lastError;

void reportResourceError(const std::string& text) {
    g_lastError = text;
    serviceCallbacks().onError.invoke(0);
}

} // namespace TAM
