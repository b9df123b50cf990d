// "players.save" as any program that follows its layout writes and reads it: a small Python
// writer and reader (struct and plistlib) against `pinfall-data players` and our writer.
#include "engine/resources/plist.h"
#include "game/progression/save_files.h"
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
    // Both variables have to be set by whoever runs the test. The checks come before the command
    // is built, because a std::string must not be made from a null pointer.
    ASSERT_NE(source, nullptr);
    ASSERT_NE(build, nullptr);
    // The single quotes keep a path with spaces in one argument. Errors are joined to the output,
    // so a failure shows what the script said.
    std::string command = std::string("python3 '") + source +
                          "/tests/unit/progression/independent_writer.py' '" + build +
                          "/bin/pinfall-data' '" + folder.path() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n = 0;
    // The pipe is read to its end before it is closed. Closing early could stop a child that is
    // still writing.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    int status = pclose(pipe);
    // pclose() returns a wait status, not an exit code. A child ended by a signal has no exit code
    // and counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

// Runs pinfall-data with the arguments; its standard output, and the exit status in status.
std::string runTool(const std::string& arguments, int& status) {
    const char* build = std::getenv("PINFALL_BUILD_DIR");
    // Standard error is joined in, so the result also holds the tool's messages. Without the
    // variable the tool is looked for under the current folder.
    std::string command =
        std::string(build != nullptr ? build : ".") + "/bin/pinfall-data " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (pipe == nullptr) {
        // Exit codes run from 0 to 255, so -1 can stand for a tool that did not start or did not
        // exit normally.
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST(DataTool, PrintsTheSettingsTheGameSaves) {
    TempFolder folder;
    TAM::gAny settings(
        TAM::gAnyMap{{"fullscreen", TAM::gAny(true)}, {"lang", TAM::gAny(std::string("de"))}});
    std::string error;
    ASSERT_TRUE(game::saveSettings(settings, folder.path(), error)) << error;
    int status = 0;
    std::string printed = runTool("plist print '" + folder.path() + "game.plist'", status);
    ASSERT_EQ(status, 0) << printed;
    TAM::gAny back;
    TAM::readPlist(back, printed.data(), printed.size());
    // Both sides are written out as XML again, so the values are compared and not the exact text
    // the tool prints.
    EXPECT_EQ(TAM::writeXmlPlistDocument(back), TAM::writeXmlPlistDocument(settings));
}

TEST(DataTool, SetRefusesACounterOutsideItsRange) {
    TempFolder folder;
    game::gPlayerList list;
    fillSample(list);
    const std::string path = folder.path() + "players.save";
    writeBytes(path, fileBytes(list));
    // Here 999 is refused, while reading a file that holds it turns it into 0. The pair 12 and 13
    // marks the upper edge of the back ids, and a counter without a known range takes the value
    // given.
    struct Case {
        const char* counter;
        const char* value;
        bool taken;
    } cases[] = {
        {"player_faces_id", "999", false},  {"player_faces_id", "2", true},
        {"player_back_id", "13", false},    {"player_back_id", "12", true},
        {"player_money", "-3", false},      {"player_joker_amount", "2147483647", false},
        {"player_slots_amount", "5", true}, {"some_other", "70000", true},
    };
    for (const Case& c : cases) {
        // The file is read again for each case, because an accepted value changes it for the cases
        // that follow.
        const std::vector<uint8_t> before = readBytes(path);
        int status = 0;
        std::string said = runTool(
            std::string("players set '") + path + "' Ann " + c.counter + " " + c.value, status);
        EXPECT_EQ(status == 0, c.taken) << c.counter << " " << c.value << ": " << said;
        if (!c.taken) {
            EXPECT_NE(said.find(c.counter), std::string::npos) << said;
            EXPECT_EQ(readBytes(path), before) << "a refused value changed the file";
        }
    }
}

} // namespace
