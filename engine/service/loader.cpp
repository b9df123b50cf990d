/*
 * Runs a task once on a worker thread and keeps its outcome in atomics, so the polling thread
 * takes no lock. A thread id of 0 means there is nothing to join, before start() and after wait().
 */
#include "engine/service/loader.h"

#include "engine/service/thread.h"

namespace TAM {

TC_LOADER::TC_LOADER(Task task) : task_(std::move(task)) {}

TC_LOADER::~TC_LOADER() {
    wait();
}

void TC_LOADER::start() {
    if (started_) {
        return;
    }
    started_ = true;
    thread_ = gThreads::start(&TC_LOADER::runTask, this);
}

int32_t TC_LOADER::runTask(void* self, const std::atomic<bool>&) {
    auto* loader = static_cast<TC_LOADER*>(self);
    int32_t code = loader->task_ ? loader->task_(*loader) : -112;
    // The result is stored before the ended flag, so a reader that sees the flag never gets the
    // initial -1.
    loader->result_.store(code);
    loader->ended_.store(true);
    return code;
}

int32_t TC_LOADER::result() const {
    if (!started_) {
        return 0;
    }
    return ended_.load() ? result_.load() : -1;
}

bool TC_LOADER::taskEnded() const {
    return ended_.load();
}

int32_t TC_LOADER::wait() {
    if (thread_ == 0) {
        return result();
    }
    gThreads::join(thread_);
    thread_ = 0;
    return result_.load();
}

} // namespace TAM
