#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, SDL's clock and message
// boxes, xdg-open for the shell.
#include "engine/platform/platform.h"

namespace TAM::platform {

class SdlClock : public IClock {
public:
    uint32_t milliseconds() override;
    void sleep(uint32_t ms) override;
};

class SdlPlatform : public IPlatform {
public:
    // applicationId: the desktop's name for the program's window (its X11 class and Wayland
    // application id); empty leaves SDL's own.
    explicit SdlPlatform(const std::string& applicationId = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when SDL's video could not start (no display).
    bool videoReady() const { return videoReady_; }

    IClock& clock() override { return clock_; }
    std::unique_ptr<IWindow> createWindow() override;
    std::unique_ptr<IGraphicsDevice> createGraphicsDevice(IWindow& window) override;
    Size desktopSize() override;
    void messageBox(const std::string& caption, const std::string& text) override;
    bool openWithShell(const std::string& path) override;
    std::string startFolder() override;
    std::string userDataFolder() override;

private:
    SdlClock clock_;
    bool videoReady_ = false;
    IWindow* window_ = nullptr;
};

// Translates an SDL key code to the virtual-key code the game logic uses; 0 when it has none.
int virtualKeyFromSdl(int sdlKey);
// UTF-8 to UTF-16 for typed text (invalid bytes are dropped).
std::u16string utf16FromUtf8(const std::string& text);

} // namespace TAM::platform
