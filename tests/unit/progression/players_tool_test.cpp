// "players.save" as any program that follows its layout writes and reads it: a small Python
// writer and reader (struct and plistlib) against `pinfall-data players` and our writer.
#include "tests/unit/progression/progression_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

using namespace progression_test;

TEST(PlayersFileInterop, AnIndependentWriterAndReaderAgreeWithUs) {
    TempFolder folder;
    game::gPlayerList list;
    fillSample(list);
    writeBytes(folder.path() + "ours.save", fileBytes(list));

    const char* source = std::getenv("PINFALL_SOURCE_DIR");
    const char* build = std::getenv("PINFALL_BUILD_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(build, nullptr);
    std::string command = std::string("python3 '") + source +
                          "/tests/unit/progression/independent_writer.py' '" + build +
                          "/bin/pinfall-data' '" + folder.path() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

} // namespace
