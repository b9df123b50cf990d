/*
 * Builds one small engine on the first begin() and keeps it in g_bench for the rest of the
 * process. ensure() writes the resource files into a temporary folder, then creates the engine
 * objects and points the engine's globals at them. An input then runs between begin(), which opens
 * a frame, and settle(), which closes it and clears up. begin() has to come first, since settle()
 * and texture() read g_bench directly.
 */
#include "tests/fuzz/engine_bench.h"

#include "engine/gui/gui_resources.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/platform/png_image.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "engine/service/app_window.h"
#include "engine/service/input.h"
#include "engine/service/timer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace fuzz_bench {

namespace {

using namespace TAM;
namespace fs = std::filesystem;

// Owns the engine objects; g_render, g_input and the other globals are bare pointers to what is
// held here.
struct Bench {
    std::string folder;
    std::unique_ptr<TC_RENDER> render;
    // Not owned: the renderer takes the device over in init(), and this pointer lets settle()
    // still reach it.
    platform::RecordingDevice* device = nullptr;
    std::unique_ptr<TC_INPUT> input;
    std::unique_ptr<TC_APP_WINDOW> appWindow;
    std::unique_ptr<TC_FILE_SYSTEM> files;
    std::unique_ptr<TC_REPOSITORY> repository;
    std::unique_ptr<TC_TIMER> timer;
    TS_TEXTURE* texture = nullptr;
};

Bench* g_bench = nullptr;

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void writePicture(const std::string& path, int w, int h) {
    platform::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    std::vector<uint8_t> png;
    if (!platform::encodePng(image, png)) {
        std::abort();
    }
    write(path, std::string(png.begin(), png.end()));
}

// Runs at exit, so it uses the error_code form of remove_all, which reports a file system failure
// instead of throwing it.
void removeFolder() {
    if (g_bench != nullptr) {
        std::error_code error;
        fs::remove_all(g_bench->folder, error);
    }
}

void ensure();

} // namespace

void begin() {
    if (g_bench == nullptr) {
        ensure();
    }
    g_bench->render->beginFrame();
}

namespace {

void ensure() {
    auto* bench = new Bench;
    // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/pinfall-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    bench->folder = std::string(pattern) + "/";
    std::string res = bench->folder + "Resources/";
    fs::create_directories(res);
    writePicture(res + "pic.png", 32, 16);
    writePicture(res + "font.png", 64, 64);
    write(res + "bg.xml", "<sprite><FILE>pic.png</FILE></sprite>");
    std::ostringstream font;
    font << "<font><common lineHeight=\"10\"/><pages><page id=\"0\" file=\"font.png\"/></pages>"
            "<chars count=\"16\">";
    // Codes 63 to 78 give the 16 glyphs, each in an 8-pixel cell of the 64 x 64 picture. Code 65
    // lands at x = (65 % 8) * 8 = 8 and y = (8 % 8) * 8 = 0; code 63 lands at 56, 56, the last
    // cell.
    for (int c = 63; c < 79; ++c) {
        font << "<char id=\"" << c << "\" x=\"" << (c % 8) * 8 << "\" y=\"" << (c / 8 % 8) * 8
             << "\" width=\"6\" height=\"8\" xoffset=\"0\" yoffset=\"1\" xadvance=\"7\"/>";
    }
    font << "</chars></font>";
    write(res + "font.xml", font.str());

    platform::install(std::make_unique<platform::HeadlessPlatform>());
    bench->render = std::make_unique<TC_RENDER>();
    auto recording = std::make_unique<platform::RecordingDevice>();
    // Taken before the move below, which leaves the unique_ptr empty.
    bench->device = recording.get();
    if (bench->render->init(std::move(recording), 0.1f, 0.0f) != 1) {
        std::abort();
    }
    g_render = bench->render.get();
    bench->input = std::make_unique<TC_INPUT>();
    g_input = bench->input.get();
    bench->appWindow = std::make_unique<TC_APP_WINDOW>();
    if (bench->appWindow->create("fuzz") != 1) {
        std::abort();
    }
    g_appWindow = bench->appWindow.get();
    bench->files = std::make_unique<TC_FILE_SYSTEM>(bench->folder);
    bench->repository = std::make_unique<TC_REPOSITORY>(bench->files.get());
    bench->repository->setTextureFactory(bench->render.get());
    bench->repository->addFolder("");
    g_repository = bench->repository.get();
    bench->timer = std::make_unique<TC_TIMER>(&g_frameDelta);
    g_timer = bench->timer.get();
    bench->texture = bench->render->createTexture(64, 64);
    // Set once everything is built, and before the exit handler is registered, which finds the
    // folder through it.
    g_bench = bench;
    // The bench itself lives as long as the process; only its folder is cleaned away.
    std::atexit(removeFolder);
}

} // namespace

// The purge comes before the erase, so textures it releases are dropped from the device's records
// in the same call.
void settle() {
    g_bench->render->endFrame();
    purgeUnusedResources();
    g_bench->device->forget();
    // The recording device keeps a record of every texture it ever made, released ones too.
    std::erase_if(g_bench->device->textures,
                  [](const auto& entry) { return entry.second.released; });
}

TS_TEXTURE* texture() {
    return g_bench->texture;
}

} // namespace fuzz_bench
