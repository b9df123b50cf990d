#include "engine/graphics/render.h"

namespace TAM {

TC_RENDER* g_render = nullptr;

TC_RENDER::~TC_RENDER() = default;

int32_t TC_RENDER::init(platform::IWindow* window, float /*nearPlane*/, float /*farPlane*/) {
    window_ = window;
    if (window == nullptr) {
        return -112;
    }
    device_ = platform::current().createGraphicsDevice(*window);
    if (!device_ || device_->init() != 1) {
        device_.reset();
        return -112;
    }
    return 1;
}

void TC_RENDER::setMode(int32_t w, int32_t h, bool full, bool stretched) {
    if (w == width && h == height && full == fullScreen && stretched == stretch) {
        return;
    }
    width = w;
    height = h;
    fullScreen = full;
    stretch = stretched;
    if (device_ && window_ != nullptr) {
        platform::Size size = window_->drawableSize();
        device_->resize(size.width, size.height);
    }
}

int32_t TC_RENDER::beginFrame() {
    if (!device_) {
        return -1;
    }
    if (frameOpen_) {
        return 1;
    }
    device_->clear(clearColor);
    frameOpen_ = true;
    return 1;
}

int32_t TC_RENDER::endFrame() {
    if (!frameOpen_ || !device_) {
        return -1;
    }
    device_->present();
    frameOpen_ = false;
    return 1;
}

} // namespace TAM
