/*
 * Plays the part of a window system in memory, so that callers run without a display. Input passes
 * through one queue: the injecting methods append events and pollEvent hands them out in the order
 * they came. Placement and sizes are plain fields that change at once, while the cursor position
 * changes only as a mouse move is polled. The platform hands out windows and recording devices,
 * and notes message boxes and shell requests in lists.
 */
#include "engine/platform/headless/headless_platform.h"

#include "engine/platform/folders.h"
#include "engine/platform/graphics_device.h"
#include "engine/platform/headless/recording_device.h"

namespace TAM::platform {

bool HeadlessWindow::create(const std::string& titleUtf8, int width, int height) {
    created = true;
    title = titleUtf8;
    client = {width, height};
    drawable = client;
    return true;
}

void HeadlessWindow::placeWindowed(int px, int py, int width, int height) {
    fullScreen = false;
    // Each axis is centred on its own: on a 1920 x 1080 desktop a centred 1024 x 768 window lands
    // at x = 960 - 512 = 448, y = 540 - 384 = 156. No Resized event is queued, unlike resize().
    x = px == kCentred ? desktop.width / 2 - width / 2 : px;
    y = py == kCentred ? desktop.height / 2 - height / 2 : py;
    client = {width, height};
    drawable = client;
    ++placements;
}

void HeadlessWindow::placeFullScreen() {
    fullScreen = true;
    x = 0;
    y = 0;
    client = desktop;
    drawable = desktop;
    ++placements;
}

bool HeadlessWindow::waitEvent(uint32_t ms) {
    if (!events_.empty()) {
        return true;
    }
    // Sleeps on the clock of the current platform, as the window holds none. The result is false
    // even if an event arrives during the sleep; the next poll finds it.
    current().clock().sleep(ms);
    return false;
}

bool HeadlessWindow::pollEvent(WindowEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    // The cursor moves on delivery, so cursorPosition() agrees with the events the caller has
    // handled, not with those still queued.
    if (event.type == WindowEvent::Type::MouseMove) {
        cursorX = event.x;
        cursorY = event.y;
    }
    return true;
}

void HeadlessWindow::resize(int width, int height) {
    client = {width, height};
    drawable = client;
    WindowEvent e;
    e.type = WindowEvent::Type::Resized;
    e.x = width;
    e.y = height;
    events_.push_back(e);
}

void HeadlessWindow::pressKey(int code) {
    WindowEvent e;
    e.type = WindowEvent::Type::KeyDown;
    e.code = code;
    events_.push_back(e);
}

void HeadlessWindow::releaseKey(int code) {
    WindowEvent e;
    e.type = WindowEvent::Type::KeyUp;
    e.code = code;
    events_.push_back(e);
}

void HeadlessWindow::moveMouse(int mx, int my) {
    WindowEvent e;
    e.type = WindowEvent::Type::MouseMove;
    e.x = mx;
    e.y = my;
    events_.push_back(e);
}

void HeadlessWindow::typeText(const std::u16string& text) {
    WindowEvent e;
    e.type = WindowEvent::Type::Text;
    e.text = text;
    events_.push_back(e);
}

void HeadlessWindow::requestClose() {
    WindowEvent e;
    e.type = WindowEvent::Type::CloseRequest;
    events_.push_back(e);
}

void HeadlessWindow::changeFocus(bool gained) {
    WindowEvent e;
    e.type = gained ? WindowEvent::Type::FocusGained : WindowEvent::Type::FocusLost;
    events_.push_back(e);
}

HeadlessPlatform::HeadlessPlatform() : start(currentFolder()), userData(xdgDataHome()) {}

std::unique_ptr<IWindow> HeadlessPlatform::createWindow() {
    auto window = std::make_unique<HeadlessWindow>();
    // The desktop size is copied here; changing the platform's value later does not reach this
    // window.
    window->desktop = desktop;
    // A plain pointer beside the caller's ownership: window() may be used only while the caller
    // keeps the window alive.
    window_ = window.get();
    return window;
}

std::unique_ptr<IGraphicsDevice> HeadlessPlatform::createGraphicsDevice(IWindow& window) {
    if (!graphicsAvailable) {
        return nullptr;
    }
    auto device = std::make_unique<RecordingDevice>();
    Size size = window.drawableSize();
    // This goes through the device's log, so a new device already holds one Resize call before its
    // user makes any.
    device->resize(size.width, size.height);
    return device;
}

void HeadlessPlatform::messageBox(const std::string& caption, const std::string& text) {
    boxes.push_back({caption, text});
    echoToStderr(caption, text);
}

bool HeadlessPlatform::openWithShell(const std::string& path) {
    // The request is recorded even when shellAccepts is false and the answer is a refusal.
    opened.push_back(path);
    return shellAccepts;
}

} // namespace TAM::platform
