/*
 * Checks how a hub passes events to listeners through closures stored by id. Handlers are static
 * functions that get their listener back as an untyped pointer and append to a log, so the tests
 * read the order of calls from that log. A raise with true waits for dispatchPending, while a
 * plain raise is delivered before the call returns. The later tests destroy listeners and hubs in
 * different orders and check that neither side keeps a pointer to the other.
 */
#include "engine/core/events.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using namespace TAM;

namespace {

struct Recorder : gListener {
    std::vector<std::string> log;
    // Read by onChain alone; a test that registers that handler must set it before the event is
    // delivered.
    gEventHub* hub = nullptr;

    static void onFirst(void* self) { static_cast<Recorder*>(self)->log.push_back("first"); }
    static void onSecond(void* self) { static_cast<Recorder*>(self)->log.push_back("second"); }
    static void onChain(void* self) {
        auto* r = static_cast<Recorder*>(self);
        r->log.push_back("chain");
        // Queued rather than delivered on the spot, so event 2 reaches the hub while it is still
        // working through its batch.
        r->hub->raise(2, true);
    }
    static void onTwo(void* self) { static_cast<Recorder*>(self)->log.push_back("two"); }
    static void onNamed(void* self, const std::string& name, gAny* value) {
        // The result of as is dereferenced unchecked, so whoever raises this event must pass a
        // gAny that holds an int32_t.
        static_cast<Recorder*>(self)->log.push_back(name + "=" +
                                                    std::to_string(*value->as<int32_t>()));
    }
};

} // namespace

TEST(EventsTest, FirstRegistrationForAnIdWins) {
    Recorder r;
    r.listen(1, &r, &Recorder::onFirst);
    // A second closure for an id already taken is ignored; it neither replaces the first nor runs
    // after it.
    r.listen(1, &r, &Recorder::onSecond);
    // deliver works without a hub and answers whether a closure is stored for the id: true for 1,
    // false for 9.
    EXPECT_TRUE(r.deliver(1));
    EXPECT_FALSE(r.deliver(9));
    EXPECT_EQ(r.log, (std::vector<std::string>{"first"}));
}

TEST(EventsTest, EventsRaisedLaterDuringDispatchJoinTheSameBatch) {
    gEventHub hub;
    Recorder r;
    r.hub = &hub;
    r.listen(1, &r, &Recorder::onChain);
    r.listen(2, &r, &Recorder::onTwo);
    hub.addListener(&r);
    hub.raise(1, true);
    EXPECT_TRUE(r.log.empty());
    // One call is enough for both events: the handler of 1 queues 2, and the same pass picks it up
    // before the queue counts as empty.
    hub.dispatchPending();
    EXPECT_EQ(r.log, (std::vector<std::string>{"chain", "two"}));
    EXPECT_TRUE(hub.pending().empty());
}

TEST(EventsTest, ListenerAddedTwiceHearsOnce) {
    gEventHub hub;
    Recorder r;
    r.listen(1, &r, &Recorder::onFirst);
    hub.addListener(&r);
    hub.addListener(&r);
    hub.raise(1);
    EXPECT_EQ(r.log.size(), 1u);
}

// Raising an id with values of another kind than its closure takes is a programming error:
// a debug build stops on it, a release build says so on standard error; neither calls it.
TEST(EventsTest, ClosureOfAnotherKindIsAProgrammingError) {
    // The threadsafe style runs the test binary again for a death test instead of continuing in a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    gEventHub hub;
    Recorder r;
    r.listen(5, &r, &Recorder::onFirst); // plain closure
    r.listen(6, &r, &Recorder::onNamed); // named closure
    hub.addListener(&r);
    gAny value(int32_t{3});
    // The wildcards leave room for the different ways compilers spell std::string inside the type
    // name.
    const char* message = "event 5 was raised as .*gClosure<.*string.*gAny.*>, but the "
                          "closure stored for it is TAM::gClosure<>";
    // With NDEBUG defined this macro just runs the statement in this process; otherwise the
    // statement dies in a child. Either way the log of this process must stay empty.
    EXPECT_DEBUG_DEATH(hub.raiseNamed(5, "score", &value), message);
    EXPECT_DEBUG_DEATH(hub.raise(6), "event 6 was raised as TAM::gClosure<>");
    // Kinds deduced from the values differ from a closure that takes a reference.
    EXPECT_DEBUG_DEATH(hub.raiseWith(6, std::string("score"), &value), "event 6");
#ifdef NDEBUG
    // Capturing makes sense in a release build alone, because a debug build would stop at the
    // raise.
    testing::internal::CaptureStderr();
    hub.raise(6);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("event 6 was raised as"),
              std::string::npos);
#endif
    EXPECT_TRUE(r.log.empty());
    hub.raiseNamed(6, "score", &value);
    EXPECT_EQ(r.log, (std::vector<std::string>{"score=3"}));
}

