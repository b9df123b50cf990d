#pragma once
// TC_APP_WINDOW: the program's one desktop window, its windowed and full-screen placement, the
// picture scaling in full screen, message boxes and shell "open".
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
    TS_POINT clientToPicture(TS_POINT client) const;
    platform::Size desktopSize() const { return desktop_; }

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
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool systemCursorVisible = true;

private:
    std::unique_ptr<platform::IWindow> window_;
    platform::Size desktop_;
    bool pictureLost_ = true;
};

extern TC_APP_WINDOW* g_appWindow;

} // namespace TAM
