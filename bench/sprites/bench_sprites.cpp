// bench_sprites: how many textured, vertex-coloured, rotated quads per millisecond our renderer
// (TC_QUAD::draw, batching, the OpenGL device) puts on the screen, against SDL_Renderer with
// SDL_RenderGeometry drawing the same quads with the same textures, in the same process and
// with vertical sync off for both. Two scenes: one texture; two textures alternating every 100
// quads. Also our processor cost per quad over the recording device.
//
//   bench_sprites [seconds per run]      (needs a display; run by hand, not by ctest)
//
// Output, one line per scene and one for the submission cost:
//   quads_per_ms scene=NAME ours=X sdl=Y ratio=X/Y
//   submit_ns_per_quad=N
//
// SDL gets its best use: one SDL_RenderGeometry call per run of quads that share a texture,
// the same batching our renderer does by itself.
#include "engine/graphics/mesh.h"
#include "engine/graphics/render.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace TAM;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kQuads = 20000;
constexpr int kRun = 100; // quads per texture run in the two-texture scene
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kSide = 16.0f;

struct QuadSpec {
    float x, y, angle, spin;
    uint32_t colors[4];
};

struct Scene {
    const char* name;
    int textures;
};

uint32_t next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

std::vector<QuadSpec> makeQuads() {
    uint32_t seed = 20240601u;
    std::vector<QuadSpec> quads(kQuads);
    for (QuadSpec& q : quads) {
        q.x = static_cast<float>(next(seed) % (kWidth - 16)) + 8.0f;
        q.y = static_cast<float>(next(seed) % (kHeight - 16)) + 8.0f;
        q.angle = static_cast<float>(next(seed) % 6283) / 1000.0f;
        q.spin = (static_cast<float>(next(seed) % 2000) / 1000.0f - 1.0f) * 0.05f;
        for (uint32_t& c : q.colors) {
            c = (0xC0u + next(seed) % 0x40u) << 24 | (next(seed) & 0xFFFFFFu);
        }
    }
    return quads;
}

// A soft disc in one colour, 32 x 32, as 0xAARRGGBB words.
std::vector<uint32_t> makePixels(uint32_t rgb) {
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float dx = static_cast<float>(x) - 15.5f;
            float dy = static_cast<float>(y) - 15.5f;
            float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
            float a = d >= 1.0f ? 0.0f : 1.0f - d * d;
            pixels[static_cast<size_t>(y) * 32 + x] =
                static_cast<uint32_t>(a * 255.0f) << 24 | (rgb & 0xFFFFFFu);
        }
    }
    return pixels;
}

const uint32_t kTints[2] = {0xFFD8A0u, 0xA0D8FFu};

