#include "engine/core/events.h"

#include <algorithm>

namespace TAM {

void gEventHub::addListener(gListener* listener) {
    if (listener == nullptr ||
        std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
        return;
    }
    listeners_.push_back(listener);
}

void gEventHub::raise(int32_t id, bool later) {
    if (later) {
        pending_.push_back(id);
        return;
    }
    raiseWith<>(id);
}

void gEventHub::dispatchPending() {
    // Handlers may raise more events for later; they join this same batch.
    for (size_t i = 0; i < pending_.size(); ++i) {
        int32_t id = pending_[i];
        raiseWith<>(id);
    }
    pending_.clear();
}

void gEventHub::raiseNamed(int32_t id, const std::string& name, gAny* value) {
    raiseWith<const std::string&, gAny*>(id, name, value);
}

} // namespace TAM