TEST(EventsTest, ListenersHearInRegistrationOrder) {
    gEventHub hub;
    std::vector<std::string> order;
    struct Tagged : gListener {
        std::vector<std::string>* order;
        std::string tag;
        static void on(void* self) {
            auto* t = static_cast<Tagged*>(self);
            t->order->push_back(t->tag);
        }
    };
    Tagged a, b;
    a.order = b.order = &order;
    a.tag = "a";
    b.tag = "b";
    a.listen(1, &a, &Tagged::on);
    b.listen(1, &b, &Tagged::on);
    // Registered in the opposite order to the listen calls, which shows that addListener decides
    // who hears first.
    hub.addListener(&b);
    hub.addListener(&a);
    hub.raise(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

namespace {

// A listener that can destroy other listeners (or itself) from its handler.
struct Mortal : gListener {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::vector<Mortal*> victims; // deleted when this one hears event 1
    bool dieToo = false;

    static void on(void* self) {
        auto* m = static_cast<Mortal*>(self);
        m->log->push_back(m->tag);
        // The list and the flag are copied out first, so the loop reads nothing from m once
        // deletions have begun.
        std::vector<Mortal*> victims = m->victims;
        bool dieToo = m->dieToo;
        for (Mortal* victim : victims) {
            delete victim;
        }
        if (dieToo) {
            // Comes last because m must not be touched after it. Objects of this type therefore
            // have to be created with new.
            delete m;
        }
    }
};

// The hub holds a plain pointer and does not own the listener, so the test or a handler must
// delete it. The log has to outlive it.
Mortal* mortal(gEventHub& hub, std::vector<std::string>& log, const std::string& tag) {
    auto* m = new Mortal();
    m->log = &log;
    m->tag = tag;
    m->listen(1, m, &Mortal::on);
    hub.addListener(m);
    return m;
}

} // namespace

TEST(EventsTest, AListenerLeavesItsHubsWhenItDies) {
    gEventHub first, second;
    std::vector<std::string> log;
    Mortal* a = mortal(first, log, "a");
    second.addListener(a);
    Mortal* b = mortal(first, log, "b");
    EXPECT_EQ(a->hubs().size(), 2u);
    first.raise(1, true); // pending in the batch when a dies
    // The destructor has to take a out of both hubs, or the pending event 1 would be delivered to
    // freed memory.
    delete a;
    EXPECT_EQ(first.listeners(), (std::vector<gListener*>{b}));
    EXPECT_TRUE(second.listeners().empty());
    first.dispatchPending();
    second.raise(1);
    // The single entry comes from the batch of first; second has no listener left, so its raise
    // adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(first.removeListener(b));
    EXPECT_FALSE(first.removeListener(b));
    EXPECT_TRUE(b->hubs().empty());
    delete b;
}

// Handlers that destroy listeners while the event is on its way: the ones destroyed are not
// called any more, every other listener still is, in order, and the list closes up afterwards.
TEST(EventsTest, DeliverySurvivesListenersDyingUnderIt) {
    struct Case {
        const char* what;
        // Passed on to raise. When it is false the event is delivered at once and the later
        // dispatchPending finds nothing to do.
        bool later;
    };
    for (Case c : {Case{"at once", false}, Case{"in the batch", true}}) {
        SCOPED_TRACE(c.what);
        gEventHub hub;
        std::vector<std::string> log;
        Mortal* a = mortal(hub, log, "a");
        Mortal* b = mortal(hub, log, "b");
        Mortal* c1 = mortal(hub, log, "c");
        Mortal* d = mortal(hub, log, "d");
        Mortal* e = mortal(hub, log, "e");
        b->victims = {a, d}; // one behind it, one ahead of it
        b->dieToo = true;    // and itself
        hub.raise(1, c.later);
        hub.dispatchPending();
        // a is logged before b deletes it, b logs itself before dying, and d is gone before its
        // turn. c and e follow although three entries around them have vanished.
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "e"}));
        EXPECT_EQ(hub.listeners(), (std::vector<gListener*>{c1, e}));
        log.clear();
        hub.raise(1);
        EXPECT_EQ(log, (std::vector<std::string>{"c", "e"}));
        // The survivors are deleted while the hub still exists, so they leave it in the ordinary
        // way.
        delete c1;
        delete e;
    }
}

TEST(EventsTest, AHubThatDiesFirstIsForgottenByItsListeners) {
    std::vector<std::string> log;
    auto hub = std::make_unique<gEventHub>();
    Mortal* a = mortal(*hub, log, "a");
    hub.reset();
    EXPECT_TRUE(a->hubs().empty());
    delete a; // must not reach the destroyed hub
}

TEST(EventsTest, ACopyHearsTheSameIdsButIsNotRegistered) {
    gEventHub hub;
    Recorder r;
    r.listen(1, &r, &Recorder::onFirst);
    hub.addListener(&r);
    {
        Recorder copy = r;
        EXPECT_TRUE(copy.listens(1));
        EXPECT_TRUE(copy.hubs().empty());
    }
    // The copy has been destroyed by now, and its end must not take the original off the hub.
    EXPECT_EQ(hub.listeners(), (std::vector<gListener*>{&r}));
}
