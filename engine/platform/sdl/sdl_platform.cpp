/*
 * Runs the program's window, input and desktop services on SDL2. The platform's constructor starts
 * SDL and decides whether there is a usable display; window creation, the desktop size and message
 * boxes all depend on that decision. The window starts hidden and appears once it is placed. Its
 * pollEvent feeds SDL's queue through translate, which turns keys into virtual-key codes and typed
 * UTF-8 into UTF-16 and drops what the engine has no event for. Opening a document starts a
 * separate process and waits for its exit status.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include "engine/platform/folders.h"
#include "engine/platform/gl/gl_device.h"
#include "engine/platform/sdl/window_size.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TAM::platform {

uint32_t SdlClock::milliseconds() {
    // The count is 32 bits wide and wraps to 0 after about 49 days, so intervals should be taken
    // by unsigned subtraction.
    return SDL_GetTicks();
}
void SdlClock::sleep(uint32_t ms) {
    SDL_Delay(ms);
}

namespace {

// Owns one SDL window. Before create has succeeded the placing, title, icon and pointer-clipping
// calls do nothing, and nativeHandle gives null, which createGraphicsDevice takes as a refusal.
class SdlWindow : public IWindow {
public:
    ~SdlWindow() override {
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
    }

    bool create(const std::string& titleUtf8, int width, int height) override {
        // The OpenGL attributes shape the window SDL makes, so they have to be set before
        // SDL_CreateWindow; set later they would not change this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Drawing goes to the device's off-screen picture, which has its own depth buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        // SDL_CreateWindow would start the video subsystem itself, on a driver without a
        // display if need be; the platform decided at start whether there is one.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            echoToStderr("SDL", "the window cannot be made without a display");
            return false;
        }
        window_ = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                       SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            echoToStderr("SDL", SDL_GetError());
            return false;
        }
        // Smaller, the scaled cards and buttons would be too small to read and hit.
        SDL_SetWindowMinimumSize(window_, 640, 480);
        // Turns on SDL_TEXTINPUT events, the source of the text that translate hands on.
        SDL_StartTextInput();
        return true;
    }

    void placeWindowed(int x, int y, int width, int height) override {
        if (window_ == nullptr) {
            return;
        }
        // Full screen is left first, so that the size and position below apply to a plain window.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, x == kCentred ? SDL_WINDOWPOS_CENTERED : x,
                              y == kCentred ? SDL_WINDOWPOS_CENTERED : y);
        SDL_ShowWindow(window_);
    }

    void placeFullScreen() override {
        if (window_ == nullptr) {
            return;
        }
        SDL_ShowWindow(window_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void setTitle(const std::string& titleUtf8) override {
        if (window_ != nullptr) {
            SDL_SetWindowTitle(window_, titleUtf8.c_str());
        }
    }

    bool pollEvent(WindowEvent& event) override {
        SDL_Event e;
        // Events that translate turns down are skipped here, so false means the queue is empty and
        // not merely that the next event was of no interest.
        while (SDL_PollEvent(&e) != 0) {
            if (translate(e, event)) {
                return true;
            }
        }
        return false;
    }

    bool waitEvent(uint32_t ms) override {
        // With a null event SDL leaves the event in its queue. An event that translate drops also
        // ends the wait, so pollEvent may still find nothing after a true result.
        return SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) != 0;
    }

    void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void clipCursor(const Rect& rect) override {
        if (window_ == nullptr) {
            return;
        }
        if (rect.right <= rect.left || rect.bottom <= rect.top) {
            SDL_SetWindowMouseRect(window_, nullptr);
            return;
        }
        // SDL wants an origin and a size instead of edges: left 100 and right 740 become x 100 and
        // width 640.
        SDL_Rect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        SDL_SetWindowMouseRect(window_, &r);
    }

    void cursorPosition(int& x, int& y) override { SDL_GetMouseState(&x, &y); }

    Size drawableSize() override { return realDrawableSize(window_); }

    Size windowSize() override { return realWindowSize(window_); }

    void setIcon(int width, int height, const uint32_t* pixels) override {
        if (window_ == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
            return;
        }
        // SDL copies the pixels; the surface only lends them for the call.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface != nullptr) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }

    void* nativeHandle() override { return window_; }

private:
    // Buttons share the key events' code space. Others, such as side buttons, give 0, which makes
    // translate drop them.
    static int mouseCode(uint8_t button) {
        switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
        }
    }

    // The characters a key typed arrive as a text event right behind the key event; they are
    // joined to the key press so that the key-down handler sees them, as on other desktops.
    // Text that follows no key of ours (input methods, compose sequences, keys without a
    // virtual-key code) stays a text event of its own.
    static std::u16string textFollowingKey() {
        SDL_Event next;
        // Pumping first moves input the system already holds into SDL's queue, so that text
        // belonging to this key can be seen by the peek.
        SDL_PumpEvents();
        // The peek covers all event types on purpose: only the very next event counts. Text
        // further back, behind another key for instance, must stay for its own key. Once the front
        // event is known to be text, the call below removes exactly that one.
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            return utf16FromUtf8(next.text.text);
        }
        return {};
    }

    // Fills out from one SDL event; false means there is nothing to report. The reset keeps code,
    // position or text of an earlier event from leaking into this one.
    bool translate(const SDL_Event& e, WindowEvent& out) {
        out = WindowEvent{};
        switch (e.type) {
        case SDL_QUIT:
            out.type = WindowEvent::Type::CloseRequest;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.type = WindowEvent::Type::CloseRequest;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.type = WindowEvent::Type::FocusGained;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.type = WindowEvent::Type::FocusLost;
                return true;
            case SDL_WINDOWEVENT_MINIMIZED:
                out.type = WindowEvent::Type::Minimized;
                return true;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                out.type = WindowEvent::Type::Exposed;
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MOVED: {
                // Only a plain window's place is worth keeping: full screen and maximised
                // sizes come from the desktop, not from the player. A new size of any window
                // must be drawn whole again.
                bool plain =
                    (SDL_GetWindowFlags(window_) &
                     (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0;
                bool moved = e.window.event == SDL_WINDOWEVENT_MOVED;
                // A move of such a window changes nothing worth telling, while a size change is
                // reported as Exposed without the size.
                if (!plain) {
                    if (moved) {
                        return false;
                    }
                    out.type = WindowEvent::Type::Exposed;
                    return true;
                }
                out.type = moved ? WindowEvent::Type::Moved : WindowEvent::Type::Resized;
                out.x = e.window.data1;
                out.y = e.window.data2;
                return true;
            }
            default:
                return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The code comes from the key's symbol under the current layout, not from its place on
            // the keyboard. Held keys repeat as further KeyDown events, because SDL's repeat mark
            // is not looked at. When a key has no code it is dropped, but its text still arrives
            // through SDL_TEXTINPUT.
            out.code = virtualKeyFromSdl(e.key.keysym.sym);
            if (out.code == 0) {
                return false;
            }
            if (e.type == SDL_KEYDOWN) {
                out.type = WindowEvent::Type::KeyDown;
                out.text = textFollowingKey();
            } else {
                out.type = WindowEvent::Type::KeyUp;
            }
            return true;
        case SDL_TEXTINPUT:
            out.type = WindowEvent::Type::Text;
            out.text = utf16FromUtf8(e.text.text);
            return !out.text.empty();
        case SDL_MOUSEMOTION:
            out.type = WindowEvent::Type::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Button events carry no position: x and y stay 0, and the pointer's place comes from
            // MouseMove or cursorPosition.
            out.code = mouseCode(e.button.button);
            if (out.code == 0) {
                return false;
            }
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::KeyDown
                                                     : WindowEvent::Type::KeyUp;
            return true;
        default:
            return false;
        }
    }

    // Owned, and null until create succeeds.
    SDL_Window* window_ = nullptr;
};

} // namespace

// The environment values and hints come before SDL_Init, because SDL reads them while it starts
// its video driver.
SdlPlatform::SdlPlatform(const std::string& applicationId) {
    if (!applicationId.empty()) {
        // The desktop matches the window to its menu entry and icon by this class (X11) or
        // application id (Wayland); a value the user set stays.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", applicationId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", applicationId.c_str(), 0);
    }
    // Otherwise SDL would catch SIGINT and SIGTERM and turn them into SDL_QUIT events; this way
    // they keep their usual effect on the process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Keeps SDL from asking an X11 window manager to switch compositing off for the window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    videoReady_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!videoReady_) {
        echoToStderr("SDL", SDL_GetError());
        return;
    }
    // Without a display SDL falls back to drivers that draw into memory: the game would run
    // unseen, spinning, and never end. Those stand only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver != nullptr &&
                     (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // A "dummy" driver with SDL_VIDEODRIVER unset or empty is refused; the same driver named in
    // that variable is kept. After the refusal SDL is shut down and videoReady_ cleared, so the
    // destructor does not quit twice and SdlWindow::create finds no video.
    if (invisible && (asked == nullptr || *asked == '\0')) {
        echoToStderr("SDL", "no display to open a window on (DISPLAY or WAYLAND_DISPLAY)");
        SDL_Quit();
        videoReady_ = false;
    }
}

// Windows and devices belong to the callers and must be gone before this runs, since SDL_Quit
// shuts down the video they use.
SdlPlatform::~SdlPlatform() {
    if (videoReady_) {
        SDL_Quit();
    }
}

std::unique_ptr<IWindow> SdlPlatform::createWindow() {
    auto window = std::make_unique<SdlWindow>();
    // The caller owns the window; this borrowed pointer only supplies the parent for message
    // boxes.
    window_ = window.get();
    return window;
}

std::unique_ptr<IGraphicsDevice> SdlPlatform::createGraphicsDevice(IWindow& window) {
    if (window.nativeHandle() == nullptr) {
        return nullptr;
    }
    // The cast holds only for windows whose native handle is an SDL_Window, as those from
    // createWindow are.
    return std::make_unique<GlDevice>(static_cast<SDL_Window*>(window.nativeHandle()));
}

Size SdlPlatform::desktopSize() {
    SDL_DisplayMode mode;
    // Asks for the first display only; 1024 x 768 stands in when there is no video or SDL cannot
    // tell.
    if (!videoReady_ || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return {1024, 768};
    }
    return {mode.w, mode.h};
}

void SdlPlatform::messageBox(const std::string& caption, const std::string& text) {
    // Written out first, so the message gets through even when no box can be shown.
    echoToStderr(caption, text);
    if (videoReady_) {
        SDL_Window* parent =
            window_ != nullptr ? static_cast<SDL_Window*>(window_->nativeHandle()) : nullptr;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), parent);
    }
}

bool SdlPlatform::openWithShell(const std::string& path) {
    // The path is one argument of xdg-open; no shell ever parses it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // The program is looked up in PATH and gets this process's environment.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    // xdg-open hands the path to the desktop's handler and exits; a non-zero status means no
    // handler took it.
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // The wait above blocks until xdg-open ends and also clears away the finished child. Being
    // killed by a signal counts as failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string SdlPlatform::startFolder() {
    return findStartFolder(executableFolder());
}

std::string SdlPlatform::userDataFolder() {
    return xdgDataHome();
}

int virtualKeyFromSdl(int key) {
    // SDL's letter codes are the lower-case ASCII values, so c (99) becomes 65 + 2 = 67, the code
    // of C, whether or not shift is down.
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 112 + (key - SDLK_F1);
    }
    // SDL numbers keypad 0 after keypad 9, but its virtual-key code, 96, comes before that of
    // keypad 1, so it has a case of its own below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return 97 + (key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    // Left and right modifiers share one code, so the caller cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 17;
    case SDLK_LALT:
    case SDLK_RALT:
        return 18;
    case SDLK_PAUSE:
        return 19;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_SPACE:
        return 32;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_END:
        return 35;
    case SDLK_HOME:
        return 36;
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    case SDLK_INSERT:
        return 45;
    case SDLK_DELETE:
        return 46;
    case SDLK_KP_0:
        return 96;
    case SDLK_KP_MULTIPLY:
        return 106;
    case SDLK_KP_PLUS:
        return 107;
    case SDLK_KP_MINUS:
        return 109;
    case SDLK_KP_PERIOD:
        return 110;
    case SDLK_KP_DIVIDE:
        return 111;
    // The punctuation keys of a US layout, by the codes desktop keyboards give them; on other
    // layouts the same keys type other characters, which arrive with the key as its text.
    case SDLK_SEMICOLON:
        return 186;
    case SDLK_EQUALS:
        return 187;
    case SDLK_COMMA:
        return 188;
    case SDLK_MINUS:
        return 189;
    case SDLK_PERIOD:
        return 190;
    case SDLK_SLASH:
        return 191;
    case SDLK_BACKQUOTE:
        return 192;
    case SDLK_LEFTBRACKET:
        return 219;
    case SDLK_BACKSLASH:
        return 220;
    case SDLK_RIGHTBRACKET:
        return 221;
    case SDLK_QUOTE:
        return 222;
    case SDLK_LESS:
        return 226;
    default:
        return 0;
    }
}

std::u16string utf16FromUtf8(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t len = 0;
        // The top bits of the first byte give the sequence's length, and the remaining bits start
        // the code point.
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A continuation byte without a start, or a byte that begins no sequence, is skipped
            // alone.
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is dropped, together with whatever bytes it
        // still has.
        if (i + len > text.size()) {
            break;
        }
        bool valid = true;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // After a broken sequence only its first byte is skipped, so the byte that broke it is
        // read afresh: E2 41 loses E2 but keeps the letter A.
        i += valid ? len : 1;
        if (!valid) {
            continue;
        }
        // Code points above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
        // give 0xD83D and whose low ten bits give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

} // namespace TAM::platform
