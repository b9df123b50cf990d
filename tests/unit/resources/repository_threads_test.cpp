// The main thread and the loading worker use the repository at the same time.
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace TAM;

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

    std::atomic<int> failures{0};
    auto worker = [&](int offset) {
        for (int round = 0; round < 200; ++round) {
            std::string name = "data file" + std::to_string((round + offset) % 8) + ".xml";
            pugi::xml_document* document = repository.getXml(name);
            const uint8_t* ears = repository.getData("ears.xml");
            if (document == nullptr || ears == nullptr || ears[0] != '<') {
                ++failures;
            }
            repository.release(document);
            repository.releaseData("ears.xml");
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
        EXPECT_EQ(record->useCount, 0) << name;
        EXPECT_FALSE(record->loaded) << name;
    }
}

} // namespace
