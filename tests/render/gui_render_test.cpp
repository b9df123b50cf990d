// GUI widgets on the OpenGL device: a window of widgets over generated strips, read back from
// the back buffer. The picture is also written next to the tests (gui_widgets.png) to look at.
#include "engine/graphics/render.h"
#include "engine/gui/dialogs.h"
#include "engine/gui/progress.h"
#include "engine/gui/slider.h"
#include "engine/platform/gl/gl_device.h"
#include "engine/platform/png_image.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "tests/render/gl_window_test.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

using namespace TAM;
using render_test::near;
namespace fs = std::filesystem;

namespace {

// A small painter for the test strips.
struct Canvas {
    // All pixels start as zero, which is fully transparent, so whatever a strip leaves unpainted
    // lets the widgets below show through.
    Canvas(int w, int h) : image{w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), 0)} {}
    // The right and bottom edges are exclusive and the area is clipped to the image. Pixels are
    // replaced, not blended, so later shapes cover earlier ones.
    void rect(int x0, int y0, int x1, int y1, uint32_t argb) {
        for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
                image.pixels[static_cast<size_t>(y * image.width + x)] = argb;
            }
        }
    }
    // A pixel belongs to the disc when its centre does. With cx = 12 and r = 4, column 15 has its
    // centre 3.5 away and is painted, while column 16 at 4.5 is not. Nothing stops a disc at a
    // frame's border, so the radius must fit the frame.
    void disc(float cx, float cy, float r, uint32_t argb) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                float dx = static_cast<float>(x) + 0.5f - cx;
                float dy = static_cast<float>(y) + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r) {
                    image.pixels[static_cast<size_t>(y * image.width + x)] = argb;
                }
            }
        }
    }
    // The string is built from a range, so zero bytes inside the PNG are kept.
    std::string png() const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::encodePng(image, bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    platform::Image image;
};

// The strips are painted with these colours and the test compares the picture with them, so both
// sides change together.
constexpr uint32_t kTrack = 0xFF5A5F66u;
constexpr uint32_t kFill = 0xFFF0A030u;
constexpr uint32_t kKnob = 0xFFFFF4E0u;
constexpr uint32_t kButton[3] = {0xFF2E6DB4u, 0xFF4A8ADAu, 0xFF1D4C82u};

// Thirteen 24 x 24 frames: minus and plus buttons, the runner (three states each), the left
// end (filled: it always lies before the runner), the empty track, the right end (empty), the
// filled track.
std::string segmentStrip() {
    const int f = 24;
    Canvas c(13 * f, f);
    for (int s = 0; s < 3; ++s) {
        for (int b = 0; b < 2; ++b) {
            // Minus takes frames 0 to 2 and plus frames 3 to 5. For b = 1 and s = 2 that is frame
            // 5, with its centre at 5 * 24 + 12 = 132.
            float cx = static_cast<float>((b * 3 + s) * f) + 12.0f;
            c.disc(cx, 12.0f, 10.5f, kButton[s]);
            int x = static_cast<int>(cx);
            c.rect(x - 5, 11, x + 5, 13, 0xFFFFFFFFu);
            if (b == 1) {
                c.rect(x - 1, 7, x + 1, 17, 0xFFFFFFFFu);
            }
        }
        float rx = static_cast<float>((6 + s) * f) + 12.0f;
        // The larger disc goes first; the knob painted over it leaves a ring 2.5 pixels wide in
        // the fill colour.
        c.disc(rx, 12.0f, 9.5f, kFill);
        c.disc(rx, 12.0f, 7.0f, s == 2 ? 0xFFE8D8C0u : kKnob);
    }
    // The bar pieces all use rows 8 to 15 and run to the frame borders where they meet, so they
    // join without a gap. The left end is a disc around x = 228 with a bar from there to 240; the
    // right end mirrors it.
    c.disc(9 * f + 12.0f, 12.0f, 4.0f, kFill);
    c.rect(9 * f + 12, 8, 10 * f, 16, kFill);
    c.rect(10 * f, 8, 11 * f, 16, kTrack);
    c.rect(11 * f, 8, 11 * f + 12, 16, kTrack);
    c.disc(11 * f + 12.0f, 12.0f, 4.0f, kTrack);
    c.rect(12 * f, 8, 13 * f, 16, kFill);
    return c.png();
}

