// bench_sprites: how many textured, vertex-coloured, rotated quads per millisecond our renderer
// (TC_QUAD::draw, batching, the OpenGL device) puts on the screen, against SDL_Renderer drawing
// the same quads with the same textures through SDL_RenderGeometry, and against the limit of
// the device: the same quads from one static, pre-filled vertex buffer, one draw call per
// texture run and no work on the processor per frame. Same process, vertical sync off for all.
// Two scenes: one texture; two textures alternating every 100 quads. Also our processor cost
// per quad over the recording device.
//
//   bench_sprites [seconds per contender]
//   (needs a display at least 3072 x 768: xvfb-run -s "-screen 0 3072x800x24")
//
// Output, per scene (then the submission cost):
//   sdl_config scene=NAME driver=D batching=B quads_per_call=N quads_per_ms=X   (each tried)
//   quads_per_ms scene=NAME ours=X sdl=Y limit=Z ratio=X/Y of_limit=X/Z
//   submit_ns_per_quad=N
//
// SDL gets its best case: every call is given only its own vertices (handed all of them, SDL
// checks every vertex of the array on every call), and of the render drivers, with batching on
// and off and with several quads-per-call counts, the fastest is the one measured. The three
// contenders each have a window of their own, wholly on the screen, and run in turns of 250 ms
// that end with glFinish, so that each turn pays for the drawing it queued.
#include "engine/graphics/mesh.h"
#include "engine/graphics/render.h"
#include "engine/platform/headless/recording_device.h"
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TAM;
using Clock = std::chrono::steady_clock;

