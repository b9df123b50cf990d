#include "engine/service/app_window.h"

#include "engine/service/delegate.h"

namespace TAM {

TC_APP_WINDOW* g_appWindow = nullptr;

TC_APP_WINDOW::TC_APP_WINDOW() : desktop_(platform::current().desktopSize()) {}

TC_APP_WINDOW::~TC_APP_WINDOW() = default;

int32_t TC_APP_WINDOW::create(const std::string& title) {
    window_ = platform::current().createWindow();
    if (!window_ || !window_->create(title, width, height)) {
        window_.reset();
        return -112;
    }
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
    if (!fullScreen) {
        // The desktop draws the frame around the client area; the client area is centred.
        int32_t x = desktop_.width / 2 - width / 2;
        int32_t y = desktop_.height / 2 - height / 2;
        window_->placeWindowed(x, y, width, height);
        window_->clipCursor({});
        scale = 1.0f;
        offsetX = 0.0f;
        offsetY = 0.0f;
        return;
    }
    window_->placeFullScreen();
    if (width == desktop_.width && height == desktop_.height) {
        scale = 1.0f;
        offsetX = 0.0f;
        offsetY = 0.0f;
        window_->clipCursor({});
        return;
    }
    float dw = static_cast<float>(desktop_.width);
    float dh = static_cast<float>(desktop_.height);
    float sx = dw / static_cast<float>(width);
    float sy = dh / static_cast<float>(height);
    scale = sx < sy ? sx : sy;
    offsetX = (dw - static_cast<float>(width) * scale) / 2.0f;
    offsetY = (dh - static_cast<float>(height) * scale) / 2.0f;
    window_->clipCursor({static_cast<int>(offsetX), static_cast<int>(offsetY),
                         static_cast<int>(dw - offsetX), static_cast<int>(dh - offsetY)});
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
    if (fullScreen && stretch) {
        return {static_cast<int32_t>((static_cast<float>(client.x) - offsetX) / scale),
                static_cast<int32_t>((static_cast<float>(client.y) - offsetY) / scale)};
    }
    return client;
}

void TC_APP_WINDOW::pumpMessages(TC_INPUT& input) {
    if (window_ == nullptr) {
        return;
    }
    platform::WindowEvent event;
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
        case Type::Exposed:
            pictureLost_ = true;
            break;
        case Type::None:
            break;
        }
    }
}

} // namespace TAM
