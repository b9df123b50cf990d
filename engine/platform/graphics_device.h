#pragma once
// The graphics device the renderer draws through: OpenGL 3.3 core in a real window, a recording
// device for tests and benchmarks.
#include <cstdint>

namespace TAM::platform {

class IGraphicsDevice {
public:
    virtual ~IGraphicsDevice() = default;
    // 1 when the device is ready; negative codes when it cannot be created.
    virtual int init() = 0;
    // Sets the size of the back buffer and the picture viewport.
    virtual void resize(int width, int height) = 0;
    virtual void clear(uint32_t argb) = 0;
    virtual void present() = 0;
};

} // namespace TAM::platform
