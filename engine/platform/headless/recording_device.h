#pragma once
// A graphics device that draws nothing and remembers what it was asked to do.
#include "engine/platform/graphics_device.h"

#include <vector>

namespace TAM::platform {

class RecordingDevice : public IGraphicsDevice {
public:
    int init() override { return 1; }
    void resize(int w, int h) override {
        width = w;
        height = h;
    }
    void clear(uint32_t argb) override { clears.push_back(argb); }
    void present() override { ++presents; }

    int width = 0;
    int height = 0;
    std::vector<uint32_t> clears;
    int presents = 0;
};

} // namespace TAM::platform
