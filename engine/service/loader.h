#pragma once
// TC_LOADER: runs a loading task once on a worker thread and publishes its progress as one
// atomic percentage the main thread polls. Derived screens draw while the task runs.
#include <atomic>
#include <cstdint>
#include <functional>

namespace TAM {

class TC_LOADER {
public:
    // The task gets the loader (to set its progress) and answers 1, or a negative failure.
    using Task = std::function<int32_t(TC_LOADER& loader)>;

    explicit TC_LOADER(Task task);
    TC_LOADER(const TC_LOADER&) = delete;
    TC_LOADER& operator=(const TC_LOADER&) = delete;
    // Waits for a running task: the task may touch objects the owner is about to destroy.
    virtual ~TC_LOADER();

    // Starts the worker thread (once).
    virtual void start();
    virtual void render() = 0;
    virtual void update() = 0;

    void setProgress(int32_t percent) { progress_.store(percent); }
    int32_t progress() const { return progress_.load(); }
    // The task's result once it has returned; -1 while it runs; 0 when never started.
    int32_t result() const;
    // Whether the task has returned (a failure ends loading without waiting for 100).
    bool taskEnded() const;
    // Waits for the task to return and answers its result (tests, benchmarks, shutdown).
    int32_t wait();

private:
    static int32_t runTask(void* self, const std::atomic<bool>& stop);

    std::atomic<int32_t> progress_{0};
    Task task_;
    uint32_t thread_ = 0;
    bool started_ = false;
    std::atomic<int32_t> result_{-1};
    std::atomic<bool> ended_{false};
};

} // namespace TAM
