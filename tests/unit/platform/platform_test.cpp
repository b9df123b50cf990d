#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace TAM::platform;

TEST(KeyTranslationTest, SdlKeysBecomeVirtualKeyCodes) {
    struct Case {
        int sdl;
        int vk;
    };
    for (const Case& c : {Case{SDLK_BACKSPACE, 8}, Case{SDLK_TAB, 9},     Case{SDLK_RETURN, 13},
                          Case{SDLK_KP_ENTER, 13}, Case{SDLK_LSHIFT, 16}, Case{SDLK_RSHIFT, 16},
                          Case{SDLK_LCTRL, 17},    Case{SDLK_ESCAPE, 27}, Case{SDLK_SPACE, 32},
                          Case{SDLK_END, 35},      Case{SDLK_HOME, 36},   Case{SDLK_LEFT, 37},
                          Case{SDLK_UP, 38},       Case{SDLK_RIGHT, 39},  Case{SDLK_DOWN, 40},
                          Case{SDLK_INSERT, 45},   Case{SDLK_DELETE, 46}, Case{SDLK_0, 48},
                          Case{SDLK_9, 57},        Case{SDLK_a, 65},      Case{SDLK_z, 90},
                          Case{SDLK_F1, 112},      Case{SDLK_F12, 123},   Case{SDLK_CAPSLOCK, 0}}) {
        EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
    }
}

TEST(TextConversionTest, Utf8BecomesUtf16) {
    EXPECT_EQ(utf16FromUtf8("a"), u"a");
    EXPECT_EQ(utf16FromUtf8("\xC3\xA9\xD0\x96"), u"\u00E9\u0416");
    EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x8E\xB3"), u"\U0001F3B3"); // a surrogate pair
    EXPECT_EQ(utf16FromUtf8("\xFFx\xC3"), u"x");                 // broken bytes are dropped
}

TEST(FoldersTest, StartFolderIsTheOneHoldingResources) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("pinfall_folders_" + std::to_string(getpid()));
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/pinfall/Resources");
    fs::create_directories(root / "local/Resources");
    EXPECT_EQ(findStartFolder((root / "local").string()), (root / "local").string());
    EXPECT_EQ(findStartFolder((root / "prefix/bin").string()),
              (root / "prefix/share/pinfall").string());
    fs::create_directories(root / "bare");
    EXPECT_EQ(findStartFolder((root / "bare").string()), (root / "bare").string());
    fs::remove_all(root);
}

TEST(FoldersTest, UserDataFolderFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/pinfall-data/", 1);
    EXPECT_EQ(xdgDataHome(), "/tmp/pinfall-data");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(xdgDataHome(), "/home/player/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(xdgDataHome(), "/home/player/.local/share");
    if (saved) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    }
}
