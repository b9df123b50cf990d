/*
 * Keeps the wanted mode in public fields and mirrors it onto a platform window that may not exist
 * yet. Fields set before create take effect there, because create ends by passing them to setMode.
 * In the other direction, pumpMessages turns window events into input calls and service callbacks,
 * and records the plain window's place for the next setMode. Both paths raise pictureLost_, which
 * stays set until takePictureLost reads it.
 */
#include "engine/service/app_window.h"

#include "engine/platform/picture_fit.h"
#include "engine/platform/png_image.h"
#include "engine/service/delegate.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace TAM {

TC_APP_WINDOW* g_appWindow = nullptr;

namespace {
constexpr int32_t kMinimumWidth = 640;
constexpr int32_t kMinimumHeight = 480;
} // namespace

TC_APP_WINDOW::TC_APP_WINDOW() : desktop_(platform::current().desktopSize()) {}

TC_APP_WINDOW::~TC_APP_WINDOW() = default;

int32_t TC_APP_WINDOW::create(const std::string& title) {
    window_ = platform::current().createWindow();
    // A window that fails to open is dropped, so window_ is either null or successfully created;
    // the null checks in the other methods rely on this.
    if (!window_ || !window_->create(title, width, height)) {
        window_.reset();
        return -112;
    }
    // Handing the fields back changes none of them; it applies the full-screen choice and the
    // stored place, which the window's own create was not given.
    setMode(width, height, fullScreen, stretch);
    return 1;
}

void TC_APP_WINDOW::setMode(int32_t w, int32_t h, bool full, bool stretched) {
    width = w;
    height = h;
    fullScreen = full;
    stretch = stretched;
    if (window_ == nullptr) {
        return;
    }
    pictureLost_ = true;
    // The pointer stays free: a full-screen request the desktop does not honour leaves a window
    // whose borders the pointer must be able to leave.
    window_->clipCursor({});
    if (fullScreen) {
        window_->placeFullScreen();
        return;
    }
    // A stored size of 0 falls back to the picture's size, and the minimum comes last: a 320 x 240
    // picture with no stored size is placed at 640 x 480, while width and height stay 320 and 240.
    int32_t w0 = windowedWidth > 0 ? windowedWidth : width;
    int32_t h0 = windowedHeight > 0 ? windowedHeight : height;
    window_->placeWindowed(windowedX, windowedY, std::max(w0, kMinimumWidth),
                           std::max(h0, kMinimumHeight));
}

bool TC_APP_WINDOW::waitEvent(uint32_t ms) {
    return window_ != nullptr && window_->waitEvent(ms);
}

void TC_APP_WINDOW::setTitle(const std::string& titleUtf8) {
    if (window_ != nullptr) {
        window_->setTitle(titleUtf8);
    }
}

void TC_APP_WINDOW::messageBox(const std::string& caption, const std::string& text) {
    platform::current().messageBox(caption, text);
}

bool TC_APP_WINDOW::openWithShell(const std::string& path) {
    return platform::current().openWithShell(path);
}

void TC_APP_WINDOW::sleep(uint32_t ms) {
    platform::current().clock().sleep(ms);
}

void TC_APP_WINDOW::showSystemCursor(bool visible) {
    systemCursorVisible = visible;
    if (window_ != nullptr) {
        window_->showCursor(visible);
    }
}

TS_POINT TC_APP_WINDOW::clientToPicture(TS_POINT client) const {
    if (window_ == nullptr) {
        return client;
    }
    // Both window sizes are read at each call, so a resize leaves no stale scale behind.
    platform::PicturePoint p = platform::windowToPicture(client.x, client.y, window_->windowSize(),
                                                         window_->drawableSize(), {width, height});
    return {p.x, p.y};
}

bool TC_APP_WINDOW::loadIcon(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    platform::Image image;
    // A file that cannot be opened leaves bytes empty, so the stream needs no check of its own,
    // and the decoder is not reached with an empty buffer.
    if (window_ == nullptr || bytes.empty() ||
        !platform::decodePng(bytes.data(), bytes.size(), image)) {
        return false;
    }
    window_->setIcon(image.width, image.height, image.pixels.data());
    return true;
}

void TC_APP_WINDOW::pumpMessages(TC_INPUT& input) {
    if (window_ == nullptr) {
        return;
    }
    platform::WindowEvent event;
    // Drains the queue in order; a callback runs in the middle of it, before later events reach
    // the input.
    while (window_->pollEvent(event)) {
        using Type = platform::WindowEvent::Type;
        switch (event.type) {
        case Type::KeyDown:
            input.keyDown(event.code, event.text);
            break;
        case Type::KeyUp:
            input.keyUp(event.code);
            break;
        case Type::MouseMove: {
            TS_POINT p = clientToPicture({event.x, event.y});
            input.mouseMoved(p.x, p.y);
            break;
        }
        case Type::Text:
            input.textTyped(event.text);
            break;
        // The window is not closed here: what a close request does is up to the callback in the
        // slot.
        case Type::CloseRequest:
            serviceCallbacks().onQuitRequest.invoke(0);
            break;
        case Type::FocusGained:
            pictureLost_ = true;
            serviceCallbacks().onFocusGained.invoke(0);
            break;
        case Type::FocusLost:
            pictureLost_ = true;
            serviceCallbacks().onFocusLost.invoke(0);
            break;
        case Type::Resized:
            pictureLost_ = true;
            // A full-screen size must not be stored, or leaving full screen would bring the plain
            // window back at that size.
            if (!fullScreen) {
                windowedWidth = event.x;
                windowedHeight = event.y;
            }
            break;
        case Type::Moved:
            if (!fullScreen) {
                windowedX = event.x;
                windowedY = event.y;
            }
            break;
        case Type::Minimized:
            pictureLost_ = true;
            serviceCallbacks().onMinimized.invoke(0);
            break;
        case Type::Exposed:
            pictureLost_ = true;
            break;
        case Type::None:
            break;
        }
    }
}

} // namespace TAM
