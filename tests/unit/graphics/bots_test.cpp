/*
 * Steps the bots, small timed jobs that change a target they point to, and checks what they write
 * and when they end. A bot advances when it gets MSG_UPDATE, by the time in the global
 * g_frameDelta; it answers 0 while it runs and RESULT_FINISHED when it is through. The factories
 * return plain pointers, which the tests hold in a unique_ptr or hand to a gBotList. A counting
 * delegate shows how often a bot reported its start or end.
 */
#include "engine/graphics/bots.h"
#include "engine/service/timer.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <memory>

using namespace TAM;

namespace {

// Shared by the tests because a plain function cannot reach the fixture; SetUp sets it back to 0.
int g_calls = 0;
int32_t countCall(int32_t) {
    ++g_calls;
    return 1;
}

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = 0;
        // One step is a tenth of a second, the unit behind the numbers in the tests below.
        g_frameDelta = 0.1f;
    }
    void TearDown() override { g_frameDelta = 0.0f; }

    static int32_t step(TC_BASE& bot) { return bot.message(MSG_UPDATE, 0, 0, 0, 0, nullptr); }

    // Bots get the address of this delegate. As a member it outlives the bots that the test bodies
    // create.
    gDelegate counter{countCall};
};

TEST_F(BotTest, EveryKindIsNamedLikeItsKindAndNeverDrawn) {
    TS_TRANSFORM3 t;
    TS_COLOR c;
    int32_t word = 0;
    std::unique_ptr<TC_BOT> bots[] = {
        std::unique_ptr<TC_BOT>(makeTransformBot(&t, t, 1, 0)),
        std::unique_ptr<TC_BOT>(makeMoveBot(&t, 1, 0, 0, 0, 0)),
        std::unique_ptr<TC_BOT>(makeColorBot(&c, 1, c, 0)),
        std::unique_ptr<TC_BOT>(makeSleepBot(&word, nullptr, 1, 5)),
        std::unique_ptr<TC_BOT>(makeSleepTemplateBot(&t, nullptr, 1, t)),
    };
    const char* names[] = {"bot_transform", "bot_move", "bot_color", "bot_sleep",
                           "bot_sleep_template"};
    for (size_t i = 0; i < std::size(bots); ++i) {
        EXPECT_EQ(bots[i]->name, names[i]);
        EXPECT_EQ(bots[i]->priority, FLT_MAX);
        EXPECT_EQ(bots[i]->drawGroup, 0);
    }
}

TEST_F(BotTest, TransformBotStepsByElapsedOverTime) {
    TS_TRANSFORM3 target;
    TS_TRANSFORM3 end;
    end.position = {100, 50, 10};
    end.scale = {3, 3, 1};
    end.rotation.z = 1.0f;
    end.hotSpot = {7, 7, 0};
    std::unique_ptr<TC_BOT_TRANSFORM> bot(makeTransformBot(&target, end, 0.5f, 0.0f));
    bot->message(MSG_SET_CALLBACK, 0, 0, 0, 0, &counter);
    // Each step adds 0.1 / 0.5 = 0.2 of the way. The first one already moves: x becomes 20 and the
    // scale 1 + 2 * 0.2 = 1.4.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (float t : expected) {
        ASSERT_EQ(step(*bot), 0);
        EXPECT_NEAR(target.position.x, 100.0f * t, 1e-3f);
        EXPECT_NEAR(target.scale.x, 1.0f + 2.0f * t, 1e-4f);
        EXPECT_NEAR(target.rotation.z, t, 1e-4f);
    }
    // It ends in the first frame whose elapsed time exceeds 0.5 (float sums decide which).
    float elapsed = 0.4f;
    int32_t result = 0;
    while ((result = step(*bot)) == 0) {
        elapsed += 0.1f;
        // Allows one more unfinished step, at 0.5; a second one would reach 0.6 and fail, so the
        // loop cannot run on.
        ASSERT_LE(elapsed, 0.55f);
    }
    EXPECT_EQ(result, RESULT_FINISHED);
    // Compared without tolerance: the last step has to store the end value itself, not a blend
    // that comes close to it.
    EXPECT_EQ(target.position.x, 100.0f) << "exactly at the end";
    EXPECT_EQ(target.position.z, 10.0f);
    EXPECT_EQ(target.scale.y, 3.0f);
    EXPECT_EQ(target.hotSpot.x, 0.0f) << "the hot spot is not animated";
    // A finished bot lets go of its target, so the target may go away before the bot does.
    EXPECT_EQ(bot->target, nullptr);
    EXPECT_EQ(g_calls, 1);
}

