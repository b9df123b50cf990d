/*
 * Carries events from a hub to its registered listeners. Hub and listener each hold a pointer to
 * the other, and both destructors undo the link, so either may die first. While a delivery runs,
 * removed listeners leave empty slots, which are closed when the outermost delivery ends.
 */
#include "engine/core/events.h"

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace TAM {

namespace events_detail {

void closureKindMismatch(int32_t id, const std::type_info& stored, const std::type_info& raised) {
    std::fprintf(stderr,
                 "gEventHub: event %d was raised as %s, but the closure stored for it is %s\n",
                 static_cast<int>(id), boost::core::demangle(raised.name()).c_str(),
                 boost::core::demangle(stored.name()).c_str());
    // Flushed before the assertion, which aborts the process unless NDEBUG is defined.
    std::fflush(stderr);
    assert(!"an event was raised with values of another kind than its closure takes");
}

} // namespace events_detail

gListener::~gListener() {
    stopListening();
}

void gListener::stopListening() {
    // removeListener erases the hub from hubs_; take the list first.
    std::vector<gEventHub*> hubs;
    hubs.swap(hubs_);
    for (gEventHub* hub : hubs) {
        hub->removeListener(this);
    }
}

gEventHub::~gEventHub() {
    for (gListener* listener : listeners_) {
        if (listener != nullptr) {
            // Without this, a listener outliving the hub would later call removeListener on a
            // destroyed object.
            std::erase(listener->hubs_, this);
        }
    }
}

gEventHub::Delivery::~Delivery() {
    // A handler may raise another event: the inner delivery takes the count from 2 to 1 and leaves
    // the slots alone, because the outer loop still uses its index.
    if (--hub_.delivering_ == 0 && hub_.emptied_) {
        std::erase(hub_.listeners_, nullptr);
        hub_.emptied_ = false;
    }
}

void gEventHub::addListener(gListener* listener) {
    if (listener == nullptr ||
        std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
        return;
    }
    // A listener removed and added again during a delivery lands at the end, behind its empty
    // slot, and can still hear the current event.
    listeners_.push_back(listener);
    listener->hubs_.push_back(this);
}

bool gEventHub::removeListener(gListener* listener) {
    if (listener == nullptr) {
        return false;
    }
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) {
        return false;
    }
    std::erase(listener->hubs_, this);
    if (delivering_ > 0) {
        // A delivery walks the list by index: keep the indices, empty the slot.
        *it = nullptr;
        emptied_ = true;
    } else {
        listeners_.erase(it);
    }
    return true;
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
        // Copied out because a handler that raises an event for later may make the vector
        // reallocate.
        int32_t id = pending_[i];
        raiseWith<>(id);
    }
    pending_.clear();
}

void gEventHub::raiseNamed(int32_t id, const std::string& name, gAny* value) {
    // The kinds are spelled out because deduction would turn the name into a plain std::string,
    // and the closure lookup would then fail to match gNamedClosure.
    raiseWith<const std::string&, gAny*>(id, name, value);
}

std::vector<gListener*> gEventHub::listeners() const {
    std::vector<gListener*> live;
    std::copy_if(listeners_.begin(), listeners_.end(), std::back_inserter(live),
                 [](const gListener* listener) { return listener != nullptr; });
    return live;
}

} // namespace TAM
