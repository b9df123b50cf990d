/*
 * Builds a complete engine without a screen for each GUI test and takes it down again. Input is
 * queued in the headless window, and frame() advances the clock, pumps the messages and so reaches
 * the service callbacks, whose plain functions find the running test through g_bench and call its
 * hooks. routeTo() points those hooks at a container and collects its answers in events. On the
 * output side, draw() runs one render frame and turns the recorded vertices back into quads. The
 * engine's globals point into objects the fixture owns, so they are valid only between SetUp and
 * TearDown.
 */
#include "tests/unit/gui/gui_fixture.h"

#include "engine/platform/png_image.h"
#include "engine/service/delegate.h"
#include "engine/service/timer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace gui_test {

namespace fs = std::filesystem;
using namespace TAM;

namespace {

// The service callbacks are set to plain functions, which carry no state, so the running test is
// found here. Null outside a test, when the forwarders do nothing.
GuiTest* g_bench = nullptr;

int32_t forwardKeyDown(int32_t key);
int32_t forwardKeyUp(int32_t key);
int32_t forwardMouseMove(int32_t);

std::string makeTempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        // create_directory() answers false when the name already exists, so a folder taken by
        // another run is never shared: the loop draws a new number.
        fs::path candidate =
            fs::temp_directory_path() / ("pinfall-gui-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(candidate)) {
            return candidate.string() + "/";
        }
    }
}

} // namespace

// Friends of the bench through these accessors.
struct BenchAccess {
    // The hooks are protected members, hence the friend. A hook may be unset, and calling an empty
    // std::function would throw.
    static void keyDown(GuiTest& t, int32_t key) {
        if (t.onKeyDown) {
            t.onKeyDown(key);
        }
    }
    static void keyUp(GuiTest& t, int32_t key) {
        if (t.onKeyUp) {
            t.onKeyUp(key);
        }
    }
    static void mouseMove(GuiTest& t) {
        if (t.onMouseMove) {
            t.onMouseMove();
        }
    }
};

namespace {

int32_t forwardKeyDown(int32_t key) {
    if (g_bench != nullptr) {
        BenchAccess::keyDown(*g_bench, key);
    }
    return 1;
}

int32_t forwardKeyUp(int32_t key) {
    if (g_bench != nullptr) {
        BenchAccess::keyUp(*g_bench, key);
    }
    return 1;
}

int32_t forwardMouseMove(int32_t) {
    if (g_bench != nullptr) {
        BenchAccess::mouseMove(*g_bench);
    }
    return 1;
}

} // namespace

void GuiTest::SetUp() {
    HeadlessTest::SetUp();
    g_bench = this;
    folder = makeTempFolder();
    fs::create_directories(folder + "Resources");

    render = std::make_unique<TC_RENDER>();
    // These tests tell textures apart by their device textures and read the coordinates
    // drawn: each texture keeps one of its own. The shared pages have their own tests.
    render->setAtlas(false);
    auto recording = std::make_unique<platform::RecordingDevice>();
    // The renderer takes ownership in init(), so the plain pointer is fetched before the move. It
    // serves only as long as render lives.
    device = recording.get();
    ASSERT_EQ(render->init(std::move(recording), 0.1f, 0.0f), 1);
    g_render = render.get();

    input = std::make_unique<TC_INPUT>();
    g_input = input.get();
    appWindow = std::make_unique<TC_APP_WINDOW>();
    ASSERT_EQ(appWindow->create("gui test"), 1);
    g_appWindow = appWindow.get();

    fileSystem = std::make_unique<TC_FILE_SYSTEM>(folder);
    repository = std::make_unique<TC_REPOSITORY>(fileSystem.get());
    repository->setTextureFactory(render.get());
    g_repository = repository.get();

    timer = std::make_unique<TC_TIMER>(&g_frameDelta);
    g_timer = timer.get();
    g_frameDelta = 0.0f;

    serviceCallbacks().onKeyDown.set(forwardKeyDown);
    serviceCallbacks().onKeyUp.set(forwardKeyUp);
    serviceCallbacks().onMouseMove.set(forwardMouseMove);
}

// Goes roughly backwards through SetUp. The hooks go first, as they may refer to a test's
// container, and each global is nulled before its object dies. The repository goes before the file
// system it was given.
void GuiTest::TearDown() {
    onKeyDown = nullptr;
    onKeyUp = nullptr;
    onMouseMove = nullptr;
    onFrame = nullptr;
    documents_.clear();
    g_timer = nullptr;
    timer.reset();
    g_repository = nullptr;
    repository.reset();
    fileSystem.reset();
    g_appWindow = nullptr;
    appWindow.reset();
    g_input = nullptr;
    input.reset();
    g_render = nullptr;
    render.reset();
    g_frameDelta = 0.0f;
    g_bench = nullptr;
    std::error_code error;
    // With an error code the removal does not throw, so a file that cannot be deleted does not
    // fail the test.
    fs::remove_all(folder, error);
    HeadlessTest::TearDown();
}

void GuiTest::writeText(const std::string& name, const std::string& text) {
    // Binary mode matters because writePicture() sends PNG bytes through here. The file is closed
    // before addFolder(), so its whole content is on disk by then.
    std::ofstream file(folder + "Resources/" + name, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    repository->addFolder("");
}

void GuiTest::writePicture(const std::string& name, int w, int h, uint32_t argb) {
    platform::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(image, png));
    writeText(name, std::string(png.begin(), png.end()));
}

