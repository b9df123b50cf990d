#pragma once
// The engine's view of the operating system. Everything above engine/platform talks to the
// machine only through these interfaces, so tests and tools can swap in the headless platform.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace TAM::platform {

class IGraphicsDevice;

// Millisecond clock and sleep. The headless clock is stepped by hand and advances when slept on.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t milliseconds() = 0;
    virtual void sleep(uint32_t ms) = 0;
};

struct WindowEvent {
    enum class Type {
        None,
        KeyDown,   // code: virtual-key code (mouse buttons use 1, 2, 4)
        KeyUp,     // code: virtual-key code
        MouseMove, // x, y: position in the window's coordinates (points, see windowSize)
        Text,      // text: UTF-16 units typed
        CloseRequest,
        FocusGained,
        FocusLost,
        // The player gave a window (neither full screen nor maximised) a new place: x, y its
        // client size for Resized, its client area's top-left corner for Moved.
        Resized,
        Moved,
        Minimized,
        // The window's pixels must be drawn again: shown, uncovered, resized, restored.
        Exposed,
    };
    Type type = Type::None;
    int code = 0;
    int x = 0;
    int y = 0;
    std::u16string text;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The one desktop window of the program.
class IWindow {
public:
    virtual ~IWindow() = default;
    // A position for placeWindowed: centred on the desktop.
    static constexpr int kCentred = INT_MIN;

    // Creates the resizable window with the given client size (it never gets smaller than
    // 640 x 480); false when the system refuses.
    virtual bool create(const std::string& titleUtf8, int width, int height) = 0;
    // Windowed: a client area of width x height with its top-left corner at (x, y), or centred
    // where a coordinate is kCentred. Full screen: the desktop.
    virtual void placeWindowed(int x, int y, int width, int height) = 0;
    virtual void placeFullScreen() = 0;
    virtual void setTitle(const std::string& titleUtf8) = 0;
    // Removes the next pending event; false when none is left.
    virtual bool pollEvent(WindowEvent& event) = 0;
    // Blocks until an event is pending or ms have passed; true when one is pending (at once
    // when one already was). The event stays for pollEvent.
    virtual bool waitEvent(uint32_t ms) = 0;
    virtual void showCursor(bool visible) = 0;
    // Confines the pointer to the rectangle; an empty rectangle frees it.
    virtual void clipCursor(const Rect& rect) = 0;
    // The pointer position relative to the window's client area.
    virtual void cursorPosition(int& x, int& y) = 0;
    // Size of the drawable area in device pixels.
    virtual Size drawableSize() = 0;
    // Size of the client area in the coordinates of the pointer's events: points, which a
    // HiDPI screen draws with more than one pixel each.
    virtual Size windowSize() { return drawableSize(); }
    // The window's icon: 0xAARRGGBB words, rows from the top.
    virtual void setIcon(int /*width*/, int /*height*/, const uint32_t* /*pixels*/) {}
    virtual void* nativeHandle() = 0;
};

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual IClock& clock() = 0;
    virtual std::unique_ptr<IWindow> createWindow() = 0;
    // A graphics device drawing into the window (OpenGL for SDL, recording when headless).
    virtual std::unique_ptr<IGraphicsDevice> createGraphicsDevice(IWindow& window) = 0;
    virtual Size desktopSize() = 0;
    // Modal box with one OK button; the text also goes to standard error.
    virtual void messageBox(const std::string& caption, const std::string& text) = 0;
    // Opens a document, link or program with the desktop's handler; true when it was started.
    virtual bool openWithShell(const std::string& path) = 0;
    // The folder that holds "Resources" (no trailing slash).
    virtual std::string startFolder() = 0;
    // $XDG_DATA_HOME, else ~/.local/share (no trailing slash).
    virtual std::string userDataFolder() = 0;
};

// The installed platform. Executables install the SDL platform at start; tests install the
// headless one. Using the platform before one is installed installs the headless platform.
IPlatform& current();
void install(std::unique_ptr<IPlatform> platform);
// Removes the installed platform (tests call it between cases).
void uninstall();

// Writes a message-box text to standard error, the way every platform does.
void echoToStderr(const std::string& caption, const std::string& text);

} // namespace TAM::platform
