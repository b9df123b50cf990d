/*
 * Starts threads under numeric ids and keeps one shared record per thread in a locked map. The map
 * and the running lambda share the record, and callers work on their own shared pointer, so the
 * map lock is never held during a join. A record leaves the map only through stop() or join().
 */
#include "engine/service/thread.h"

#include <map>
#include <memory>

namespace TAM {

std::recursive_mutex& audioLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {

struct ThreadRecord {
    gThreads::Function function = nullptr;
    void* argument = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<int32_t> exitCode{-1};
    std::thread thread;
};

std::mutex& recordsLock() {
    static std::mutex lock;
    return lock;
}

std::map<uint32_t, std::shared_ptr<ThreadRecord>>& records() {
    static std::map<uint32_t, std::shared_ptr<ThreadRecord>> list;
    return list;
}

std::shared_ptr<ThreadRecord> find(uint32_t id) {
    std::lock_guard<std::mutex> guard(recordsLock());
    auto it = records().find(id);
    return it == records().end() ? nullptr : it->second;
}

void erase(uint32_t id) {
    std::lock_guard<std::mutex> guard(recordsLock());
    records().erase(id);
}

} // namespace

uint32_t gThreads::start(Function function, void* argument) {
    // Ids start at 1, which leaves 0 free to mean "no thread", as TC_LOADER uses it.
    static std::atomic<uint32_t> nextId{1};
    auto record = std::make_shared<ThreadRecord>();
    record->function = function;
    record->argument = argument;
    uint32_t id = nextId++;
    {
        std::lock_guard<std::mutex> guard(recordsLock());
        records()[id] = record;
    }
    record->thread = std::thread([record] {
        int32_t code = record->function(record->argument, record->stop);
        record->exitCode = code;
        // Set after the exit code: whoever sees finished can read a valid code.
        record->finished = true;
    });
    return id;
}

int32_t gThreads::exitCode(uint32_t id) {
    auto record = find(id);
    if (!record || !record->finished) {
        return -1;
    }
    return record->exitCode;
}

bool gThreads::running(uint32_t id) {
    auto record = find(id);
    return record && !record->finished;
}

int32_t gThreads::stop(uint32_t id) {
    auto record = find(id);
    if (!record) {
        return -1;
    }
    record->stop = true;
    if (record->thread.joinable()) {
        record->thread.join();
    }
    // Erased only after the join, since destroying a std::thread that is still joinable ends the
    // process.
    erase(id);
    return -113;
}

int32_t gThreads::join(uint32_t id) {
    auto record = find(id);
    if (!record) {
        return -1;
    }
    if (record->thread.joinable()) {
        record->thread.join();
    }
    erase(id);
    // The local shared pointer keeps the record alive after erase(), so the code can still be
    // read.
    return record->exitCode;
}

size_t gThreads::count() {
    std::lock_guard<std::mutex> guard(recordsLock());
    return records().size();
}

} // namespace TAM
