/*
 * Drives TC_TIMER from the fixture's settable clock, so elapsed times are exact, and checks
 * TC_RANDOM against known states of its generator.
 */
#include "engine/service/timer.h"

#include "tests/support/headless_fixture.h"

using namespace TAM;

class TimerTest : public testing_support::HeadlessTest {};

TEST_F(TimerTest, TickMeasuresTheClockAndWritesItsOutput) {
    clock().set(1000);
    float out = 0;
    TC_TIMER timer(&out);
    clock().advance(16);
    EXPECT_FLOAT_EQ(timer.tick(), 0.016f);
    EXPECT_FLOAT_EQ(out, 0.016f);
    EXPECT_EQ(timer.deltaMs, 16);
    clock().advance(34);
    timer.tick();
    EXPECT_FLOAT_EQ(timer.total, 0.05f);
}

TEST_F(TimerTest, MaximumDeltaClampsTheTick) {
    TC_TIMER timer;
    timer.maximumDelta = 1.5f;
    clock().advance(5000);
    EXPECT_FLOAT_EQ(timer.tick(), 1.5f);
    EXPECT_EQ(timer.deltaMs, 1000); // whole seconds of the maximum
}

// From 0xFFFFFFF0, adding 0x20 wraps the 32-bit clock to 0x10; the unsigned difference is still 32
// ms.
TEST_F(TimerTest, TickSurvivesTheClockWrapping) {
    clock().set(0xFFFFFFF0u);
    TC_TIMER timer;
    clock().advance(0x20);
    EXPECT_FLOAT_EQ(timer.tick(), 0.032f);
}

TEST(RandomTest, GeneratorFollowsItsRecurrence) {
    TC_RANDOM random;
    EXPECT_EQ(random.nextInt(0, 0x7FFFFFFF), static_cast<int32_t>(1013904223u % 0x7FFFFFFFu));
    EXPECT_EQ(random.state, 1013904223u);
    uint32_t before = random.state;
    // An empty range returns its lower bound and must not advance the state.
    EXPECT_EQ(random.nextInt(5, 5), 5);
    EXPECT_EQ(random.state, before);
    random.seed(0);
    float f = random.nextFloat(0.0f, 1.0f);
    // Seed 0 leads to the same first state, whose top 16 bits are scaled: 15470 / 65535 is about
    // 0.236.
    EXPECT_FLOAT_EQ(f, static_cast<float>(1013904223u >> 16) * (1.0f / 65535.0f));
    for (int i = 0; i < 1000; ++i) {
        int32_t v = random.nextInt(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
    }
}
