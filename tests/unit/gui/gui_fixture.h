#pragma once
// The GUI test bench: a headless platform with its window and input state, a renderer over the
// recording device, and a repository over a temporary Resources folder that the tests fill
// with pictures, fonts and XML. Input goes in through the headless window and reaches the
// service callbacks, which the bench forwards to whatever the test wires up.
#include "engine/graphics/render.h"
#include "engine/gui/gui_object.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "engine/service/app_window.h"
#include "engine/service/input.h"
#include "engine/service/timer.h"
#include "tests/support/headless_fixture.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gui_test {

// One quad as the device received it: picture-pixel bounds, texture coordinates, colour.
struct DrawnQuad {
    TAM::platform::TextureId texture = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    uint32_t color = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (top + bottom) / 2; }
};

struct BenchAccess;

class GuiTest : public testing_support::HeadlessTest {
    friend struct BenchAccess;

protected:
    void SetUp() override;
    void TearDown() override;

    // -- resources: written into the Resources folder and made known to the repository --
    // A picture of w x h pixels (every pixel the colour).
    void writePicture(const std::string& name, int w, int h, uint32_t argb = 0xFFFFFFFFu);
    void writeText(const std::string& name, const std::string& text);
    // A bitmap font description: every printable ASCII character is 8 x 16 pixels with an
    // advance of 10; the line height is 20. Its glyph texture is written too.
    void writeFont(const std::string& name, const std::string& texture);
    // The repository's texture for a name when it is loaded, else null.
    TAM::TS_TEXTURE* loadedTexture(const std::string& name);
    TAM::platform::TextureId textureId(const std::string& name);

    // -- input, through the headless window --
    void moveTo(int x, int y);
    void press(int key = TAM::VK_LBUTTON);
    void release(int key = TAM::VK_LBUTTON);
    // A left click at (x, y), one frame per step: the pointer moves there, the button goes down
    // and comes up again.
    void clickAt(int x, int y);
    // A key that types a character (the layout's translation arrives with the key press).
    void typeKey(int key, char16_t ch);
    // The key that types a character on a plain layout: letters and digits their own codes,
    // the space bar, and one of the punctuation keys for everything else (whose codes lie
    // above the control keys').
    static int keyFor(char16_t ch);
    // One frame: the clock moves on, the frame time is taken, the input frame ends and the
    // pending window events are delivered to the callbacks below; then onFrame runs.
    void frame(uint32_t ms = 125);
    // Frames until the given time has passed.
    void frames(uint32_t totalMs, uint32_t stepMs = 125);

    std::function<void(int32_t)> onKeyDown;
    std::function<void(int32_t)> onKeyUp;
    std::function<void()> onMouseMove;
    std::function<void()> onFrame;

    // -- drawing --
    // Draws with the renderer inside one frame and answers the quads the device received.
    std::vector<DrawnQuad> draw(const std::function<void()>& paint);

    // Parses an XML text kept alive for the rest of the case.
    pugi::xml_node parse(const std::string& xml);

    // Routes the input callbacks and the frames into a container and keeps every event it
    // answers (key down, key up, move and the per-frame update, in that order of arrival).
    void routeTo(TAM::gGui& gui);
    std::vector<TAM::gGuiEvent> events;
    // The kinds of the events kept so far, and forgets them.
    std::vector<int32_t> takeKinds();

    std::unique_ptr<TAM::TC_RENDER> render;
    TAM::platform::RecordingDevice* device = nullptr;
    std::unique_ptr<TAM::TC_INPUT> input;
    std::unique_ptr<TAM::TC_APP_WINDOW> appWindow;
    std::unique_ptr<TAM::TC_FILE_SYSTEM> fileSystem;
    std::unique_ptr<TAM::TC_REPOSITORY> repository;
    std::unique_ptr<TAM::TC_TIMER> timer;
    std::string folder;

private:
    std::vector<std::unique_ptr<pugi::xml_document>> documents_;
};

} // namespace gui_test
