/*
 * Checks the platform layer without a real desktop: the key table, the pairing of SDL's separate
 * key and text events, UTF-8 to UTF-16 conversion and the choice of start and data folders. The
 * event test pushes hand-made events into SDL's queue and reads them back through a window, so the
 * queue has to be drained before the first push. The folder tests build a small tree in the
 * temporary directory or change environment variables, which belong to the whole process.
 */
#include "engine/platform/folders.h"
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace TAM::platform;

// Several SDL keys may share one code, both Shift keys giving 16 and both Enter keys 13, so the
// mapping cannot be inverted. Letters take the code of their capital: SDLK_a gives 65, not 97.
// Caps Lock stands for the keys without a code, which give 0.
TEST(KeyTranslationTest, SdlKeysBecomeVirtualKeyCodes) {
    struct Case {
        int sdl;
        int vk;
    };
    for (const Case& c :
         {Case{SDLK_BACKSPACE, 8}, Case{SDLK_TAB, 9}, Case{SDLK_RETURN, 13},
          Case{SDLK_KP_ENTER, 13}, Case{SDLK_LSHIFT, 16}, Case{SDLK_RSHIFT, 16},
          Case{SDLK_LCTRL, 17}, Case{SDLK_ESCAPE, 27}, Case{SDLK_SPACE, 32}, Case{SDLK_END, 35},
          Case{SDLK_HOME, 36}, Case{SDLK_LEFT, 37}, Case{SDLK_UP, 38}, Case{SDLK_RIGHT, 39},
          Case{SDLK_DOWN, 40}, Case{SDLK_INSERT, 45}, Case{SDLK_DELETE, 46}, Case{SDLK_0, 48},
          Case{SDLK_9, 57}, Case{SDLK_a, 65}, Case{SDLK_z, 90}, Case{SDLK_F1, 112},
          Case{SDLK_F12, 123}, Case{SDLK_CAPSLOCK, 0},
          // The punctuation keys and the keypad's operators.
          Case{SDLK_SEMICOLON, 186}, Case{SDLK_EQUALS, 187}, Case{SDLK_COMMA, 188},
          Case{SDLK_MINUS, 189}, Case{SDLK_PERIOD, 190}, Case{SDLK_SLASH, 191},
          Case{SDLK_BACKQUOTE, 192}, Case{SDLK_LEFTBRACKET, 219}, Case{SDLK_BACKSLASH, 220},
          Case{SDLK_RIGHTBRACKET, 221}, Case{SDLK_QUOTE, 222}, Case{SDLK_LESS, 226},
          Case{SDLK_KP_MULTIPLY, 106}, Case{SDLK_KP_PLUS, 107}, Case{SDLK_KP_MINUS, 109},
          Case{SDLK_KP_PERIOD, 110}, Case{SDLK_KP_DIVIDE, 111}}) {
        EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
    }
}

namespace {

// ASSERT_EQ returns from this helper only: a failed push marks the test as failed, but the caller
// still runs on.
void pushKey(uint32_t type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

} // namespace

TEST(SdlEventsTest, EveryTypedCharacterArrivesWithItsKeyOrAsTextOfItsOwn) {
    // SDL reads this variable when its video part starts, so it is set before the platform object
    // exists. The dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlPlatform sdl;
    ASSERT_TRUE(sdl.videoReady());
    std::unique_ptr<IWindow> window = sdl.createWindow();
    WindowEvent drained;
    // Opening a window may queue events of its own, which would shift the expected sequence below.
    while (window->pollEvent(drained)) {
    }
    // What a desktop sends for "'a" typed on a US layout, then "Ж" from a key that has no
    // code of ours (another layout, or a key an input tool made up).
    pushKey(SDL_KEYDOWN, SDLK_QUOTE);
    pushText("'");
    pushKey(SDL_KEYUP, SDLK_QUOTE);
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushText("a");
    pushKey(SDL_KEYDOWN, SDLK_UNKNOWN);
    pushText("\xD0\x96");
    pushKey(SDL_KEYUP, SDLK_UNKNOWN);
    struct Expected {
        WindowEvent::Type type;
        int code;
        std::u16string text;
    };
    // Eight pushed events become four. Text that belongs to a coded key travels inside its
    // KeyDown, while text after a key without a code becomes a Text event with code 0.
    const Expected expected[] = {
        {WindowEvent::Type::KeyDown, 222, u"'"},
        {WindowEvent::Type::KeyUp, 222, u""},
        {WindowEvent::Type::KeyDown, 'A', u"a"},
        {WindowEvent::Type::Text, 0, u"\u0416"},
    };
    for (const Expected& e : expected) {
        WindowEvent got;
        ASSERT_TRUE(window->pollEvent(got));
        EXPECT_EQ(got.type, e.type);
        EXPECT_EQ(got.code, e.code);
        EXPECT_EQ(got.text, e.text);
    }
    WindowEvent none;
    EXPECT_FALSE(window->pollEvent(none)) << "the key without a code itself goes unheard";
}

TEST(TextConversionTest, Utf8BecomesUtf16) {
    EXPECT_EQ(utf16FromUtf8("a"), u"a");
    EXPECT_EQ(utf16FromUtf8("\xC3\xA9\xD0\x96"), u"\u00E9\u0416");
    EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x8E\xB3"), u"\U0001F3B3"); // a surrogate pair
    // 0xFF never occurs in UTF-8 and the final 0xC3 lacks its second byte; neither leaves a
    // replacement character behind.
    EXPECT_EQ(utf16FromUtf8("\xFFx\xC3"), u"x");                 // broken bytes are dropped
}

TEST(FoldersTest, StartFolderIsTheOneHoldingResources) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("pinfall_folders_" + std::to_string(getpid()));
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/pinfall/Resources");
    fs::create_directories(root / "local/Resources");
    EXPECT_EQ(findStartFolder((root / "local").string()), (root / "local").string());
    // From a "bin" folder the search goes to "share/pinfall" beside it.
    EXPECT_EQ(findStartFolder((root / "prefix/bin").string()),
              (root / "prefix/share/pinfall").string());
    fs::create_directories(root / "bare");
    // With no Resources in either place the given folder comes back unchanged, not an empty
    // string.
    EXPECT_EQ(findStartFolder((root / "bare").string()), (root / "bare").string());
    fs::remove_all(root);
}

TEST(FoldersTest, UserDataFolderFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, because a later setenv may invalidate what getenv returned.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/pinfall-data/", 1);
    EXPECT_EQ(xdgDataHome(), "/tmp/pinfall-data");
    // A relative path counts as unset, so the result falls back to ".local/share" under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(xdgDataHome(), "/home/player/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(xdgDataHome(), "/home/player/.local/share");
    if (saved) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    }
}