// Five 96 x 32 frames: normal, hover, pressed, checked, disabled.
std::string buttonStrip() {
    const uint32_t colours[5] = {0xFF2E6DB4u, 0xFF4A8ADAu, 0xFF1D4C82u, 0xFF3A9A50u, 0xFF8A8F96u};
    Canvas c(5 * 96, 32);
    for (int i = 0; i < 5; ++i) {
        c.rect(i * 96 + 4, 2, i * 96 + 92, 30, colours[i]);
        // The top four rows of the button get a low alpha, so a check of its colour has to sample
        // below them.
        c.rect(i * 96 + 4, 2, i * 96 + 92, 6, 0x40FFFFFFu | (colours[i] & 0x00FFFFFFu));
    }
    return c.png();
}

// Two frames of 160 x 16, the empty bar first and the filled one second.
std::string barStrip() {
    Canvas c(2 * 160, 16);
    c.rect(0, 2, 160, 14, kTrack);
    c.rect(160, 2, 320, 14, kFill);
    return c.png();
}

std::string solid(int w, int h, uint32_t argb) {
    Canvas c(w, h);
    c.rect(0, 0, w, h, argb);
    return c.png();
}

class GuiRenderTest : public render_test::GlWindowTest {
protected:
    void SetUp() override {
        openWindow(1024, 768, "pinfall gui render test");
        // GTEST_SKIP and ASSERT leave only openWindow itself, so SetUp has to stop here on its
        // own; the renderer may not exist.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }

        folder = fs::temp_directory_path() / ("pinfall-gui-render-" + std::to_string(getpid()));
        fs::create_directories(folder / "Resources");
        // The strips are on disk before the folder is added to the repository below.
        write("segment.png", segmentStrip());
        write("button.png", buttonStrip());
        write("bar.png", barStrip());
        write("corner.png", solid(12, 12, 0xFF30343Au));
        write("edge.png", solid(12, 12, 0xFF3C4149u));
        write("middle.png", solid(12, 12, 0xFF262A30u));
        fileSystem = std::make_unique<TC_FILE_SYSTEM>(folder.string() + "/");
        repository = std::make_unique<TC_REPOSITORY>(fileSystem.get());
        // Textures are made by the renderer, so it must outlive the repository; TearDown keeps to
        // that.
        repository->setTextureFactory(render.get());
        repository->addFolder("");
        // The test gives its window nothing but XML with file names, so the repository is offered
        // through the global.
        g_repository = repository.get();
    }
    // Takes things down in the reverse order of their use: the global pointer, the repository, the
    // file system it reads from, then the window and renderer. It also runs after a skipped SetUp,
    // when the pointers are still null and the folder path is empty. The error code keeps a failed
    // removal from throwing.
    void TearDown() override {
        g_repository = nullptr;
        repository.reset();
        fileSystem.reset();
        closeWindow();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // Binary mode keeps the PNG bytes as they are. The Resources folder must exist already, since
    // a stream does not create it; the file is closed on return.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream file(folder / "Resources" / name, std::ios::binary);
        file << bytes;
    }

    fs::path folder;
    std::unique_ptr<TC_FILE_SYSTEM> fileSystem;
    std::unique_ptr<TC_REPOSITORY> repository;
};

} // namespace

