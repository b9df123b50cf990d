// The main thread and the loading worker use the repository at the same time, and errors
// raised on the worker reach the main thread.
#include "engine/resources/file_system.h"
#include "engine/resources/last_error.h"
#include "engine/resources/repository.h"
#include "engine/service/delegate.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace TAM;

// Two threads run the same loop on one repository, sharing every record they touch. Folders are
// added before the second thread starts, so the loop exercises only gets, releases and purges.
TEST(RepositoryThreadsTest, GetsReleasesAndPurgesFromTwoThreads) {
    resource_files::TempFolder root;
    std::string res = root.path() + "Resources/";
    resource_files::writeFile(res + "main.txt", "main");
    for (int i = 0; i < 8; ++i) {
        resource_files::writeFile(res + "data/file" + std::to_string(i) + ".xml",
                                  "<file n=\"" + std::to_string(i) + "\"/>");
    }
    ASSERT_TRUE(resource_files::writeZip(res + "data/share/main/other",
                                         {{"ears.xml", "<ears/>", "secret"}}));
    TC_FILE_SYSTEM files(root.path());
    TC_REPOSITORY repository(&files);
    repository.addFolder("");
    repository.addFolder("data");
    repository.addFolder("data/share/main/other", "secret");

    // Both threads count here, so it has to be atomic. The check itself waits until the loader has
    // been joined.
    std::atomic<int> failures{0};
    auto worker = [&](int offset) {
        for (int round = 0; round < 200; ++round) {
            // The offsets make the threads start on different files: round 0 takes file0 on one
            // and file3 on the other. Each still visits every file 25 times in 200 rounds.
            std::string name = "data file" + std::to_string((round + offset) % 8) + ".xml";
            pugi::xml_document* document = repository.getXml(name);
            // Only the archive has an ears.xml, so both threads compete for this one record in
            // every round.
            const uint8_t* ears = repository.getData("ears.xml");
            if (document == nullptr || ears == nullptr || ears[0] != '<') {
                ++failures;
            }
            repository.release(document);
            repository.releaseData("ears.xml");
            // Runs on rounds 0, 16 and so on to 192, 13 times per thread. The caller holds nothing
            // by then, but the other thread may, and its records must survive.
            if (round % 16 == 0) {
                repository.purge();
            }
        }
    };
    std::thread loader(worker, 3);
    worker(0);
    loader.join();
    EXPECT_EQ(failures.load(), 0);
    repository.purge();
    for (const std::string& name : repository.knownNames()) {
        TS_RESOURCE* record = repository.find(name);
        ASSERT_NE(record, nullptr) << name;
        // A use left over from a lost release would show here, and it would also have kept the
        // record loaded through the final purge.
        EXPECT_EQ(record->useCount, 0) << name;
        EXPECT_FALSE(record->loaded) << name;
    }
}

int g_delivered = 0;
std::thread::id g_deliveredOn;
int32_t countOnMain(int32_t) {
    ++g_delivered;
    // Keeps only the thread of the latest delivery.
    g_deliveredOn = std::this_thread::get_id();
    return g_lastError == "Cant load res " ? 1 : 0;
}

// The worker's failed loads wait for the main thread, which delivers them while the worker
// keeps failing: g_lastError and onError are only ever touched on the main thread.
TEST(RepositoryThreadsTest, WorkerErrorsAreDeliveredOnTheMainThreadOnly) {
    resource_files::TempFolder root;
    resource_files::writeFile(root.path() + "Resources/main.txt", "main");
    TC_FILE_SYSTEM files(root.path());
    TC_REPOSITORY repository(&files);
    repository.addFolder("");
    // Must run on the main thread before the loader starts, since it marks the calling thread as
    // the one that receives errors.
    setResourceErrorThread();
    g_delivered = 0;
    serviceCallbacks().onError.set(countOnMain);
    constexpr int kErrors = 300;
    std::thread loader([&] {
        for (int i = 0; i < kErrors; ++i) {
            repository.getData("missing.bin");
        }
    });
    size_t delivered = 0;
    // Delivery overlaps with the worker's failures, and the loop ends only when all 300 errors
    // have arrived. Yielding gives the worker time to raise more.
    while (delivered < kErrors) {
        delivered += deliverQueuedResourceErrors();
        std::this_thread::yield();
    }
    loader.join();
    EXPECT_EQ(g_delivered, kErrors);
    EXPECT_EQ(g_deliveredOn, std::this_thread::get_id());
    // Checked after the join, when nothing can be added any more, so it proves that no extra
    // errors were queued beyond the 300.
    EXPECT_EQ(queuedResourceErrorCount(), 0u);
    // The callback is global and would otherwise stay set for later tests, as no fixture resets it
    // here.
    serviceCallbacks().onError.clear();
}

} // namespace
