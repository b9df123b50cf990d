/*
 * Checks how an object list advances, draws, sorts, filters and owns its members. Probes write
 * what happens to them into a shared log, and the tests compare that log with the expected order.
 * A member's answer to an update steers the pass: it can ask to be destroyed or stop the pass.
 * Sorting follows a completed pass and puts high priorities first, while drawing starts from the
 * lowest.
 */
#include "engine/core/base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TAM;

namespace {

// A member that logs its messages and answers a scripted result to updates.
struct Probe : TC_BASE {
    // The log is held by reference and written even in the destructor, so it must be declared
    // before the list that destroys the probes.
    Probe(std::vector<std::string>& log, std::string tag, float prio, int32_t answer = 1)
        : log_(log), tag_(std::move(tag)), answer_(answer) {
        priority = prio;
    }
    ~Probe() override { log_.push_back("~" + tag_); }
    // The scripted answer applies to updates alone; other messages return 1, which the send test
    // relies on.
    int32_t message(int32_t code, int32_t, int32_t, int32_t, int32_t, void*) override {
        log_.push_back((code == MSG_UPDATE ? "u:" : code == MSG_DRAW ? "d:" : "m:") + tag_);
        return code == MSG_UPDATE ? answer_ : 1;
    }
    std::vector<std::string>& log_;
    std::string tag_;
    int32_t answer_;
};

// The cast holds because these tests add nothing but probes.
std::vector<std::string> tagsOf(const gObjectList& list) {
    std::vector<std::string> tags;
    for (TC_BASE* member : list.members()) {
        tags.push_back(static_cast<Probe*>(member)->tag_);
    }
    return tags;
}

} // namespace

// The destructor entry between the two updates shows that removal happens during the pass, without
// skipping the member that follows.
TEST(ObjectListTest, FinishedMemberIsDestroyedAndTheNextStillAdvances) {
    std::vector<std::string> log;
    gObjectList list;
    list.add(new Probe(log, "a", 0, RESULT_FINISHED));
    list.add(new Probe(log, "b", 0));
    list.update();
    EXPECT_EQ(log, (std::vector<std::string>{"u:a", "~a", "u:b"}));
    EXPECT_EQ(list.size(), 1u);
}

// The priorities 0 and 5 are out of order on purpose: a completed pass would have moved "high" to
// the front.
TEST(ObjectListTest, StopPassEndsTheUpdateWithoutSorting) {
    std::vector<std::string> log;
    gObjectList list;
    list.add(new Probe(log, "low", 0, RESULT_STOP_PASS));
    list.add(new Probe(log, "high", 5));
    list.update();
    EXPECT_EQ(log, (std::vector<std::string>{"u:low"}));
    EXPECT_EQ(tagsOf(list), (std::vector<std::string>{"low", "high"}));
}

// The pair b and c, 1 before 3, triggers the sort. The log shows that the pass itself still ran in
// the old order.
TEST(ObjectListTest, OutOfOrderPairsSortAfterThePass) {
    std::vector<std::string> log;
    gObjectList list;
    list.add(new Probe(log, "a", 1));
    list.add(new Probe(log, "b", 1)); // equal priorities are in order
    list.add(new Probe(log, "c", 3));
    list.update();
    EXPECT_EQ(log, (std::vector<std::string>{"u:a", "u:b", "u:c"}));
    EXPECT_EQ(tagsOf(list).front(), "c");
}

TEST(ObjectListTest, DrawRunsLowestPriorityFirst) {
    std::vector<std::string> log;
    gObjectList list;
    list.add(new Probe(log, "top", 2));
    list.add(new Probe(log, "bottom", 1));
    list.draw();
    // The flag stays set after draw() returns and is cleared by the next update.
    EXPECT_TRUE(list.drawing());
    EXPECT_EQ(log, (std::vector<std::string>{"d:bottom", "d:top"}));
    list.update();
    EXPECT_FALSE(list.drawing());
}

// With the value 1, mode 2 lets through groups up to it, 3 the equal one, 5 those from it upwards,
// 6 the unequal ones and 0 all of them.
TEST(ObjectListTest, GroupFiltersByMode) {
    struct Case {
        int32_t mode;
        std::vector<std::string> advanced;
    };
    // Members have update groups 0, 1 and 2; the filter value is 1.
    for (const Case& c : {Case{2, {"g0", "g1"}}, Case{3, {"g1"}}, Case{5, {"g1", "g2"}},
                          Case{6, {"g0", "g2"}}, Case{0, {"g0", "g1", "g2"}}}) {
        std::vector<std::string> log;
        {
            gObjectList list;
            list.filterMode = c.mode;
            for (uint8_t g = 0; g < 3; ++g) {
                auto* probe = new Probe(log, "g" + std::to_string(g), 0);
                probe->updateGroup = g;
                list.add(probe);
            }
            list.update();
        }
        std::vector<std::string> advanced;
        // The list is already gone, so the log also holds destructor entries; keeping those that
        // start with "u:" leaves the updates.
        for (const auto& entry : log) {
            if (entry.rfind("u:", 0) == 0) {
                advanced.push_back(entry.substr(2));
            }
        }
        EXPECT_EQ(advanced, c.advanced) << "mode " << c.mode;
    }
}

TEST(ObjectListTest, RemoveHandsTheObjectBack) {
    std::vector<std::string> log;
    auto* probe = new Probe(log, "x", 0);
    {
        gObjectList list;
        list.add(probe);
        EXPECT_EQ(probe->owner, &list);
        // Removal passes ownership back to the caller, hence the delete at the end. A second
        // removal finds nothing and answers false.
        EXPECT_TRUE(list.remove(probe));
        EXPECT_FALSE(list.remove(probe));
        EXPECT_EQ(probe->owner, nullptr);
    }
    EXPECT_TRUE(log.empty()); // not destroyed by the list
    delete probe;
}

TEST(ObjectListTest, SendAnswersTheLastResultOrZero) {
    std::vector<std::string> log;
    gObjectList list;
    EXPECT_EQ(list.send(7), 0);
    list.add(new Probe(log, "a", 0));
    EXPECT_EQ(list.send(7), 1);
    std::string name = "other";
    // The probe would have answered 1, so 0 shows that a name no member carries keeps the message
    // from being delivered.
    EXPECT_EQ(list.send(7, 0, 0, 0, 0, &name), 0);
}