namespace {

// Has to stay a multiple of kRun: Limit::frame draws whole runs without shortening the last one,
// so 20050 quads would make it read 50 quads past its index buffer.
constexpr int kQuads = 20000;
constexpr int kRun = 100; // quads per texture run in the two-texture scene
// kLimitVertex holds half of each size as a literal (512.0 and 384.0), so a change here has to be
// made there too.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kSide = 16.0f;
constexpr double kTurnMs = 250.0;

// x and y are the quad's centre in pixels, angle is in radians and spin in radians per frame. The
// colours are 0xAARRGGBB words, one per corner, in the corner order of kCx and kCy.
struct QuadSpec {
    float x, y, angle, spin;
    uint32_t colors[4];
};

struct Scene {
    const char* name;
    int textures;
};

// A linear congruential step: the state is both the seed of the next call and the number returned.
// The unsigned arithmetic wraps modulo 2^32, which is well defined.
uint32_t next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

std::vector<QuadSpec> makeQuads() {
    // A fixed seed, so that a build draws the same quads run after run. Every value comes from one
    // sequence, so a call to next added or taken out changes all the quads after it, and the rates
    // are no longer comparable with earlier ones.
    uint32_t seed = 20240601u;
    std::vector<QuadSpec> quads(kQuads);
    for (QuadSpec& q : quads) {
        // The remainder is 0 to 1007, so centres lie from 8 to 1015 and an upright quad of 16
        // pixels stays inside the window. A turned one reaches about 11.3 pixels from its centre
        // and can be cut a little at the edge.
        q.x = static_cast<float>(next(seed) % (kWidth - 16)) + 8.0f;
        q.y = static_cast<float>(next(seed) % (kHeight - 16)) + 8.0f;
        q.angle = static_cast<float>(next(seed) % 6283) / 1000.0f;
        // The remainder 0 to 1999 becomes -1.0 to 0.999, then -0.05 to just under 0.05 radians per
        // frame, so the quads turn both ways.
        q.spin = (static_cast<float>(next(seed) % 2000) / 1000.0f - 1.0f) * 0.05f;
        for (uint32_t& c : q.colors) {
            // Alpha lies between 0xC0 and 0xFF, so nearly every quad is translucent and has to be
            // blended with what lies under it.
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
            // 15.5 is the middle of the columns 0 to 31, between pixels 15 and 16, which makes the
            // disc symmetric.
            float dx = static_cast<float>(x) - 15.5f;
            float dy = static_cast<float>(y) - 15.5f;
            // At pixel (16, 16) d is about 0.044 and alpha comes to 254; at (0, 15) d is about
            // 0.97 and alpha is 15; in the corner (0, 0) d is about 1.37 and alpha is 0.
            float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
            float a = d >= 1.0f ? 0.0f : 1.0f - d * d;
            // The colour is not multiplied by alpha and is written even where alpha is 0, so
            // linear filtering at the rim blends towards the same colour and not towards black.
            // The top byte of rgb is ignored.
            pixels[static_cast<size_t>(y) * 32 + x] =
                static_cast<uint32_t>(a * 255.0f) << 24 | (rgb & 0xFFFFFFu);
        }
    }
    return pixels;
}

const uint32_t kTints[2] = {0xFFD8A0u, 0xA0D8FFu};
// These four tables share one corner order: top left, top right, bottom right, bottom left, with y
// pointing down. The index pattern 0 1 2, 0 2 3 relies on it and cuts each quad along the diagonal
// from corner 0 to corner 2.
const float kUs[4] = {0, 1, 1, 0};
const float kVs[4] = {0, 0, 1, 1};
const float kCx[4] = {-kSide / 2, kSide / 2, kSide / 2, -kSide / 2};
const float kCy[4] = {-kSide / 2, -kSide / 2, kSide / 2, kSide / 2};

// Integer division gives the run and its parity the texture: quads 0 to 99 use texture 0, 100 to
// 199 texture 1, and quad 250 is in run 2, so texture 0 again. All contenders ask here, which
// keeps their texture changes at the same quads.
int textureOf(int quad, int textureCount) {
    return textureCount == 1 ? 0 : (quad / kRun) % 2;
}

double elapsedMs(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The events are thrown away; polling keeps the queue from filling and lets the window system see
// that the program still responds.
void drainEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
}

// One contender: draws frames, and waits for the device at the end of a turn.
class Contender {
public:
    virtual ~Contender() = default;
    // n is the frame's number within a race, and the contenders that animate derive the rotation
    // from it. Calls may follow a finish, since each contender has many turns.
    virtual void frame(int n) = 0;
    // Has to block until the device is done with this contender's work; otherwise the rest would
    // be paid for in the next contender's turn.
    virtual void finish() = 0;
};

// -- ours -------------------------------------------------------------------------------------

// The quads lie side by side in memory, as SDL's vertices do.
struct OurScene {
    std::vector<TC_QUAD> quads;
};

// Quads with our state: blending, linear filtering (what SDL_Renderer does), textured.
OurScene buildOurs(const std::vector<QuadSpec>& specs, TS_TEXTURE* const* textures, int count) {
    OurScene scene;
    // With the full size reserved, emplace_back never reallocates, so no quad is moved while the
    // vector is filled.
    scene.quads.reserve(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        TS_TEXTURE* texture = textures[textureOf(static_cast<int>(i), count)];
        TC_QUAD& quad = scene.quads.emplace_back(texture);
        quad.setSize(kSide, kSide);
        // kCx and kCy are measured from the quad's centre, so the hot spot is set to the middle
        // for the position to mean the same here.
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
        // The angle is worked out from the frame number, not added up, so frame n looks the same
        // whatever was drawn before: angle 1.0 and spin 0.02 give 2.0 at frame 50. The specs must
        // have the size and order the scene was built from.
        quad.transform->rotation.z = specs[i].angle + specs[i].spin * static_cast<float>(frame);
        quad.draw();
    }
}

// Our renderer in its own window.
class Ours : public Contender {
public:
    bool start(const Scene& scene, const std::vector<QuadSpec>& specs, int x) {
        // Only the address is kept; the caller's vector has to outlive this object.
        specs_ = &specs;
        window_ = platform::current().createWindow();
        if (!window_->create("bench_sprites: ours", kWidth, kHeight)) {
            return false;
        }
        window_->placeWindowed(x, 0, kWidth, kHeight);
        if (render_.init(window_.get(), 0.1f, 0.0f) != 1) {
            std::fprintf(stderr, "our renderer could not start\n");
            return false;
        }
        // There is one global renderer pointer, so only one Ours may be alive at a time, and
        // submitNsPerQuad, which sets it as well, has to run when none is.
        g_render = &render_;
        render_.setVerticalSync(false);
        TS_TEXTURE* textures[2];
        // Both textures are made in either scene; with one texture, textureOf just never picks the
        // second.
        for (int t = 0; t < 2; ++t) {
            textures[t] = render_.createTexture(32, 32);
            std::vector<uint32_t> pixels = makePixels(kTints[t]);
            render_.fillTexture(textures[t], pixels.data());
        }
        quads_ = buildOurs(specs, textures, scene.textures);
        return true;
    }
    void frame(int n) override {
        platform::WindowEvent event;
        while (window_->pollEvent(event)) {
        }
        // When beginFrame does not answer 1, endFrame is left out along with the drawing, so the
        // two calls stay paired.
        if (render_.beginFrame() == 1) {
            drawOurs(quads_, *specs_, n);
            render_.endFrame();
        }
    }
    void finish() override {
        // beginFrame made our context current; it still is.
        glFinish();
    }
    ~Ours() override {
        // Members are destroyed after this body, so without the clear the quads would go when
        // g_render is already null. submitNsPerQuad takes things down in the same order.
        quads_.quads.clear();
        g_render = nullptr;
    }

private:
    const std::vector<QuadSpec>* specs_ = nullptr;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // quads go before the renderer whose textures they were given, and the renderer before the
    // window it was started on.
    std::unique_ptr<platform::IWindow> window_;
    TC_RENDER render_;
    OurScene quads_;
};

// -- SDL_Renderer -----------------------------------------------------------------------------

struct SdlConfig {
    // -1 lets SDL take the first driver that meets the requested flags. It is what remains when
    // bestSdl could start no configuration.
    int driver = -1;
    std::string driverName;
    bool batching = true;
    int quadsPerCall = kQuads;
};

// SDL_Renderer in its own window, the same quads and textures, one configuration.
class Theirs : public Contender {
public:
    bool start(const Scene& scene, const std::vector<QuadSpec>& specs, const SdlConfig& config,
               int x) {
        specs_ = &specs;
        textureCount_ = scene.textures;
        // A call never spans two textures.
        quadsPerCall_ =
            scene.textures == 1 ? config.quadsPerCall : std::min(config.quadsPerCall, kRun);
        // SDL reads both hints when the renderer is created, so they come first. They hold for the
        // whole process, which is why each start sets them again.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, config.batching ? "1" : "0");
        window_ = SDL_CreateWindow("bench_sprites: SDL_Renderer", x, 0, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN);
        if (window_ == nullptr) {
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, config.driver, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            return false;
        }
        for (int t = 0; t < 2; ++t) {
            // ARGB8888 is a packed format, so the words of makePixels fit it as they are; the
            // pitch of a row is 32 * 4 = 128 bytes. Blending and linear filtering are set on the
            // texture to match the state of our quads.
            textures_[t] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, 32, 32);
            std::vector<uint32_t> pixels = makePixels(kTints[t]);
            SDL_UpdateTexture(textures_[t], nullptr, pixels.data(), 32 * 4);
            SDL_SetTextureBlendMode(textures_[t], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(textures_[t], SDL_ScaleModeLinear);
        }
        // Sized once for all 80000 vertices, so that frame only overwrites them and never
        // allocates.
        vertices_.resize(static_cast<size_t>(kQuads) * 4);
        // Indices of one call, relative to its own first vertex.
        indices_.resize(static_cast<size_t>(quadsPerCall_) * 6);
        const int pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < quadsPerCall_; ++i) {
            for (int k = 0; k < 6; ++k) {
                // Quad 2 gets the indices 8, 9, 10, 8, 10, 11.
                indices_[static_cast<size_t>(i) * 6 + k] = i * 4 + pattern[k];
            }
        }
        return true;
    }
    void frame(int n) override {
        drainEvents();
        SDL_SetRenderDrawColor(renderer_, 68, 68, 68, 255);
        SDL_RenderClear(renderer_);
        for (int i = 0; i < kQuads; ++i) {
            const QuadSpec& q = (*specs_)[static_cast<size_t>(i)];
            // The same formula as in drawOurs, so both show the same picture for the same n, and
            // both pay for turning the quads in every frame.
            float angle = q.angle + q.spin * static_cast<float>(n);
            float c = std::cos(angle);
            float s = std::sin(angle);
            for (int v = 0; v < 4; ++v) {
                SDL_Vertex& out = vertices_[static_cast<size_t>(i) * 4 + v];
                // A rotation about the centre, then the shift to the quad's place. As y points
                // down, a positive angle turns clockwise: at a quarter turn the corner (-8, -8)
                // lands at (8, -8).
                out.position.x = kCx[v] * c - kCy[v] * s + q.x;
                out.position.y = kCx[v] * s + kCy[v] * c + q.y;
                uint32_t argb = q.colors[v];
                // SDL_Color is ordered red, green, blue, alpha, and each cast keeps the low byte:
                // 0xC0112233 becomes 0x11, 0x22, 0x33, 0xC0.
                out.color = {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                             static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
                out.tex_coord.x = kUs[v];
                out.tex_coord.y = kVs[v];
            }
        }
        for (int first = 0; first < kQuads; first += quadsPerCall_) {
            int count = std::min(quadsPerCall_, kQuads - first);
            // The vertex pointer is moved to the call's first quad, so the one index list, which
            // counts from 0, serves every call. In the two-texture scene the call at quad 300
            // starts at vertex 1200 and uses texture 1. A shorter last call would use only the
            // front of the list.
            SDL_RenderGeometry(renderer_, textures_[textureOf(first, textureCount_)],
                               vertices_.data() + static_cast<size_t>(first) * 4, count * 4,
                               indices_.data(), count * 6);
        }
        SDL_RenderPresent(renderer_);
    }
    void finish() override {
        // SDL may still hold queued commands, and glFinish waits only for what the driver has been
        // given. The test below is there because a driver not built on OpenGL may leave no context
        // current.
        SDL_RenderFlush(renderer_);
        // SDL's OpenGL drivers keep their context current after a present.
        if (SDL_GL_GetCurrentContext() != nullptr) {
            glFinish();
        }
    }
    ~Theirs() override {
        // Textures go first, since SDL_DestroyRenderer frees those that are left and a later
        // destroy would touch freed memory. The null tests cover a start that gave up half way.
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
    int quadsPerCall_ = kQuads;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* textures_[2] = {nullptr, nullptr};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// -- the limit --------------------------------------------------------------------------------

const char* const kLimitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = vec4(a_position.x / 512.0 - 1.0, 1.0 - a_position.y / 384.0, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

// All four components are multiplied, alpha included, so the disc's soft rim and the vertex alpha
// both count in the blending that follows.
const char* const kLimitFragment = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// The same quads (as placed in the first frame), in our vertex layout, in one static buffer
// filled once; per frame only a clear, one draw per texture run and the swap.
class Limit : public Contender {
public:
    bool start(const Scene& scene, const std::vector<QuadSpec>& specs, int x) {
        textureCount_ = scene.textures;
        // SDL reads these attributes when it creates the window and the context, so they must come
        // before both. Core profile 3.3 goes with the "#version 330 core" of the shaders and
        // demands a bound vertex array object for drawing.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("bench_sprites: limit", x, 0, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
        if (window_ == nullptr) {
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            std::fprintf(stderr, "limit: %s\n", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // The interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
        SDL_GL_SetSwapInterval(0);
        program_ = glCreateProgram();
        for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, kLimitVertex},
                                  std::pair{GL_FRAGMENT_SHADER, kLimitFragment}}) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            // An attached shader is only marked here; it is really deleted along with the program.
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
        std::vector<platform::Vertex> vertices(static_cast<size_t>(kQuads) * 4);
        std::vector<uint32_t> indices(static_cast<size_t>(kQuads) * 6);
        const uint32_t pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < kQuads; ++i) {
            const QuadSpec& q = specs[static_cast<size_t>(i)];
            float c = std::cos(q.angle);
            float s = std::sin(q.angle);
            for (int v = 0; v < 4; ++v) {
                platform::Vertex& out = vertices[static_cast<size_t>(i) * 4 + v];
                out.x = kCx[v] * c - kCy[v] * s + q.x;
                out.y = kCx[v] * s + kCy[v] * c + q.y;
                out.color = q.colors[v];
                out.u = kUs[v];
                out.v = kVs[v];
            }
            for (int k = 0; k < 6; ++k) {
                // Unlike in Theirs, the indices count through the whole buffer, as each draw picks
                // its part by an offset into them. With 80000 vertices they pass 65535, so 16 bits
                // would not do.
                indices[static_cast<size_t>(i) * 6 + k] = static_cast<uint32_t>(i) * 4 + pattern[k];
            }
        }
        glGenVertexArrays(1, &vertexArray_);
        // Bound before the buffers because the vertex array object records the index buffer and
        // the attribute pointers; frame can then draw without binding either again.
        glBindVertexArray(vertexArray_);
        glGenBuffers(2, buffers_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(vertices[0])),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(indices[0])), indices.data(),
                     GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(platform::Vertex));
        // The numbers 0, 2 and 3 are the layout locations in kLimitVertex. Each pointer call
        // refers to the buffer bound to GL_ARRAY_BUFFER at that moment.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::Vertex, x)));
        glEnableVertexAttribArray(2);
        // On a little-endian machine the word 0xC0112233 lies in memory as 33 22 11 C0. GL_BGRA
        // puts the bytes back in order for the shader, and the normalising maps 0 to 255 onto 0.0
        // to 1.0.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(platform::Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::Vertex, u)));
        glGenTextures(2, textures_);
        for (int t = 0; t < 2; ++t) {
            std::vector<uint32_t> pixels = makePixels(kTints[t]);
            glBindTexture(GL_TEXTURE_2D, textures_[t]);
            // Only level 0 is uploaded. The default minifying filter expects mipmaps, so this
            // limit and GL_LINEAR keep the texture complete; an incomplete one would not give its
            // texels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // With the default repeat, linear filtering at the border would mix in texels from the
            // opposite side.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        }
        // Blending, viewport, clear colour, program and vertex array are state of this context
        // alone, so they are set once and still hold in every frame.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(68.0f / 255.0f, 68.0f / 255.0f, 68.0f / 255.0f, 1.0f);
        // This also catches shader trouble: a shader that does not compile leaves the program
        // unlinked, and glUseProgram then records an error.
        return glGetError() == GL_NO_ERROR;
    }
    void frame(int /*n*/) override {
        drainEvents();
        // The other contenders make contexts of their own current in their turns, so this one has
        // to be taken back before any GL call.
        SDL_GL_MakeCurrent(window_, context_);
        glClear(GL_COLOR_BUFFER_BIT);
        const int run = textureCount_ == 1 ? kQuads : kRun;
        for (int first = 0; first < kQuads; first += run) {
            glBindTexture(GL_TEXTURE_2D, textures_[textureOf(first, textureCount_)]);
            // The last argument is a byte offset into the bound index buffer: the run at quad 100
            // starts at 100 * 6 * 4 = 2400. With one texture a single call draws all 120000
            // indices.
            glDrawElements(
                GL_TRIANGLES, run * 6, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<size_t>(first) * 6 * sizeof(uint32_t)));
        }
        SDL_GL_SwapWindow(window_);
    }
    void finish() override {
        SDL_GL_MakeCurrent(window_, context_);
        glFinish();
    }
    ~Limit() override {
        if (context_ != nullptr) {
            // GL names can only be deleted with their own context current, and the context goes
            // before its window.
            SDL_GL_MakeCurrent(window_, context_);
            glDeleteTextures(2, textures_);
            glDeleteBuffers(2, buffers_);
            glDeleteVertexArrays(1, &vertexArray_);
            glDeleteProgram(program_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
    }

private:
    int textureCount_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    GLuint buffers_[2] = {0, 0};
    GLuint textures_[2] = {0, 0};
};

// -- measuring --------------------------------------------------------------------------------

struct Tally {
    double ms = 0.0;
    long frames = 0;
    // 50 frames in 250 ms make 50 * 20000 / 250 = 4000 quads per ms. Before any turn the rate is
    // 0, not a division by zero.
    double quadsPerMs() const { return ms > 0.0 ? static_cast<double>(frames) * kQuads / ms : 0.0; }
};

// One turn: frames for kTurnMs, then the wait for the device, all counted.
void turn(Contender& contender, Tally& tally) {
    Clock::time_point start = Clock::now();
    // The time is tested before a frame, so a turn overruns: frames of 30 ms give nine frames and
    // 270 ms. The true time goes into the tally, so the rate stays right. The frame count runs on
    // from turn to turn, and the rotation with it.
    while (elapsedMs(start) < kTurnMs) {
        contender.frame(static_cast<int>(tally.frames++));
    }
    contender.finish();
    tally.ms += elapsedMs(start);
}

// The contenders run in turns, so that a change in the machine's load meets them all.
std::vector<Tally> race(const std::vector<Contender*>& contenders, double seconds) {
    for (Contender* c : contenders) {
        // Ten frames outside the tallies keep first-use costs out of the rates, and the finish
        // keeps their drawing out of the first measured turn.
        for (int i = 0; i < 10; ++i) {
            c->frame(i);
        }
        c->finish();
    }
    std::vector<Tally> tallies(contenders.size());
    // Whole rounds are run until the slowest tally is full, so all contenders get the same number
    // of turns. As a turn lasts at least 250 ms, 3 seconds take at most 12 rounds. The tallies
    // come back in the order of the contenders.
    while (std::any_of(tallies.begin(), tallies.end(),
                       [&](const Tally& t) { return t.ms < seconds * 1000.0; })) {
        for (size_t i = 0; i < contenders.size(); ++i) {
            turn(*contenders[i], tallies[i]);
        }
    }
    return tallies;
}

std::vector<SdlConfig> sdlConfigs(const Scene& scene) {
    std::vector<SdlConfig> configs;
    for (int driver = 0; driver < SDL_GetNumRenderDrivers(); ++driver) {
        SDL_RendererInfo info;
        // The software driver draws on the processor and is no match for the accelerated renderer
        // that Theirs::start asks for.
        if (SDL_GetRenderDriverInfo(driver, &info) != 0 || std::string(info.name) == "software") {
            continue;
        }
        for (bool batching : {true, false}) {
            for (int perCall : {100, 1000, kQuads}) {
                // Theirs::start would cut these counts down to kRun and measure the same
                // configuration again. So a driver gets six configurations with one texture and
                // two with two.
                if (scene.textures > 1 && perCall > kRun) {
                    continue;
                }
                configs.push_back({driver, info.name, batching, perCall});
            }
        }
    }
    return configs;
}

// SDL's best configuration for the scene, each tried for a short race against our renderer.
SdlConfig bestSdl(const Scene& scene, const std::vector<QuadSpec>& specs, Ours& ours) {
    SdlConfig best;
    // Below any possible rate, so the first configuration that runs is taken even if its rate is
    // 0.
    double bestRate = -1.0;
    for (const SdlConfig& config : sdlConfigs(scene)) {
        // Made anew for each configuration and destroyed at the end of the pass, which frees the
        // middle place on the screen for the next one and for main's own Theirs.
        Theirs theirs;
        if (!theirs.start(scene, specs, config, kWidth)) {
            continue;
        }
        double rate = race({&ours, &theirs}, 0.75)[1].quadsPerMs();
        std::printf("sdl_config scene=%s driver=%s batching=%d quads_per_call=%d "
                    "quads_per_ms=%.1f\n",
                    scene.name, config.driverName.c_str(), config.batching ? 1 : 0,
                    scene.textures > 1 ? std::min(config.quadsPerCall, kRun) : config.quadsPerCall,
                    rate);
        std::fflush(stdout);
        if (rate > bestRate) {
            bestRate = rate;
            best = config;
        }
    }
    return best;
}

// -- submission cost --------------------------------------------------------------------------

double submitNsPerQuad(const std::vector<QuadSpec>& specs) {
    auto recording = std::make_unique<platform::RecordingDevice>();
    // Nothing is kept of vertices or calls, so the time measured is not spent on storing them.
    recording->keepVertices = false;
    recording->keepCalls = false;
    // Taken before the move empties the unique_ptr; it is used only while render is alive.
    platform::RecordingDevice* device = recording.get();
    TC_RENDER render;
    if (render.init(std::move(recording), 0.1f, 0.0f) != 1) {
        return 0.0;
    }
    g_render = &render;
    TS_TEXTURE* textures[2] = {render.createTexture(32, 32), render.createTexture(32, 32)};
    OurScene quads = buildOurs(specs, textures, 1);
    // Twenty untimed frames first, with the same steps as the timed ones.
    for (int i = 0; i < 20; ++i) {
        drawOurs(quads, specs, i);
        render.flush();
        device->forget();
    }
    const int frames = 200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        drawOurs(quads, specs, i);
        // A flush takes the place of beginFrame and endFrame, as there is no window to present to.
        render.flush();
        device->forget();
    }
    double ms = elapsedMs(start);
    quads.quads.clear();
    g_render = nullptr;
    // Milliseconds times 1e6 are nanoseconds, shared among 200 * 20000 = 4000000 quads: 400 ms
    // would be 100 ns per quad.
    return ms * 1.0e6 / (static_cast<double>(frames) * kQuads);
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    // Written as a negation so that NaN is caught as well as zero, negative numbers and text, for
    // which atof returns 0. With NaN, race would run no turn at all.
    if (!(seconds > 0.0)) {
        seconds = 3.0;
    }
    auto sdl = std::make_unique<platform::SdlPlatform>();
    if (!sdl->videoReady()) {
        std::fprintf(stderr, "bench_sprites needs a display\n");
        return 1;
    }
    platform::install(std::move(sdl));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w < 3 * kWidth || bounds.h < kHeight) {
        std::fprintf(stderr,
                     "bench_sprites puts three %d x %d windows side by side, wholly on the "
                     "screen: it needs a display of at least %d x %d (this one is %d x %d)\n",
                     kWidth, kHeight, 3 * kWidth, kHeight, bounds.w, bounds.h);
        return 1;
    }
    // Made once and kept to the end of main, because Ours and Theirs hold only its address.
    std::vector<QuadSpec> specs = makeQuads();
    const Scene scenes[] = {{"one_texture", 1}, {"two_textures", 2}};
    for (const Scene& scene : scenes) {
        // Each scene has its own contenders, and they are gone at the end of the pass, so the next
        // scene finds the places at x = 0, 1024 and 2048 empty.
        Ours ours;
        Limit limit;
        if (!ours.start(scene, specs, 0) || !limit.start(scene, specs, 2 * kWidth)) {
            return 1;
        }
        SdlConfig config = bestSdl(scene, specs, ours);
        Theirs theirs;
        if (!theirs.start(scene, specs, config, kWidth)) {
            return 1;
        }
        // The order fixes the indices read below: ours, SDL, the limit.
        std::vector<Tally> t = race({&ours, &theirs, &limit}, seconds);
        double o = t[0].quadsPerMs();
        double s = t[1].quadsPerMs();
        double l = t[2].quadsPerMs();
        std::printf("quads_per_ms scene=%s ours=%.1f sdl=%.1f limit=%.1f ratio=%.2f "
                    "of_limit=%.2f\n",
                    scene.name, o, s, l, s > 0.0 ? o / s : 0.0, l > 0.0 ? o / l : 0.0);
        std::fflush(stdout);
    }
    // Runs after the loop, when no Ours is left that needs g_render.
    std::printf("submit_ns_per_quad=%.1f\n", submitNsPerQuad(specs));
    platform::uninstall();
    return 0;
}
