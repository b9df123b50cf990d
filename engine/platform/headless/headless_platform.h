#pragma once
// A platform without a display: a clock the caller steps, a window whose events the caller
// injects, message boxes and shell requests that are only recorded. Used by tests, simulations,
// tools and benchmarks.
#include "engine/platform/platform.h"

#include <deque>
#include <string>
#include <vector>

namespace TAM::platform {

class SteppedClock : public IClock {
public:
    uint32_t milliseconds() override { return now_; }
    // Sleeping on a stepped clock moves it forward by exactly the requested time.
    void sleep(uint32_t ms) override {
        now_ += ms;
        slept_ += ms;
    }
    void advance(uint32_t ms) { now_ += ms; }
    void set(uint32_t ms) { now_ = ms; }
    uint32_t slept() const { return slept_; }

private:
    uint32_t now_ = 0;
    uint32_t slept_ = 0;
};

class HeadlessWindow : public IWindow {
public:
    bool create(const std::string& titleUtf8, int width, int height) override;
    void placeWindowed(int x, int y, int width, int height) override;
    void placeFullScreen() override;
    void setTitle(const std::string& titleUtf8) override { title = titleUtf8; }
    bool pollEvent(WindowEvent& event) override;
    // Pending events answer at once; else the platform's clock sleeps for ms.
    bool waitEvent(uint32_t ms) override;
    void showCursor(bool visible) override { cursorVisible = visible; }
    void clipCursor(const Rect& rect) override { clip = rect; }
    void cursorPosition(int& x, int& y) override {
        x = cursorX;
        y = cursorY;
    }
    Size drawableSize() override { return drawable; }
    Size windowSize() override { return client; }
    void setIcon(int width, int height, const uint32_t* /*pixels*/) override {
        icon = {width, height};
    }
    void* nativeHandle() override { return this; }

    // Input a test injects; delivered by the next pumps, in order.
    void pressKey(int code);
    void releaseKey(int code);
    void moveMouse(int x, int y);
    void typeText(const std::u16string& text);
    void requestClose();
    // The player resizing the window: the sizes change and the event follows.
    void resize(int width, int height);
    void changeFocus(bool gained);
    void inject(const WindowEvent& event) { events_.push_back(event); }

    // What the engine asked of the window.
    bool created = false;
    std::string title;
    bool fullScreen = false;
    int x = 0, y = 0;
    Size client;
    Size drawable;
    Size desktop{1920, 1080};
    bool cursorVisible = true;
    Rect clip;
    int cursorX = 0, cursorY = 0;
    int placements = 0;
    Size icon;

private:
    std::deque<WindowEvent> events_;
};

class HeadlessPlatform : public IPlatform {
public:
    HeadlessPlatform();
    IClock& clock() override { return clock_; }
    std::unique_ptr<IWindow> createWindow() override;
    std::unique_ptr<IGraphicsDevice> createGraphicsDevice(IWindow& window) override;
    Size desktopSize() override { return desktop; }
    void messageBox(const std::string& caption, const std::string& text) override;
    bool openWithShell(const std::string& path) override;
    std::string startFolder() override { return start; }
    std::string userDataFolder() override { return userData; }

    SteppedClock& steppedClock() { return clock_; }
    // The last window created through this platform (owned by its creator).
    HeadlessWindow* window() const { return window_; }

    struct Box {
        std::string caption, text;
    };
    std::vector<Box> boxes;
    std::vector<std::string> opened;
    bool shellAccepts = true;
    Size desktop{1920, 1080};
    std::string start;
    std::string userData;
    // Whether a new window's handle can get a graphics device (false simulates a failure).
    bool graphicsAvailable = true;

private:
    SteppedClock clock_;
    HeadlessWindow* window_ = nullptr;
};

} // namespace TAM::platform