void GuiTest::writeFont(const std::string& name, const std::string& texture) {
    writePicture(texture, 256, 256);
    std::ostringstream xml;
    xml << "<font><common lineHeight=\"20\"/><pages><page id=\"0\" file=\"" << texture
        << "\"/></pages><chars count=\"95\">";
    // Codes 32 to 126 make the 95 characters announced above. Glyphs sit in 16 pixel cells, 16 to
    // a row: 'A' (65) lands at x = 16, y = 64.
    for (int c = 32; c < 127; ++c) {
        int x = (c % 16) * 16;
        int y = (c / 16) * 16;
        xml << "<char id=\"" << c << "\" x=\"" << x << "\" y=\"" << y
            << "\" width=\"8\" height=\"16\" xoffset=\"0\" yoffset=\"2\" xadvance=\"10\"/>";
    }
    xml << "</chars></font>";
    writeText(name, xml.str());
}

TS_TEXTURE* GuiTest::loadedTexture(const std::string& name) {
    TS_RESOURCE* record = repository->find(name);
    // The handle is cast without a further check, so the kind must be tested first.
    if (record == nullptr || !record->loaded || record->kind != 2) {
        return nullptr;
    }
    return static_cast<TS_TEXTURE*>(record->handle);
}

platform::TextureId GuiTest::textureId(const std::string& name) {
    TS_TEXTURE* t = loadedTexture(name);
    return t != nullptr ? t->platformTexture : 0;
}

void GuiTest::moveTo(int x, int y) {
    platform().window()->moveMouse(x, y);
}

void GuiTest::clickAt(int x, int y) {
    moveTo(x, y);
    frame();
    press();
    frame();
    release();
    frame();
}

void GuiTest::press(int key) {
    platform().window()->pressKey(key);
}

void GuiTest::release(int key) {
    platform().window()->releaseKey(key);
}

// Both events are queued at once, so the next frame() delivers the press and the release together.
void GuiTest::typeKey(int key, char16_t ch) {
    platform::WindowEvent e;
    e.type = platform::WindowEvent::Type::KeyDown;
    e.code = key;
    e.text = std::u16string(1, ch);
    platform().window()->inject(e);
    platform::WindowEvent up;
    up.type = platform::WindowEvent::Type::KeyUp;
    up.code = key;
    platform().window()->inject(up);
}

int GuiTest::keyFor(char16_t ch) {
    if (ch >= u'a' && ch <= u'z') {
        return ch - u'a' + 'A';
    }
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u' ') {
        return ch;
    }
    return 222;
}

void GuiTest::frame(uint32_t ms) {
    // The order matters: the clock moves before the timer reads it, and the old input frame ends
    // before new messages arrive, so onFrame sees this frame's input.
    clock().advance(ms);
    timer->tick();
    input->endFrame();
    appWindow->pumpMessages(*input);
    if (onFrame) {
        onFrame();
    }
}

void GuiTest::frames(uint32_t totalMs, uint32_t stepMs) {
    // Rounds up to whole steps: 500 ms takes four frames of 125, 300 ms takes three and so passes
    // 375. A step of 0 would never end.
    for (uint32_t t = 0; t < totalMs; t += stepMs) {
        frame(stepMs);
    }
}

std::vector<DrawnQuad> GuiTest::draw(const std::function<void()>& paint) {
    device->forget();
    EXPECT_EQ(render->beginFrame(), 1);
    paint();
    render->endFrame();
    std::vector<DrawnQuad> quads;
    for (const platform::RecordedDraw& d : device->draws) {
        // Four vertices make a quad; writing the test as i + 3 also copes with an empty draw.
        for (size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
            DrawnQuad q;
            q.texture = d.state.texture;
            q.left = q.right = d.vertices[i].x;
            q.top = q.bottom = d.vertices[i].y;
            q.u0 = q.u1 = d.vertices[i].u;
            q.v0 = q.v1 = d.vertices[i].v;
            q.color = d.vertices[i].color;
            // Taking the extremes makes the corner order irrelevant, but a mirrored picture looks
            // like a plain one, since u0 never exceeds u1.
            for (size_t k = i; k < i + 4; ++k) {
                const platform::Vertex& v = d.vertices[k];
                q.left = std::min(q.left, v.x);
                q.right = std::max(q.right, v.x);
                q.top = std::min(q.top, v.y);
                q.bottom = std::max(q.bottom, v.y);
                q.u0 = std::min(q.u0, v.u);
                q.u1 = std::max(q.u1, v.u);
                q.v0 = std::min(q.v0, v.v);
                q.v1 = std::max(q.v1, v.v);
            }
            quads.push_back(q);
        }
    }
    return quads;
}

pugi::xml_node GuiTest::parse(const std::string& xml) {
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = document->load_string(xml.c_str());
    EXPECT_TRUE(result) << result.description() << "\n" << xml;
    pugi::xml_node root = document->document_element();
    // A node is only a handle into its document, so the document is kept until TearDown.
    documents_.push_back(std::move(document));
    return root;
}

// The container is held by reference and must outlive the routing; a second call replaces the
// first. Events are copied, so they stay readable after the container moves on.
void GuiTest::routeTo(gGui& gui) {
    auto keep = [this](gGuiEvent* e) {
        if (e != nullptr) {
            events.push_back(*e);
        }
    };
    onKeyDown = [&gui, keep](int32_t) { keep(gui.keyDown()); };
    onKeyUp = [&gui, keep](int32_t) { keep(gui.keyUp()); };
    onMouseMove = [&gui, keep]() { keep(gui.mouseMove()); };
    onFrame = [&gui, keep]() { keep(gui.update()); };
}

std::vector<int32_t> GuiTest::takeKinds() {
    std::vector<int32_t> kinds;
    for (const gGuiEvent& e : events) {
        kinds.push_back(e.kind);
    }
    events.clear();
    return kinds;
}

} // namespace gui_test
