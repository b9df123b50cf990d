#pragma once
// The OpenGL 3.3 core graphics device over an SDL window: one shader pair (compiled for the
// texturing and lighting in use), one stream buffer that carries the vertices (up to 8192 a
// draw) and indices of the batches, one sampler for the filter and wrap settings. Every call is
// made on the thread that created the device.
#include "engine/platform/graphics_device.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace TAM::platform {

class GlDevice : public IGraphicsDevice {
public:
    static constexpr int kVertexCapacity = 8192;
    static constexpr int kIndexCapacity = (kVertexCapacity - 2) * 3;
    // The stream buffer holds many batches (a frame of the heaviest scenes), so that it is
    // orphaned seldom.
    static constexpr size_t kStreamBytes = size_t{4} << 20;

    explicit GlDevice(SDL_Window* window) : window_(window) {}
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    int init() override;
    void resize(int width, int height) override;
    DeviceStatus status() override;
    int reset(const PresentSettings& settings) override;
    void setBaseState() override;
    int beginScene() override;
    void endScene() override {}
    void clear(uint32_t argb) override;
    // Copies the kept picture to the window and shows it.
    void present() override;
    bool keepsPicture() const override { return pictureFbo_ != 0; }
    void drawIntoPicture(bool kept) override;
    void clearWithin(uint32_t argb, const PixelRect& rect) override;
    uint64_t pictureGeneration() const override { return pictureGeneration_; }

    TextureId createTexture(int width, int height) override;
    bool uploadTexture(TextureId texture, int width, int height, const uint32_t* pixels) override;
    bool uploadTextureRegion(TextureId texture, int x, int y, int width, int height,
                             const uint32_t* pixels) override;
    void releaseTexture(TextureId texture) override;
    bool readTextureRegion(TextureId texture, int x, int y, int width, int height,
                           uint32_t* out) override;
    void bindTexture(TextureId texture) override;

    void setBlend(bool enabled, bool additive) override;
    void setFilter(Filter filter) override;
    void setDepthTest(bool enabled) override;
    void setLighting(bool enabled) override;
    void setWrap(bool repeatU, bool repeatV) override;
    void setAntialias(bool enabled) override;
    void setTransform(TransformKind kind, const Matrix4& matrix) override;
    void setScissor(const PixelRect& rect) override;

    void draw(Primitive primitive, const Vertex* vertices, int vertexCount, const uint16_t* indices,
              int indexCount) override;

    // Reads pixels of the picture (origin top-left of the window) as 0xAARRGGBB words, for
    // tests and screenshots: the kept picture at any time, or the back buffer of a frame drawn
    // straight into the window before its present().
    std::vector<uint32_t> readPixels(int x, int y, int width, int height);
    // Where the back buffer's picture shows in the drawable (drawable pixels, origin top-left).
    PixelRect outputRect() const { return output_; }
    // Whether the anisotropic filter is available (else it falls back to linear).
    bool hasAnisotropy() const { return maxAnisotropy_ > 1.0f; }

private:
    // Programs by texturing (none, textured, point sprite) and lighting.
    struct Program {
        unsigned id = 0;
        int clip = -1;
        uint64_t clipVersion = 0;
        bool failed = false;
    };
    int programIndex() const;
    bool buildProgram(int index);
    bool useProgram(int index);
    void storeDrawableSize();
    void applyViewport();
    void updateClipMatrix();
    void clearDepth();
    // The off-screen picture every draw goes to, the size of the drawable; false when the
    // driver offers none (then draws go to the window's back buffer).
    bool makePicture();
    void releasePicture();
    void attachPictureDepth();
    // The one step from the kept picture to the window.
    void presentPicture();

    SDL_Window* window_;
    void* context_ = nullptr;
    PresentSettings settings_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    Program programs_[6];
    int current_ = -1;
    unsigned vertexArray_ = 0;
    unsigned streamBuffer_ = 0;
    unsigned sampler_ = 0;
    float maxAnisotropy_ = 1.0f;
    Filter filter_ = Filter::Linear;
    Matrix4 world_, view_, projection_, clip_;
    uint64_t clipVersion_ = 1;
    bool clipDirty_ = true;
    TextureId bound_ = 0;
    bool pointSprite_ = false;
    bool lighting_ = false;
    PixelRect scissor_;
    PixelRect output_;
    // Where the next batch goes in the stream buffer.
    size_t streamCursor_ = 0;
    bool depthTest_ = false;
    // Whether depth and stencil were cleared since the frame's colour clear.
    bool depthCleared_ = false;
    unsigned pictureFbo_ = 0;
    unsigned pictureColor_ = 0;
    unsigned pictureDepth_ = 0;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    uint64_t pictureGeneration_ = 0;
    // Whether draws go to the kept picture (else to the window's back buffer).
    bool intoPicture_ = true;
};

} // namespace TAM::platform