TEST_F(BotTest, TransformBotEndIsTheWorldTransformAndStartWaitsForTheDelay) {
    TS_TRANSFORM3 parent;
    parent.position = {1000, 0, 0};
    TS_TRANSFORM3 end;
    end.position = {10, 0, 0};
    end.parent = &parent;
    TS_TRANSFORM3 target;
    std::unique_ptr<TC_BOT_TRANSFORM> bot(makeTransformBot(&target, end, 1.0f, 0.15f));
    // The parent is added in when the bot is made: 1000 + 10.
    EXPECT_FLOAT_EQ(bot->end.position.x, 1010.0f);
    target.position.x = 500; // moved while the bot waits: the start is taken when it starts
    bot->setStartDelegate(counter);
    EXPECT_EQ(g_calls, 0) << "the start delegate waits for the delay";
    step(*bot);
    // Two steps make 0.2, past the delay of 0.15. Only now is the start position read, so it is
    // 500 and not the 0 of the time of creation.
    step(*bot);
    EXPECT_EQ(g_calls, 1);
    EXPECT_FLOAT_EQ(bot->start.position.x, 500.0f);
    std::unique_ptr<TC_BOT_TRANSFORM> now(makeTransformBot(&target, end, 1.0f, 0.0f));
    now->setStartDelegate(counter);
    EXPECT_EQ(g_calls, 2) << "with no delay it is called at once";
    std::unique_ptr<TC_BOT_TRANSFORM> instant(makeTransformBot(&target, end, 0.0f, 0.0f));
    EXPECT_EQ(step(*instant), RESULT_FINISHED) << "time 0 ends in its first moving frame";
}

TEST_F(BotTest, QueuedBotsRunOneAfterAnother) {
    TS_TRANSFORM3 card;
    TS_TRANSFORM3 first;
    first.position = {100, 0, 0};
    TS_TRANSFORM3 second;
    second.position = {100, 100, 0};
    gBotList bots;
    bots.add(makeTransformBot(&card, first, 0.25f, 0.0f));
    bots.add(makeTransformBot(&card, second, 0.25f, 0.2f));
    // Borrowed from the list and read only while the second bot is still in it.
    auto* waiting = static_cast<TC_BOT_TRANSFORM*>(bots.at(1));
    int updates = 0;
    while (bots.size() == 2) {
        bots.update();
        ++updates;
        if (bots.size() == 2) {
            EXPECT_FLOAT_EQ(waiting->delay, 0.2f) << "the second waits untouched";
        }
    }
    // The first bot reaches 0.1, 0.2 and then 0.3, which is past its 0.25, so the third update
    // removes it.
    EXPECT_EQ(updates, 3);
    EXPECT_FLOAT_EQ(card.position.x, 100.0f);
    // The same update goes on to the second bot and takes its 0.1 off the delay: 0.2 becomes 0.1.
    EXPECT_NEAR(waiting->delay, 0.1f, 1e-6f) << "advanced at once in the same update";
    while (!bots.empty()) {
        bots.update();
    }
    EXPECT_FLOAT_EQ(card.position.y, 100.0f);
}

TEST_F(BotTest, MoveBotWithTimeZeroMovesForOneSecond) {
    TS_TRANSFORM3 target;
    std::unique_ptr<TC_BOT_MOVE> bot(makeMoveBot(&target, 0.0f, 100, 0, 0, 0.0f));
    // A time of 0 is replaced by 1 here, unlike in the transform bot, which ends in its first
    // moving frame.
    EXPECT_FLOAT_EQ(bot->time, 1.0f);
    EXPECT_EQ(step(*bot), 0);
    EXPECT_FLOAT_EQ(target.position.x, 0.0f) << "the first frame shows the start";
    for (int i = 0; i < 5; ++i) {
        step(*bot);
    }
    // The position is taken before the frame's time is added, so six steps show 0, 10, 20, 30, 40
    // and 50.
    EXPECT_NEAR(target.position.x, 50.0f, 1e-3f);
    int frames = 6;
    while (step(*bot) == 0) {
        ++frames;
    }
    // About ten frames of 0.1 s; float sums decide whether the tenth or eleventh passes 1 s.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(target.position.x, 100.0f);
}

