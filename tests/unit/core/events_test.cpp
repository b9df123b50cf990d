#include "engine/core/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TAM;

namespace {

struct Recorder : gListener {
    std::vector<std::string> log;
    gEventHub* hub = nullptr;

    static void onFirst(void* self) { static_cast<Recorder*>(self)->log.push_back("first"); }
    static void onSecond(void* self) { static_cast<Recorder*>(self)->log.push_back("second"); }
    static void onChain(void* self) {
        auto* r = static_cast<Recorder*>(self);
        r->log.push_back("chain");
        r->hub->raise(2, true);
    }
    static void onTwo(void* self) { static_cast<Recorder*>(self)->log.push_back("two"); }
    static void onNamed(void* self, const std::string& name, gAny* value) {
        static_cast<Recorder*>(self)->log.push_back(name + "=" +
                                                    std::to_string(*value->as<int32_t>()));
    }
};

} // namespace

TEST(EventsTest, FirstRegistrationForAnIdWins) {
    Recorder r;
    r.listen(1, &r, &Recorder::onFirst);
    r.listen(1, &r, &Recorder::onSecond);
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

TEST(EventsTest, ClosureOfAnotherKindIsNeverCalled) {
    gEventHub hub;
    Recorder r;
    r.listen(5, &r, &Recorder::onFirst); // plain closure
    r.listen(6, &r, &Recorder::onNamed); // named closure
    hub.addListener(&r);
    gAny value(int32_t{3});
    hub.raiseNamed(5, "score", &value); // plain closure: not called
    hub.raise(6);                       // named closure: not called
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
    hub.addListener(&b);
    hub.addListener(&a);
    hub.raise(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}
