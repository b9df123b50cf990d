#pragma once
// Event delivery: gListener keeps one closure per event id; gEventHub delivers events to every
// registered listener, at once or, for plain events, in a batch once per frame.
#include "engine/core/any.h"

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TAM {

// A context pointer and a plain function taking it first; Args are the event's own values.
template <typename... Args> struct gClosure {
    using Function = void (*)(void* context, Args...);
    void* context = nullptr;
    Function function = nullptr;
};

using gPlainClosure = gClosure<>;
using gNamedClosure = gClosure<const std::string&, gAny*>;

class gListener {
public:
    // Stores the closure for id unless id already has one: the first registration wins.
    template <typename... Args> void listen(int32_t id, gClosure<Args...> closure) {
        closures_.emplace(id, boost::any(closure));
    }
    template <typename... Args>
    void listen(int32_t id, void* context, void (*function)(void*, Args...)) {
        listen(id, gClosure<Args...>{context, function});
    }

    bool listens(int32_t id) const { return closures_.count(id) != 0; }

    // Calls the closure stored for id when it is of the kind the arguments make; a closure of
    // another kind, or none, is left alone. Answers true when a closure was called.
    template <typename... Args> bool deliverWith(int32_t id, Args... args) const {
        auto it = closures_.find(id);
        if (it == closures_.end()) {
            return false;
        }
        const auto* closure = boost::any_cast<gClosure<Args...>>(&it->second);
        if (closure == nullptr || closure->function == nullptr) {
            return false;
        }
        closure->function(closure->context, args...);
        return true;
    }

    // Plain event.
    bool deliver(int32_t id) const { return deliverWith<>(id); }

private:
    std::map<int32_t, boost::any> closures_;
};

class gEventHub {
public:
    // Appends the listener unless it is already registered; listeners are not owned.
    void addListener(gListener* listener);
    // Plain event, at once or appended to the pending batch.
    void raise(int32_t id, bool later = false);
    // Delivers every pending id in order, including ids raised while dispatching.
    void dispatchPending();
    void raiseNamed(int32_t id, const std::string& name, gAny* value);
    // An event with values of the game's own kinds, delivered at once.
    template <typename... Args> void raiseWith(int32_t id, Args... args) {
        // Listeners may register more listeners while handling; walk by index.
        for (size_t i = 0; i < listeners_.size(); ++i) {
            listeners_[i]->deliverWith<Args...>(id, args...);
        }
    }

    const std::vector<gListener*>& listeners() const { return listeners_; }
    const std::vector<int32_t>& pending() const { return pending_; }

private:
    std::vector<int32_t> pending_;
    std::vector<gListener*> listeners_;
};

} // namespace TAM