TEST_F(BotTest, CodeFortyFiveEndsAtOnceAndCallsTheDelegateOnce) {
    TS_TRANSFORM3 target;
    std::unique_ptr<TC_BOT_MOVE> bot(makeMoveBot(&target, 1.0f, 40, 30, 0, 0.0f));
    bot->message(MSG_SET_CALLBACK, 0, 0, 0, 0, &counter);
    step(*bot);
    step(*bot);
    // The message puts the target at its end and calls the delegate, but the bot does not report
    // its end until the next update, which must not call the delegate again.
    EXPECT_EQ(bot->message(MSG_FINISH, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(target.position.x, 40.0f);
    EXPECT_EQ(target.position.y, 30.0f);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(step(*bot), RESULT_FINISHED);
    EXPECT_EQ(g_calls, 1) << "exactly once";

    TS_COLOR color(0xFFFFFFFFu);
    std::unique_ptr<TC_BOT_COLOR> fade(makeColorBot(&color, 5.0f, TS_COLOR(0x00000000u), 0.0f));
    // No step has run yet, so the message alone has to bring the colour to its end value.
    fade->message(MSG_FINISH, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(color.argb, 0u);
    int32_t word = 0;
    std::unique_ptr<TC_BOT_SLEEP> sleep(makeSleepBot(&word, &counter, 5.0f, 9));
    sleep->message(MSG_FINISH, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(word, 9);
    EXPECT_EQ(g_calls, 2);
    TS_TRANSFORM3 placed;
    TS_TRANSFORM3 value;
    value.position.x = 5;
    std::unique_ptr<TT_BOT_SLEEP<TS_TRANSFORM3>> later(
        makeSleepTemplateBot(&placed, &counter, 5.0f, value));
    later->message(MSG_FINISH, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(placed.position.x, 0.0f) << "the template kind ignores 45";
    EXPECT_EQ(g_calls, 2);
}

TEST_F(BotTest, ColourBotFadesChannelByChannel) {
    TS_COLOR color(0xFFFFFFFFu);
    std::unique_ptr<TC_BOT_COLOR> bot(makeColorBot(&color, 1.0f, TS_COLOR(0x00FFFFFFu), 0.0f));
    // Index 0 is alpha, which goes from 255 to 0. The difference is signed, so a fade downwards is
    // negative.
    EXPECT_EQ(bot->difference[0], -255);
    EXPECT_EQ(step(*bot), 0);
    EXPECT_EQ(color.a(), 255u) << "the first frame shows the start";
    step(*bot);
    EXPECT_EQ(color.a(), 229u) << "whole part of -255 * 0.1 + 255";
    EXPECT_EQ(color.r(), 255u);
    // Nothing to do between steps; the loop only runs the fade to its end.
    while (step(*bot) == 0) {
    }
    EXPECT_EQ(color.a(), 0u);
    EXPECT_EQ(color.argb, 0x00FFFFFFu);
}

TEST_F(BotTest, SleepBotsStoreTheirValueWhenTheTimeIsUp) {
    int32_t word = 0;
    std::unique_ptr<TC_BOT_SLEEP> bot(makeSleepBot(&word, &counter, 0.25f, 7));
    EXPECT_EQ(step(*bot), 0);
    EXPECT_EQ(step(*bot), 0);
    EXPECT_EQ(word, 0);
    // The third step brings the time to 0.3, past 0.25. Until then the word keeps its old value.
    EXPECT_EQ(step(*bot), RESULT_FINISHED);
    EXPECT_EQ(word, 7);
    EXPECT_EQ(g_calls, 1);
    std::unique_ptr<TC_BOT_SLEEP> blind(makeSleepBot(nullptr, nullptr, 0.05f, 7));
    EXPECT_EQ(step(*blind), RESULT_FINISHED) << "a sleep bot without a target just waits";

    // A type of the test's own, to show that the template kind works with a whole struct and not
    // just with a transform.
    struct Placed {
        TS_TRANSFORM3 transform;
        float relX = 0.0f;
        float relY = 0.0f;
    };
    Placed target;
    Placed value;
    value.transform.position.x = 12;
    value.relX = 0.5f;
    // One step uses up the 0.1 seconds exactly, and for this kind that is enough to end.
    std::unique_ptr<TT_BOT_SLEEP<Placed>> copy(makeSleepTemplateBot(&target, nullptr, 0.1f, value));
    gDelegate replaced(countCall);
    // The bot was made without a delegate, so the call counted below can only come from the one
    // set by this message.
    copy->message(MSG_SET_CALLBACK, 0, 0, 0, 0, &replaced);
    EXPECT_EQ(step(*copy), RESULT_FINISHED);
    EXPECT_EQ(target.transform.position.x, 12.0f);
    EXPECT_EQ(target.relX, 0.5f) << "the whole value is copied";
    EXPECT_EQ(g_calls, 2);
}

TEST_F(BotTest, ABotListCanBeEmptiedFromADelegate) {
    // Static so that the lambda can use it without a capture; the other delegates here are made
    // from plain functions too.
    static gBotList* list = nullptr;
    gBotList bots;
    list = &bots;
    gDelegate clearing([](int32_t) {
        // This empties the list while its own update() is still working on the first bot, so
        // update() must not touch that bot or the next one afterwards.
        list->clear();
        return 0;
    });
    int32_t word = 0;
    bots.add(makeSleepBot(&word, &clearing, 0.05f, 1));
    bots.add(makeSleepBot(&word, nullptr, 0.05f, 2));
    bots.update();
    EXPECT_TRUE(bots.empty());
    // The first bot stored its value before calling the delegate, and the second never ran, or the
    // word would be 2.
    EXPECT_EQ(word, 1);
}

} // namespace
