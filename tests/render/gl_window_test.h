#pragma once
// The base of the render tests: a 1024 x 768 SDL window with an OpenGL renderer on a private
// virtual display of the size a test needs. Without a display the test is skipped.
#include "engine/graphics/render.h"
#include "engine/platform/gl/gl_device.h"
#include "engine/platform/platform.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace render_test {

class GlWindowTest : public ::testing::Test {
protected:
    // Call from SetUp, then return when IsSkipped() or HasFatalFailure().
    void openWindow(int screenWidth, int screenHeight, const char* title);
    // Call from TearDown after releasing whatever drew into the window.
    void closeWindow();

    std::unique_ptr<TAM::platform::IWindow> window;
    std::unique_ptr<TAM::TC_RENDER> render;
    TAM::platform::GlDevice* gl = nullptr;

private:
    bool installed_ = false;
};

// True when every colour channel of a and b differs by at most the tolerance.
bool near(uint32_t a, uint32_t b, int tolerance);

} // namespace render_test
