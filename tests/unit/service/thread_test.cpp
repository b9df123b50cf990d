/*
 * Runs real threads through gThreads and checks the order of calls a caller makes: start, poll,
 * then stop or join, after which the id is forgotten. One worker loops until its stop flag is set,
 * the other returns at once.
 */
#include "engine/service/thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace TAM;

namespace {
// Counts passes under the audio lock, and sleeps outside the inner scope so that other threads can
// take the lock between passes.
int32_t spinUntilStopped(void* argument, const std::atomic<bool>& stop) {
    auto* passes = static_cast<std::atomic<int>*>(argument);
    while (!stop) {
        {
            std::lock_guard<std::recursive_mutex> guard(audioLock());
            ++*passes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
int32_t answer(void*, const std::atomic<bool>&) {
    return 42;
}
} // namespace

TEST(ThreadsTest, StopAsksTheThreadAndJoinsItWithTheLockFree) {
    std::atomic<int> passes{0};
    uint32_t id = gThreads::start(spinUntilStopped, &passes);
    EXPECT_NE(id, 0u);
    while (passes < 3) {
        std::this_thread::yield();
    }
    EXPECT_EQ(gThreads::exitCode(id), -1); // still running
    // The worker itself returns 0 once it sees the flag, yet stop reports -113.
    EXPECT_EQ(gThreads::stop(id), -113);
    EXPECT_EQ(gThreads::count(), 0u);
    // The lock is free after the stop: a stopped thread never holds it.
    std::unique_lock<std::recursive_mutex> lock(audioLock(), std::try_to_lock);
    EXPECT_TRUE(lock.owns_lock());
    EXPECT_EQ(gThreads::stop(id), -1);
}

TEST(ThreadsTest, ExitCodeOfAFinishedThread) {
    uint32_t id = gThreads::start(answer, nullptr);
    while (gThreads::running(id)) {
        std::this_thread::yield();
    }
    EXPECT_EQ(gThreads::exitCode(id), 42);
    EXPECT_EQ(gThreads::join(id), 42);
    EXPECT_EQ(gThreads::exitCode(id), -1);
}