double elapsedMs(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// -- ours -------------------------------------------------------------------------------------

// The quads lie side by side in memory, as SDL's vertices do.
struct OurScene {
    std::vector<TC_QUAD> quads;
};

// Quads with our state: blending, linear filtering (what SDL_Renderer does), textured.
OurScene buildOurs(const std::vector<QuadSpec>& specs, TS_TEXTURE* const* textures, int count) {
    OurScene scene;
    scene.quads.reserve(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        TS_TEXTURE* texture = textures[count == 1 ? 0 : (i / kRun) % 2];
        TC_QUAD& quad = scene.quads.emplace_back(texture);
        quad.setSize(kSide, kSide);
        quad.setHotSpot(HS_MID);
        quad.state = RS_BLEND | RS_FILTER_LINEAR | RS_TEXTURED | RS_TRIANGLES;
        quad.transform->position = {specs[i].x, specs[i].y, 0.0f};
        for (int v = 0; v < 4; ++v) {
            quad.vertices[v].color = specs[i].colors[v];
        }
    }
    return scene;
}

void drawOurs(OurScene& scene, const std::vector<QuadSpec>& specs, int frame) {
    for (size_t i = 0; i < scene.quads.size(); ++i) {
        TC_QUAD& quad = scene.quads[i];
        quad.transform->rotation.z = specs[i].angle + specs[i].spin * static_cast<float>(frame);
        quad.draw();
    }
}

// Our renderer in its own window.
class Ours {
public:
    bool start(const Scene& scene, const std::vector<QuadSpec>& specs) {
        specs_ = &specs;
        window_ = platform::current().createWindow();
        if (!window_->create("bench_sprites: ours", kWidth, kHeight)) {
            return false;
        }
        window_->placeWindowed(0, 0, kWidth, kHeight);
        if (render_.init(window_.get(), 0.1f, 0.0f) != 1) {
            std::fprintf(stderr, "our renderer could not start\n");
            return false;
        }
        g_render = &render_;
        render_.setVerticalSync(false);
        TS_TEXTURE* textures[2];
        for (int t = 0; t < 2; ++t) {
            textures[t] = render_.createTexture(32, 32);
            std::vector<uint32_t> pixels = makePixels(kTints[t]);
            render_.fillTexture(textures[t], pixels.data());
        }
        quads_ = buildOurs(specs, textures, scene.textures);
        return true;
    }
    void frame(int n) {
        platform::WindowEvent event;
        while (window_->pollEvent(event)) {
        }
        if (render_.beginFrame() == 1) {
            drawOurs(quads_, *specs_, n);
            render_.endFrame();
        }
    }
    ~Ours() {
        quads_.quads.clear();
        g_render = nullptr;
    }

private:
    const std::vector<QuadSpec>* specs_ = nullptr;
    std::unique_ptr<platform::IWindow> window_;
    TC_RENDER render_;
    OurScene quads_;
};

// SDL_Renderer in its own window, the same quads and textures.
class Theirs {
public:
    bool start(const Scene& scene, const std::vector<QuadSpec>& specs) {
        specs_ = &specs;
        textureCount_ = scene.textures;
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window_ = SDL_CreateWindow("bench_sprites: SDL_Renderer", kWidth, 0, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN);
        if (window_ == nullptr) {
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            std::fprintf(stderr, "SDL_Renderer: %s\n", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            std::fprintf(stderr, "SDL_Renderer driver: %s\n", info.name);
        }
        for (int t = 0; t < 2; ++t) {
            textures_[t] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, 32, 32);
            std::vector<uint32_t> pixels = makePixels(kTints[t]);
            SDL_UpdateTexture(textures_[t], nullptr, pixels.data(), 32 * 4);
            SDL_SetTextureBlendMode(textures_[t], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(textures_[t], SDL_ScaleModeLinear);
        }
        vertices_.resize(static_cast<size_t>(kQuads) * 4);
        indices_.resize(static_cast<size_t>(kQuads) * 6);
        const int pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < kQuads; ++i) {
            for (int k = 0; k < 6; ++k) {
                indices_[static_cast<size_t>(i) * 6 + k] = i * 4 + pattern[k];
            }
        }
        return true;
    }
    void frame(int n) {
        static const float us[4] = {0, 1, 1, 0};
        static const float vs[4] = {0, 0, 1, 1};
        static const float cx[4] = {-kSide / 2, kSide / 2, kSide / 2, -kSide / 2};
        static const float cy[4] = {-kSide / 2, -kSide / 2, kSide / 2, kSide / 2};
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        SDL_SetRenderDrawColor(renderer_, 68, 68, 68, 255);
        SDL_RenderClear(renderer_);
        for (int i = 0; i < kQuads; ++i) {
            const QuadSpec& q = (*specs_)[static_cast<size_t>(i)];
            float angle = q.angle + q.spin * static_cast<float>(n);
            float c = std::cos(angle);
            float s = std::sin(angle);
            for (int v = 0; v < 4; ++v) {
                SDL_Vertex& out = vertices_[static_cast<size_t>(i) * 4 + v];
                out.position.x = cx[v] * c - cy[v] * s + q.x;
                out.position.y = cx[v] * s + cy[v] * c + q.y;
                uint32_t argb = q.colors[v];
                out.color = {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                             static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
                out.tex_coord.x = us[v];
                out.tex_coord.y = vs[v];
            }
        }
        // One call per run of quads that share a texture.
        int run = textureCount_ == 1 ? kQuads : kRun;
        for (int first = 0; first < kQuads; first += run) {
            SDL_Texture* texture = textures_[textureCount_ == 1 ? 0 : (first / kRun) % 2];
            SDL_RenderGeometry(renderer_, texture, vertices_.data(), kQuads * 4,
                               indices_.data() + static_cast<size_t>(first) * 6, run * 6);
        }
        SDL_RenderPresent(renderer_);
    }
    ~Theirs() {
        for (SDL_Texture* t : textures_) {
            if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
    }

private:
    const std::vector<QuadSpec>* specs_ = nullptr;
    int textureCount_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* textures_[2] = {nullptr, nullptr};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

struct Throughput {
    double ours = 0.0;
    double theirs = 0.0;
};

// Both run side by side in short turns, so that a change in the machine's load meets both.
Throughput measure(const Scene& scene, const std::vector<QuadSpec>& specs, double seconds) {
    Ours ours;
    Theirs theirs;
    if (!ours.start(scene, specs) || !theirs.start(scene, specs)) {
        return {};
    }
    for (int i = 0; i < 20; ++i) {
        ours.frame(i);
        theirs.frame(i);
    }
    constexpr double kTurnMs = 250.0;
    double msOurs = 0.0;
    double msTheirs = 0.0;
    long framesOurs = 0;
    long framesTheirs = 0;
    while (msOurs < seconds * 1000.0 || msTheirs < seconds * 1000.0) {
        Clock::time_point start = Clock::now();
        while (elapsedMs(start) < kTurnMs) {
            ours.frame(static_cast<int>(framesOurs++));
        }
        msOurs += elapsedMs(start);
        start = Clock::now();
        while (elapsedMs(start) < kTurnMs) {
            theirs.frame(static_cast<int>(framesTheirs++));
        }
        msTheirs += elapsedMs(start);
    }
    return {static_cast<double>(framesOurs) * kQuads / msOurs,
            static_cast<double>(framesTheirs) * kQuads / msTheirs};
}

// -- submission cost --------------------------------------------------------------------------

double submitNsPerQuad(const std::vector<QuadSpec>& specs) {
    auto recording = std::make_unique<platform::RecordingDevice>();
    recording->keepVertices = false;
    recording->keepCalls = false;
    platform::RecordingDevice* device = recording.get();
    TC_RENDER render;
    if (render.init(std::move(recording), 0.1f, 0.0f) != 1) {
        return 0.0;
    }
    g_render = &render;
    TS_TEXTURE* textures[2] = {render.createTexture(32, 32), render.createTexture(32, 32)};
    OurScene quads = buildOurs(specs, textures, 1);
    for (int i = 0; i < 20; ++i) {
        drawOurs(quads, specs, i);
        render.flush();
        device->forget();
    }
    const int frames = 200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        drawOurs(quads, specs, i);
        render.flush();
        device->forget();
    }
    double ms = elapsedMs(start);
    quads.quads.clear();
    g_render = nullptr;
    return ms * 1.0e6 / (static_cast<double>(frames) * kQuads);
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (!(seconds > 0.0)) {
        seconds = 3.0;
    }
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        std::fprintf(stderr, "bench_sprites needs a display\n");
        return 1;
    }
    platform::install(std::move(sdl));
    std::vector<QuadSpec> specs = makeQuads();
    const Scene scenes[] = {{"one_texture", 1}, {"two_textures", 2}};
    for (const Scene& scene : scenes) {
        Throughput t = measure(scene, specs, seconds);
        std::printf("quads_per_ms scene=%s ours=%.1f sdl=%.1f ratio=%.2f\n", scene.name, t.ours,
                    t.theirs, t.theirs > 0.0 ? t.ours / t.theirs : 0.0);
        std::fflush(stdout);
    }
    std::printf("submit_ns_per_quad=%.1f\n", submitNsPerQuad(specs));
    platform::uninstall();
    return 0;
}
