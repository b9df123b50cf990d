#pragma once
// Event delivery: gListener keeps one closure per event id; gEventHub delivers events to every
// registered listener, at once or, for plain events, in a batch once per frame.
//
// A listener belongs to the hubs it was added to only while it lives: its destructor takes it
// out of each of them, so windows, screens and scenes that die never leave a pointer behind.
// Removal is safe at any time, also from inside a handler while the hub is delivering.
#include "engine/core/any.h"

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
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

class gEventHub;

namespace events_detail {
// An event raised with values of another kind than the closure stored for its id: a programming
// error. Printed to standard error; a debug build stops on an assertion.
void closureKindMismatch(int32_t id, const std::type_info& stored, const std::type_info& raised);
} // namespace events_detail

class gListener {
public:
    gListener() = default;
    // A copy hears the same ids but belongs to no hub: registration is the object's own.
    gListener(const gListener& other) : closures_(other.closures_) {}
    gListener& operator=(const gListener& other) {
        closures_ = other.closures_;
        return *this;
    }
    // Leaves every hub it was added to.
    ~gListener();

    // Stores the closure for id unless id already has one: the first registration wins.
    template <typename... Args> void listen(int32_t id, gClosure<Args...> closure) {
        closures_.emplace(id, boost::any(closure));
    }
    template <typename... Args>
    void listen(int32_t id, void* context, void (*function)(void*, Args...)) {
        listen(id, gClosure<Args...>{context, function});
    }

    bool listens(int32_t id) const { return closures_.count(id) != 0; }

    // Leaves every hub now. An object that raises or handles events while its own destructor
    // runs calls this first, so no handler reaches its half-destroyed members.
    void stopListening();
    // The hubs it is registered with.
    const std::vector<gEventHub*>& hubs() const { return hubs_; }

    // Calls the closure stored for id when it is of the kind the arguments make; answers true
    // when a closure was called. A closure of another kind is a programming error (see
    // events_detail::closureKindMismatch) and is never called.
    template <typename... Args> bool deliverWith(int32_t id, Args... args) const {
        auto it = closures_.find(id);
        if (it == closures_.end()) {
            return false;
        }
        const auto* closure = boost::any_cast<gClosure<Args...>>(&it->second);
        if (closure == nullptr) {
            events_detail::closureKindMismatch(id, it->second.type(), typeid(gClosure<Args...>));
            return false;
        }
        if (closure->function == nullptr) {
            return false;
        }
        // Copied first: the handler may destroy this listener.
        auto function = closure->function;
        void* context = closure->context;
        function(context, args...);
        return true;
    }

    // Plain event.
    bool deliver(int32_t id) const { return deliverWith<>(id); }

private:
    friend class gEventHub;

    std::map<int32_t, boost::any> closures_;
    std::vector<gEventHub*> hubs_;
};

class gEventHub {
public:
    gEventHub() = default;
    gEventHub(const gEventHub&) = delete;
    gEventHub& operator=(const gEventHub&) = delete;
    // Forgets every listener; they no longer point to it. Never destroy a hub from inside one
    // of its own deliveries.
    ~gEventHub();

    // Appends the listener unless it is already registered; listeners are not owned.
    void addListener(gListener* listener);
    // Takes the listener out; true when it was registered. Safe during delivery: a listener
    // removed while an event is on its way is not called by it any more, and the others are
    // still called in order.
    bool removeListener(gListener* listener);
    // Plain event, at once or appended to the pending batch.
    void raise(int32_t id, bool later = false);
    // Delivers every pending id in order, including ids raised while dispatching.
    void dispatchPending();
    void raiseNamed(int32_t id, const std::string& name, gAny* value);
    // An event with values of the game's own kinds, delivered at once.
    template <typename... Args> void raiseWith(int32_t id, Args... args) {
        Delivery delivery(*this);
        // Walk by index and re-read the size: handlers may add listeners (they hear this event
        // too) or remove them (their slot is emptied until the outermost delivery ends).
        for (size_t i = 0; i < listeners_.size(); ++i) {
            if (gListener* listener = listeners_[i]) {
                listener->deliverWith<Args...>(id, args...);
            }
        }
    }

    // The registered listeners, in registration order.
    std::vector<gListener*> listeners() const;
    const std::vector<int32_t>& pending() const { return pending_; }

private:
    // Marks a delivery in progress; the outermost one closes the slots of removed listeners.
    class Delivery {
    public:
        explicit Delivery(gEventHub& hub) : hub_(hub) { ++hub_.delivering_; }
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        gEventHub& hub_;
    };

    std::vector<int32_t> pending_;
    std::vector<gListener*> listeners_;
    int delivering_ = 0;
    bool emptied_ = false;
};

} // namespace TAM
