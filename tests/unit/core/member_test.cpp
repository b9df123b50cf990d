/*
 * Checks that member functions can serve as event closures and as delegates without hand-written
 * static handlers. gMember takes the member function as a template argument and binds it to an
 * object at run time; the result goes either to a listener under an event id or into a delegate
 * that is invoked directly. Both lead to the same Scene, whose log and score show what was called.
 */
#include "engine/service/member.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TAM;

namespace {

struct Card {
    int rank = 0;
};

// A game object reaching its own state from events and callbacks, with no global to find it.
struct Scene : gListener {
    std::vector<std::string> log;
    int32_t score = 0;

    void onStart() { log.push_back("start"); }
    // Adds to the score, so a second delivery to the same scene would show as 14 instead of 7.
    void onMatch(Card* a, Card* b) { score += a->rank + b->rank; }
    void onNamed(const std::string& name, gAny* value) {
        log.push_back(name + "=" + std::to_string(*value->as<int32_t>()));
    }
    // Answers the new total, which lets a test check the change and the returned value in one
    // step.
    int32_t add(int32_t points) { return score += points; }
    void reset() { score = 0; }
    int32_t current() const { return score; }
};

} // namespace

TEST(MemberTest, EventClosuresCallTheBoundObject) {
    gEventHub hub;
    Scene one, two;
    for (Scene* scene : {&one, &two}) {
        scene->listen(1, gMember<&Scene::onStart>::closure(scene));
        scene->listen(2, gMember<&Scene::onMatch>::closure(scene));
        scene->listen(3, gMember<&Scene::onNamed>::closure(scene));
        hub.addListener(scene);
    }
    hub.raise(1, true);
    hub.dispatchPending();
    Card a{3}, b{4};
    // The types are spelled out because they must match the parameters of the stored closure. Both
    // scenes hear it, and each adds 3 + 4 = 7.
    hub.raiseWith<Card*, Card*>(2, &a, &b);
    gAny value(int32_t{9});
    hub.raiseNamed(3, "money", &value);
    for (Scene* scene : {&one, &two}) {
        EXPECT_EQ(scene->log, (std::vector<std::string>{"start", "money=9"}));
        EXPECT_EQ(scene->score, 7);
    }
}

TEST(MemberTest, DelegatesKeepTheObjectAndPassTheArgument) {
    Scene scene;
    gDelegate add = gMember<&Scene::add>::delegate(&scene, 5, "add");
    EXPECT_EQ(add.invoke(10), 10);
    // An argument of 0 is replaced by the 5 given at creation: 10 + 5 = 15.
    EXPECT_EQ(add.invoke(0), 15); // the default argument
    EXPECT_EQ(add.name(), "add");
    gDelegate copy = add; // bots and slots keep copies
    // The copy is bound to the same scene, so it continues from 15.
    EXPECT_EQ(copy.invoke(1), 16);

    gDelegate reset = gMember<&Scene::reset>::delegate(&scene);
    EXPECT_EQ(reset.invoke(), 1); // a function answering nothing answers success
    EXPECT_EQ(scene.score, 0);

    const Scene& seen = scene;
    scene.score = 4;
    EXPECT_EQ(gMember<&Scene::current>::delegate(&seen).invoke(), 4);

    gDelegateSlot slot;
    slot.set(gMember<&Scene::add>::newDelegate(&scene));
    // The score was set to 4 above, so adding 2 answers 6.
    EXPECT_EQ(slot.invoke(2), 6);
    EXPECT_FALSE(add.empty());
    EXPECT_TRUE(gDelegate().empty());
}
