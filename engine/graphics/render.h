#pragma once
// TC_RENDER: the renderer over the platform graphics device.
#include "engine/platform/graphics_device.h"
#include "engine/platform/platform.h"

#include <cstdint>
#include <memory>

namespace TAM {

class TC_RENDER {
public:
    TC_RENDER() = default;
    ~TC_RENDER();
    TC_RENDER(const TC_RENDER&) = delete;
    TC_RENDER& operator=(const TC_RENDER&) = delete;

    // Creates the device for the window; 1 on success.
    int32_t init(platform::IWindow* window, float nearPlane, float farPlane);
    void setMode(int32_t width, int32_t height, bool fullScreen, bool stretch);
    // 1 when drawing may start; 0 refused; -1 device lost; -110 device reset.
    int32_t beginFrame();
    // Ends and presents the open frame; -1 when no frame was open.
    int32_t endFrame();

    platform::IGraphicsDevice* device() const { return device_.get(); }

    uint32_t clearColor = 0xFF444444u;
    int32_t width = 1024;
    int32_t height = 768;
    bool fullScreen = false;
    bool stretch = false;

private:
    std::unique_ptr<platform::IGraphicsDevice> device_;
    platform::IWindow* window_ = nullptr;
    bool frameOpen_ = false;
};

extern TC_RENDER* g_render;

} // namespace TAM