TEST_F(GuiRenderTest, AWindowOfWidgets) {
    pugi::xml_document document;
    // Positions count from the middle of the 1024 x 768 picture with y downwards, so START="-200
    // -80" lies at pixel (312, 304).
    ASSERT_TRUE(document.load_string(R"(<window _name="look" _typeOpen="SH_NONE"><GUI>
        <PANEL9 ID="1" TX_1_1="corner.png" TX_1_2="edge.png" TX_1_3="corner.png"
            TX_2_1="edge.png" TX_2_2="middle.png" TX_2_3="edge.png" TX_3_1="corner.png"
            TX_3_2="edge.png" TX_3_3="corner.png"><SIZE>560 360</SIZE></PANEL9>
        <SLIDER13 ID="2" TEXTURE="segment.png" START="-200 -80" END="200 -80" VALUE="60"/>
        <SLIDER13 ID="3" TEXTURE="segment.png" START="-200 -20" END="200 -20" VALUE="0"/>
        <PROGRESS_BAR ID="4" TEXTURE="bar.png"><POSITION>0 40</POSITION></PROGRESS_BAR>
        <BUTTON5 ID="5" TEXTURE="button.png"><POSITION>-110 110</POSITION></BUTTON5>
        <BUTTON5 ID="6" TEXTURE="button.png" ENABLE="0"><POSITION>0 110</POSITION></BUTTON5>
        <BUTTON5 ID="7" TEXTURE="button.png"><POSITION>110 110</POSITION></BUTTON5>
        </GUI></window>)"));
    G_WINDOW_SIMPLE w(document.document_element());
    w.attach();
    w.show(true);
    w.update();
    // The cast is not checked, so ID 4 must stay a progress bar in the XML above, just as ID 2
    // must stay a slider.
    static_cast<TC_BASEPROGRESS*>(w.gui().find(4))->setFraction(0.4f);
    auto* slider = static_cast<TC_BASESLIDER*>(w.gui().find(2));

    ASSERT_EQ(render->beginFrame(), 1);
    w.render();
    // Sends the queued batches to the back buffer. The pixels are read before endFrame, because
    // the buffer's contents are not dependable once it has been presented.
    render->flush();
    std::vector<uint32_t> picture = gl->readPixels(0, 0, 1024, 768);
    render->endFrame();

    // Written before the checks, so a failed comparison still leaves a picture to look at. If the
    // tests folder is missing, the stream fails quietly and the test goes on.
    platform::Image shot{1024, 768, picture};
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::encodePng(shot, png));
    const char* build = std::getenv("PINFALL_BUILD_DIR");
    fs::path out = fs::path(build != nullptr ? build : ".") / "tests" / "gui_widgets.png";
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    // Pixels lie row by row from the top, and fractions are cut off: (512, 304) is index 304 *
    // 1024 + 512.
    auto at = [&](float x, float y) {
        return picture[static_cast<size_t>(static_cast<int>(y) * 1024 + static_cast<int>(x))];
    };
    // Asked from the slider instead of computed from VALUE, so the checks follow the runner
    // wherever the range puts it.
    float runner = slider->runnerTransform().world().position.x;
    const float y = 384.0f - 80.0f;
    // Twenty pixels to either side clears the runner's disc, whose radius is 9.5, and lands on the
    // bar itself.
    EXPECT_TRUE(near(at(runner - 20, y), kFill, 8)) << std::hex << at(runner - 20, y);
    EXPECT_TRUE(near(at(runner + 20, y), kTrack, 8)) << std::hex << at(runner + 20, y);
    EXPECT_TRUE(near(at(runner, y), kKnob, 8)) << "the runner lies over the fill";
    EXPECT_TRUE(near(at(512 - 150, y), kFill, 8));
    EXPECT_TRUE(near(at(512 + 150, y), kTrack, 8));
    // At MIN nothing is filled.
    EXPECT_TRUE(near(at(512, 384 - 20), kTrack, 8));
    // The progress bar: 40 % of 160 from its left end.
    EXPECT_TRUE(near(at(512 - 80 + 30, 384 + 40), kFill, 8));
    // The fill ends 0.4 * 160 = 64 pixels from the left end, so 30 is inside it and 70 is beyond.
    EXPECT_TRUE(near(at(512 - 80 + 70, 384 + 40), kTrack, 8));
    // The disabled button shows its fifth frame.
    EXPECT_TRUE(near(at(512, 384 + 115), 0xFF8A8F96u, 8));
}
