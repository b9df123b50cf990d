/*
 * Checks how arguments become a run, a help or version request or a refusal, how a data path
 * becomes the start folder, how a window's place travels through the settings, and which keys
 * switch the display mode. The parsing cases are a table of plain values with no shared state. The
 * folder case builds a small tree in the temp directory and removes it at its end. Only the window
 * case needs a platform, which its fixture installs.
 */
#include "game/app/command_line.h"
#include "game/app/display_settings.h"

#include "engine/service/app_window.h"
#include "engine/service/input.h"
#include "tests/support/headless_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace game;
using Action = gCommandLine::Action;

// An Error row must also carry a message, and its remaining columns are not compared. Help and
// Version rows check the action alone.
TEST(CommandLineTest, OptionsAreReadOrRefused) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        // Empty means that neither flag was given, which differs from the false of --windowed.
        // With both flags the later one counts: --fullscreen --windowed gives false.
        std::optional<bool> fullscreen;
        std::string language, data;
    };
    for (const Case& c : {
             Case{{}, Action::Run, std::nullopt, "", ""},
             Case{{"--help"}, Action::Help, std::nullopt, "", ""},
             Case{{"-h"}, Action::Help, std::nullopt, "", ""},
             Case{{"--windowed", "--help"}, Action::Help, false, "", ""},
             Case{{"--version"}, Action::Version, std::nullopt, "", ""},
             Case{{"--fullscreen"}, Action::Run, true, "", ""},
             Case{{"--fullscreen", "--windowed"}, Action::Run, false, "", ""},
             Case{{"--lang", "de"}, Action::Run, std::nullopt, "de", ""},
             Case{{"--lang=ru", "--data=/opt/r"}, Action::Run, std::nullopt, "ru", "/opt/r"},
             Case{{"--data", "some dir", "--fullscreen"}, Action::Run, true, "", "some dir"},
             // Refused: exit 2 with the usage, before any window.
             Case{{"--lang"}, Action::Error, std::nullopt, "", ""},
             Case{{"--data="}, Action::Error, std::nullopt, "", ""},
             Case{{"--fullscreen=yes"}, Action::Error, true, "", ""},
             Case{{"--bogus"}, Action::Error, std::nullopt, "", ""},
             Case{{"level.xml"}, Action::Error, std::nullopt, "", ""},
         }) {
        // The rows have no names, so the joined arguments tell which one failed.
        std::string shown;
        for (const std::string& a : c.args) {
            shown += a + " ";
        }
        gCommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == Action::Error) {
            EXPECT_FALSE(line.error.empty()) << shown;
            continue;
        }
        if (c.action == Action::Run) {
            EXPECT_EQ(line.fullscreen, c.fullscreen) << shown;
            EXPECT_EQ(line.language, c.language) << shown;
            EXPECT_EQ(line.dataFolder, c.data) << shown;
        }
    }
    EXPECT_NE(parseCommandLine({"--bogus"}).error.find("--bogus"), std::string::npos);
    EXPECT_NE(usageText().find("--data DIR"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
    // the version itself open.
    EXPECT_EQ(versionText().rfind("pinfall ", 0), 0u);
}

TEST(CommandLineTest, TheDataFolderIsAResourcesFolderOrHoldsOne) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("pinfall_data_" + std::to_string(::getpid()));
    fs::create_directories(root / "install" / "Resources");
    fs::create_directories(root / "empty");
    std::ofstream(root / "file") << "x";
    std::string error;
    // The temp directory may be reached through a symbolic link, so the expected path is resolved
    // first. canonical throws for a path that does not exist, hence the folders are created before
    // it.
    fs::path install = fs::canonical(root / "install");
    EXPECT_EQ(startFolderForData((root / "install").string(), error), install.string());
    EXPECT_EQ(startFolderForData((root / "install" / "Resources").string(), error),
              install.string());
    // With a trailing slash the path's last element is empty, so taking the parent once would give
    // Resources itself and not the install folder.
    EXPECT_EQ(startFolderForData((root / "install" / "Resources/").string(), error),
              install.string());
    // A folder without Resources, a plain file and a path that does not exist each give an empty
    // result and an error naming the path. The error is cleared each time so that an earlier
    // message cannot satisfy the check.
    for (const fs::path& bad : {root / "empty", root / "file", root / "missing"}) {
        error.clear();
        EXPECT_EQ(startFolderForData(bad.string(), error), "") << bad;
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
    fs::remove_all(root);
}

class WindowPlaceTest : public testing_support::HeadlessTest {};

TEST_F(WindowPlaceTest, TheWindowsPlaceGoesIntoTheSettingsAndComesBack) {
    TAM::TC_APP_WINDOW window;
    ASSERT_EQ(window.create(""), 1);
    TAM::gAny settings = TAM::gAnyMap();
    // With its place never set, the window must add no keys at all, so a later start still chooses
    // its own place.
    storeWindowPlace(window, settings);
    EXPECT_TRUE(settings.as<TAM::gAnyMap>()->empty()) << "a window never moved saves nothing";

    window.windowedX = 30;
    window.windowedY = 40;
    window.windowedWidth = 1400;
    window.windowedHeight = 900;
    storeWindowPlace(window, settings);
    TAM::TC_APP_WINDOW next;
    ASSERT_EQ(next.create(""), 1);
    restoreWindowPlace(settings, next);
    EXPECT_EQ(next.windowedX, 30);
    EXPECT_EQ(next.windowedY, 40);
    EXPECT_EQ(next.windowedWidth, 1400);
    EXPECT_EQ(next.windowedHeight, 900);

    // Damaged values leave the window's own choice.
    TAM::gAnyMap damaged;
    // A string stands where a number belongs, and x is 2^30 = 1073741824. Each has a valid
    // partner, 900 and 10, so the test also shows that a good partner does not let the bad value
    // through.
    damaged["window_width"] = TAM::gAny(std::string("wide"));
    damaged["window_height"] = TAM::gAny(int32_t{900});
    damaged["window_x"] = TAM::gAny(int32_t{1} << 30);
    damaged["window_y"] = TAM::gAny(int32_t{10});
    TAM::TC_APP_WINDOW third;
    ASSERT_EQ(third.create(""), 1);
    restoreWindowPlace(TAM::gAny(damaged), third);
    EXPECT_EQ(third.windowedWidth, 0);
    EXPECT_EQ(third.windowedX, TAM::platform::IWindow::kCentred);
}

TEST(DisplayToggleTest, F11AndAltEnterSwitchTheMode) {
    TAM::TC_INPUT input;
    EXPECT_TRUE(isDisplayToggle(122, input));
    EXPECT_FALSE(isDisplayToggle(TAM::VK_RETURN, input)) << "Enter alone confirms, as ever";
    // The held key is remembered in input, so the same Return that was refused above now switches
    // the mode.
    input.keyDown(18);
    EXPECT_TRUE(isDisplayToggle(TAM::VK_RETURN, input));
    EXPECT_FALSE(isDisplayToggle(121, input));
}
