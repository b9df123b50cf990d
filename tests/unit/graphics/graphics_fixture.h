#pragma once
// A headless platform with a renderer over the recording device, installed as g_render.
#include "engine/graphics/render.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/service/timer.h"
#include "tests/support/headless_fixture.h"

#include <memory>

namespace graphics_test {

class GraphicsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        render = std::make_unique<TAM::TC_RENDER>();
        // These tests tell textures apart by their device textures and read the coordinates
        // drawn: each texture keeps one of its own. The shared pages have their own tests.
        render->setAtlas(false);
        auto recording = std::make_unique<TAM::platform::RecordingDevice>();
        device = recording.get();
        ASSERT_EQ(render->init(std::move(recording), 0.1f, 0.0f), 1);
        TAM::g_render = render.get();
        device->forget();
        TAM::g_frameDelta = 0.0f;
    }
    void TearDown() override {
        TAM::g_render = nullptr;
        render.reset();
        HeadlessTest::TearDown();
    }

    // Draws what is batched and answers the draws recorded so far.
    const std::vector<TAM::platform::RecordedDraw>& flushed() {
        render->flush();
        return device->draws;
    }

    std::unique_ptr<TAM::TC_RENDER> render;
    TAM::platform::RecordingDevice* device = nullptr;
};

} // namespace graphics_test
