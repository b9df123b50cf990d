#pragma once
// The OpenGL 3.3 core graphics device over an SDL window.
#include "engine/platform/graphics_device.h"

struct SDL_Window;

namespace TAM::platform {

class GlDevice : public IGraphicsDevice {
public:
    explicit GlDevice(SDL_Window* window) : window_(window) {}
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    int init() override;
    void resize(int width, int height) override;
    void clear(uint32_t argb) override;
    void present() override;

private:
    SDL_Window* window_;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace TAM::platform
