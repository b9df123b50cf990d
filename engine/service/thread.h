#pragma once
// The thread wrapper with its process-wide list of thread records, and the one process-wide
// recursive audio lock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace TAM {

// The lock the sound thread and the main thread share around sound objects.
std::recursive_mutex& audioLock();

class gThreads {
public:
    // The function receives the argument and a flag that asks it to stop; its result becomes
    // the thread's exit code. Answers the new thread's id (never 0).
    using Function = int32_t (*)(void* argument, const std::atomic<bool>& stop);
    static uint32_t start(Function function, void* argument);
    // The exit code of a finished thread; -1 while it runs or when the id is unknown.
    static int32_t exitCode(uint32_t id);
    static bool running(uint32_t id);
    // Asks the thread to stop, waits for it and removes its record. A thread is never killed:
    // a killed thread could die holding the audio lock. Its exit code becomes -113.
    static int32_t stop(uint32_t id);
    // Waits for a thread that ends on its own and removes its record; answers its exit code.
    static int32_t join(uint32_t id);
    static size_t count();
};

} // namespace TAM
