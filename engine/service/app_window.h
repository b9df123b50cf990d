#pragma once
// TC_APP_WINDOW: the program's one desktop window, its windowed and full-screen placement, the
// pointer's way back from the scaled picture, message boxes and shell "open".
#include "engine/platform/platform.h"
#include "engine/service/input.h"

#include <memory>
#include <string>

namespace TAM {

class TC_APP_WINDOW {
public:
    TC_APP_WINDOW();
    ~TC_APP_WINDOW();
    TC_APP_WINDOW(const TC_APP_WINDOW&) = delete;
    TC_APP_WINDOW& operator=(const TC_APP_WINDOW&) = delete;

    // Creates the window and applies the stored mode; 1, or -112 when no window could be made.
    int32_t create(const std::string& title);
    void setMode(int32_t width, int32_t height, bool fullScreen, bool stretch);
    platform::IWindow* handle() const { return window_.get(); }
    void setTitle(const std::string& titleUtf8);
    void messageBox(const std::string& caption, const std::string& text);
    bool openWithShell(const std::string& path);
    void sleep(uint32_t ms);
    void showSystemCursor(bool visible);
    // A pointer position in the window's coordinates to picture pixels: the picture is shown
    // at the largest size that fits the window's real drawable, centred.
    TS_POINT clientToPicture(TS_POINT client) const;
    platform::Size desktopSize() const { return desktop_; }
    // Reads a PNG file as the window's icon; false when it cannot be read.
    bool loadIcon(const std::string& path);

    // Delivers the pending window events to the input state and the service callbacks.
    void pumpMessages(TC_INPUT& input);
    // Blocks until a window event is pending or ms have passed; true when one is pending.
    bool waitEvent(uint32_t ms);
    // Whether the window was exposed, resized, refocused or switched between windowed and full
    // screen since the last call: what it shows may be gone or stale, and the service has the
    // next frame drawn whole.
    bool takePictureLost() {
        bool lost = pictureLost_;
        pictureLost_ = false;
        return lost;
    }

    int32_t width = 1024;
    int32_t height = 768;
    bool fullScreen = false;
    bool stretch = false;
    bool systemCursorVisible = true;
    // The plain window's place: restored when full screen ends, followed as the player moves
    // and resizes it (a position of kCentred centres it on the desktop, a size of 0 is the
    // picture's own).
    int32_t windowedX = platform::IWindow::kCentred;
    int32_t windowedY = platform::IWindow::kCentred;
    int32_t windowedWidth = 0;
    int32_t windowedHeight = 0;

private:
    std::unique_ptr<platform::IWindow> window_;
    platform::Size desktop_;
    bool pictureLost_ = true;
};

extern TC_APP_WINDOW* g_appWindow;

} // namespace TAM
