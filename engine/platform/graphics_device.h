#pragma once
// The graphics device the renderer draws through: OpenGL 3.3 core in a real window, a recording
// device for tests and benchmarks. The renderer does the batching, the state comparison and the
// camera maths; a device only carries out one setting or one draw at a time.
#include <cstdint>

namespace TAM::platform {

// The unit of every draw: 36 bytes, positions already transformed into world space.
struct Vertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    uint32_t color = 0xFFFFFFFFu; // ARGB, alpha in the top byte
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(Vertex) == 36, "the vertex layout is part of the device interface");

// A texture of the device; 0 is "no texture".
using TextureId = uint32_t;

enum class Primitive : uint8_t { Points, PointSprites, Lines, Triangles };
enum class Filter : uint8_t { Nearest, Linear, Anisotropic };
enum class TransformKind : uint8_t { World, View, Projection };

// What a device reports before a frame.
enum class DeviceStatus : uint8_t { Ready, Lost, NeedsReset };

// Row-vector 4 x 4 matrix (v' = v * m), m[row * 4 + column], the translation in the last row.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Row-vector product a * b: a vertex goes through a, then b.
inline Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            }
            r.m[i * 4 + j] = sum;
        }
    }
    return r;
}

// The back buffer and how frames are shown.
struct PresentSettings {
    int backBufferWidth = 1024;
    int backBufferHeight = 768;
    bool fullScreen = false;
    // Presents wait for one vertical retrace; benchmarks switch it off.
    bool verticalSync = true;
};

// A rectangle of back-buffer pixels, origin at the top-left; an empty one means "everything".
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class IGraphicsDevice {
public:
    virtual ~IGraphicsDevice() = default;
    // 1 when the device is ready; negative codes when it cannot be created.
    virtual int init() = 0;
    // Sets the size of the back buffer and the picture viewport.
    virtual void resize(int width, int height) = 0;
    // Whether the device can draw now; a lost device cannot, one that needs a reset can after
    // reset().
    virtual DeviceStatus status() = 0;
    // Rebuilds the back buffer and the buffers with the settings; textures survive. 1 or a
    // negative code.
    virtual int reset(const PresentSettings& settings) = 0;
    // Sets the base state: depth test off, lighting off, alpha blending on, no culling,
    // texture colour modulated by the vertex colour, no texture bound.
    virtual void setBaseState() = 0;
    // 1 when a scene could begin, 0 when the device refused.
    virtual int beginScene() = 0;
    virtual void endScene() = 0;
    virtual void clear(uint32_t argb) = 0;
    virtual void present() = 0;
    // Whether the picture drawn stays from one frame to the next (an off-screen picture that
    // present copies to the window): then a frame may redraw only a part of it.
    virtual bool keepsPicture() const { return false; }
    // Where the next frame is drawn, from its first command to its present: into the kept
    // picture (which present then copies to the window), or straight into the window, which
    // saves that copy for a frame drawn whole but leaves the kept picture as it was.
    virtual void drawIntoPicture(bool /*kept*/) {}
    // Clears the rectangle of the kept picture only, whatever the scissor; the scissor stays.
    // A device that keeps no picture clears it all.
    virtual void clearWithin(uint32_t argb, const PixelRect& /*rect*/) { clear(argb); }
    // Counts the times the kept picture was made anew (a new window size): its pixels are gone
    // and the next frame must be drawn whole.
    virtual uint64_t pictureGeneration() const { return 0; }

    // Textures: 32-bit pixels, each the word 0xAARRGGBB, rows from the top.
    virtual TextureId createTexture(int width, int height) = 0;
    virtual bool uploadTexture(TextureId texture, int width, int height,
                               const uint32_t* pixels) = 0;
    // Copies width x height pixels into the texture with their top-left corner at (x, y).
    virtual bool uploadTextureRegion(TextureId texture, int x, int y, int width, int height,
                                     const uint32_t* pixels) = 0;
    virtual void releaseTexture(TextureId texture) = 0;
    // Copies width x height pixels of the texture from (x, y) into out, rows from the top as
    // they were uploaded; false when the device cannot read textures back.
    virtual bool readTextureRegion(TextureId /*texture*/, int /*x*/, int /*y*/, int /*width*/,
                                   int /*height*/, uint32_t* /*out*/) {
        return false;
    }
    // Binds the texture; 0 makes the following draws untextured (vertex colour only).
    virtual void bindTexture(TextureId texture) = 0;

    // The settings of the render-state word, each sent only when it changed.
    virtual void setBlend(bool enabled, bool additive) = 0;
    virtual void setFilter(Filter filter) = 0;
    virtual void setDepthTest(bool enabled) = 0;
    virtual void setLighting(bool enabled) = 0;
    virtual void setWrap(bool repeatU, bool repeatV) = 0;
    virtual void setAntialias(bool enabled) = 0;
    virtual void setTransform(TransformKind kind, const Matrix4& matrix) = 0;
    // Limits drawing to the rectangle (the letterboxed picture); an empty rectangle lifts it.
    virtual void setScissor(const PixelRect& rect) = 0;

    // One draw call: the vertices, and the indices when indexCount is above 0.
    virtual void draw(Primitive primitive, const Vertex* vertices, int vertexCount,
                      const uint16_t* indices, int indexCount) = 0;
};

} // namespace TAM::platform
