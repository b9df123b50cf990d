/*
 * Delivers resource errors on one owner thread. A report made there is stored and announced at
 * once, while a report from another thread waits in a queue until the owner drains it. One mutex
 * guards both the owner id and the queue, and it is released before onError runs.
 */
#include "engine/resources/last_error.h"

#include "engine/service/delegate.h"

#include <deque>
#include <mutex>
#include <thread>

namespace TAM {

std::string g_lastError;

namespace {

struct ErrorQueue {
    std::mutex mutex;
    std::thread::id owner = std::this_thread::get_id();
    std::deque<std::string> texts;
};

ErrorQueue& errorQueue() {
    // Built on first use, so reports made during static initialisation find a ready queue.
    static ErrorQueue queue;
    return queue;
}

// Made while the process starts, so the thread that starts it owns the errors by default.
[[maybe_unused]] const bool g_ownerTaken = (errorQueue(), true);

void deliver(const std::string& text) {
    g_lastError = text;
    serviceCallbacks().onError.invoke(0);
}

} // namespace

void setResourceErrorThread() {
    std::lock_guard<std::mutex> guard(errorQueue().mutex);
    errorQueue().owner = std::this_thread::get_id();
}

bool onResourceErrorThread() {
    std::lock_guard<std::mutex> guard(errorQueue().mutex);
    return errorQueue().owner == std::this_thread::get_id();
}

void reportResourceError(const std::string& text) {
    {
        // The inner block frees the mutex before deliver; it is not recursive, so an onError that
        // reports again would otherwise lock it twice.
        std::lock_guard<std::mutex> guard(errorQueue().mutex);
        if (errorQueue().owner != std::this_thread::get_id()) {
            errorQueue().texts.push_back(text);
            return;
        }
    }
    deliver(text);
}

size_t deliverQueuedResourceErrors() {
    size_t delivered = 0;
    for (;;) {
        std::string text;
        {
            std::lock_guard<std::mutex> guard(errorQueue().mutex);
            // Checked under the same lock as the pop, so front() has an element.
            if (errorQueue().owner != std::this_thread::get_id() || errorQueue().texts.empty()) {
                return delivered;
            }
            text = std::move(errorQueue().texts.front());
            errorQueue().texts.pop_front();
        }
        // Outside the lock: onError may raise more.
        deliver(text);
        ++delivered;
    }
}

size_t queuedResourceErrorCount() {
    std::lock_guard<std::mutex> guard(errorQueue().mutex);
    return errorQueue().texts.size();
}

} // namespace TAM
