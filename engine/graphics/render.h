#pragma once
// TC_RENDER: the batching renderer. Callers hand it vertices with a texture and a render-state
// word; consecutive draws with the same texture and state are gathered into one device draw.
// Every vertex is moved by the current object matrix on the processor, so the device's world
// transform stays the camera for a whole batch.
#include "engine/graphics/frame_record.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/transform.h"
#include "engine/platform/graphics_device.h"
#include "engine/platform/platform.h"
#include "engine/resources/resource_factories.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace TAM {

// What the renderer did in one frame, for benchmarks and tests.
struct TS_RENDER_STATS {
    int32_t draws = 0;        // calls of TC_RENDER::draw
    int32_t drawCalls = 0;    // device draw calls: one per batch
    int32_t vertices = 0;     // vertices handed to the device
    int32_t textureBinds = 0; // textures bound on the device
};

class TC_RENDER : public ITextureFactory {
public:
    static constexpr int32_t kBatchVertices = 8192;
    static constexpr int32_t kBatchIndices = (kBatchVertices - 2) * 3;
    // Small textures share atlas pages of this size, each with a border of its edge texels
    // copied outwards, so that filtering at its edges reads its own texels only.
    static constexpr int32_t kAtlasPageSize = 2048;
    static constexpr int32_t kAtlasBorder = 2;
    // What counts as small: no more texels than 512 x 512.
    static constexpr int32_t kAtlasMaxTexels = 512 * 512;

    TC_RENDER();
    ~TC_RENDER() override;
    TC_RENDER(const TC_RENDER&) = delete;
    TC_RENDER& operator=(const TC_RENDER&) = delete;

    // Creates the device for the window (1024 x 768) and the default texture; 1 on success.
    // A far plane of 0 means computed from the picture height. The calling thread becomes the
    // renderer's main thread.
    int32_t init(platform::IWindow* window, float nearPlane, float farPlane);
    // The same over a device made by the caller (tests, benchmarks).
    int32_t init(std::unique_ptr<platform::IGraphicsDevice> device, float nearPlane,
                 float farPlane);
    // Picture size and full-screen mode. The back buffer is the picture in every mode; the
    // device fits it into the window. Nothing happens when nothing changed.
    void setMode(int32_t width, int32_t height, bool fullScreen, bool stretch);
    // 1 when drawing may start; 0 when the device refused; -1 device lost; -110 the device was
    // reset (nothing is drawn in that frame).
    int32_t beginFrame();
    // Flushes, ends and presents the frame; -1 when no frame was open.
    int32_t endFrame();
    // Presents wait for a vertical retrace unless switched off (benchmarks).
    void setVerticalSync(bool on);
    // On: a frame's drawing is kept until endFrame and reaches the device only when it differs
    // from the frame on the screen; a frame like it is neither drawn nor presented. With
    // damageOnly as well, and a device that keeps its picture, only the part that changed is
    // drawn again over the kept picture. Off (the default): every frame is drawn and presented.
    void setPresentChangesOnly(bool on, bool damageOnly = true);
    bool presentChangesOnly() const { return presentChangesOnly_; }
    // A frame drawn whole goes straight to the window (on by default), saving the copy from the
    // kept picture; off, every frame is drawn into the kept picture (tests read it after each
    // present).
    void setWholeFramesStraight(bool on) { wholeFramesStraight_ = on; }
    // The next frame is drawn whole and presented, even if it looks like the last (the window
    // was exposed, resized, refocused or switched to or from full screen).
    void forceFullFrame() { pictureStale_ = true; }
    // Frames in a row that were like the one before (0 after a frame that changed).
    int32_t unchangedFrames() const { return unchangedFrames_; }
    // Frames not presented because nothing changed, since the renderer was made.
    int64_t framesSkipped() const { return framesSkipped_; }
    // What the last presented frame drew again: the rectangle, or the whole back buffer.
    const TS_DAMAGE& lastDamage() const { return lastDamage_; }
    // Whether textures made from now on may go onto the shared pages (on by default). Draws
    // of textures on one page merge into one device draw; callers see no difference.
    void setAtlas(bool on) { atlasOn_ = on; }
    bool atlas() const { return atlasOn_; }
    // The device texture of atlas page i, or 0.
    platform::TextureId atlasPage(int32_t i) const;

    // Textures. Any thread may create, fill and release them; off the main thread the pixels
    // are uploaded by the main thread at its next beginFrame (the handle and its size exist at
    // once).
    TS_TEXTURE* createTexture(int32_t width, int32_t height);
    TS_TEXTURE* loadTexture(const std::string& path);
    // Decodes an image (PNG); the default texture when it cannot be decoded.
    TS_TEXTURE* loadTextureFromMemory(const uint8_t* bytes, size_t size, const char* name);
    // Copies width x height words 0xAARRGGBB into the texture; 1, or -1.
    int32_t fillTexture(TS_TEXTURE* texture, const uint32_t* pixels);
    // 1 when released; -1 for none, an unknown handle or the default texture.
    int32_t releaseTexture(TS_TEXTURE* texture) override;
    TS_TEXTURE* defaultTexture() override { return defaultTexture_; }
    // What the repository calls: a decoded texture, or none when the bytes are no image.
    TS_TEXTURE* createTexture(const uint8_t* bytes, size_t size, const char* name) override;
    bool ownsTexture(const TS_TEXTURE* texture) const;
    size_t textureCount() const;

    // The object matrix applied to every vertex handed to draw.
    void setObjectTransform(const TS_TRANSFORM3& transform) {
        transform.writeMatrix(objectMatrix_);
    }
    void setObjectMatrix(const TS_MATRIX& matrix) { objectMatrix_ = matrix; }
    const TS_MATRIX& objectMatrix() const { return objectMatrix_; }
    // Appends to the batch (flushing first when the texture or state differs or the batch is
    // full). Indices are relative to this call's vertices. 1, or -1 when the call cannot be
    // drawn (no vertices, more than a batch holds, an index past the vertices).
    int32_t draw(const TS_VERTEX* vertices, TS_TEXTURE* texture, uint32_t state,
                 int32_t vertexCount, const uint16_t* indices = nullptr, int32_t indexCount = 0);
    void flush();

    platform::Size pictureSize() const { return {width, height}; }
    platform::IGraphicsDevice* device() const { return device_.get(); }
    // The frame being drawn (since beginFrame) and the last one presented.
    const TS_RENDER_STATS& frameStats() const { return frameStats_; }
    const TS_RENDER_STATS& lastFrameStats() const { return lastFrameStats_; }
    // Frames presented since the renderer was made.
    int64_t framesPresented() const { return framesPresented_; }
    uint32_t currentState() const { return currentState_; }
    TS_TEXTURE* currentTexture() const { return currentTexture_; }
    int32_t batchVertexCount() const { return batchVertexCount_; }
    bool frameClosed() const { return frameClosed_; }
    const TS_MATRIX& camera(int index) const { return cameras_[index & 1]; }
    const TS_MATRIX& view() const { return view_; }
    const TS_MATRIX& projection() const { return projection_; }

    uint32_t clearColor = 0xFF444444u;
    int32_t width = 1024;
    int32_t height = 768;
    bool fullScreen = false;
    bool stretch = false;
    int32_t backBufferWidth = 1024;
    int32_t backBufferHeight = 768;

private:
    struct PendingUpload {
        TS_TEXTURE* texture = nullptr;
        std::vector<uint32_t> pixels;
    };

    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    int32_t resetDevice();
    void buildCameras();
    // Where the frame's commands go: the record while one is kept, else the device.
    platform::IGraphicsDevice& frameDevice() {
        return presentChangesOnly_ && !frameClosed_ ? record_ : *device_;
    }
    // The device for texture work, which cannot wait for the frame's end: what the record holds
    // so far is drawn first, and the frame will be drawn whole.
    platform::IGraphicsDevice& textureDevice();
    // A kept frame starts from the device's base state, so that it can be replayed alone.
    void restartFrameState();
    void presentRecord();
    uint32_t drawingKey(uint32_t state) const;
    void applyState(uint32_t state);
    void bind(platform::TextureId id);
    bool fitsPage(const TS_TEXTURE& texture) const;
    bool placeOnPage(TS_TEXTURE* texture);
    void uploadToPage(const TS_TEXTURE& texture, const uint32_t* pixels);
    bool moveOffPage(TS_TEXTURE* texture);
    void flushIfDrawing(platform::TextureId id);
    bool pageServes(const TS_TEXTURE& texture, const TS_VERTEX* vertices, int32_t count,
                    uint32_t state) const;
    int32_t drawTiles(const TS_VERTEX* quad, TS_TEXTURE* texture, uint32_t state);
    TS_TEXTURE* adopt(int32_t width, int32_t height, std::vector<uint32_t> pixels);
    void uploadNow(TS_TEXTURE* texture, const std::vector<uint32_t>& pixels);
    void destroyTexture(TS_TEXTURE* texture);
    void uploadPending();
    void uploadPendingFor(TS_TEXTURE* texture);

    std::unique_ptr<platform::IGraphicsDevice> device_;
    platform::IWindow* window_ = nullptr;
    std::thread::id mainThread_;
    float nearPlane_ = 0.1f;
    float farPlane_ = 0.0f;
    bool verticalSync_ = true;
    bool frameClosed_ = true;

    TS_TEXTURE* defaultTexture_ = nullptr;
    mutable std::mutex textureLock_;
    std::unordered_set<TS_TEXTURE*> textures_;
    std::vector<PendingUpload> pendingUploads_;
    std::vector<TS_TEXTURE*> pendingReleases_;
    bool atlasOn_ = true;
    TC_TEXTURE_ATLAS atlas_{kAtlasPageSize};
    std::vector<platform::TextureId> pages_;

    uint32_t currentState_ = RS_BASE;
    TS_TEXTURE* currentTexture_ = nullptr;
    // The device texture the batch draws from (an atlas page or a texture of its own).
    platform::TextureId batchTexture_ = 0;
    platform::TextureId boundTexture_ = 0;
    TS_MATRIX objectMatrix_;
    TS_MATRIX cameras_[2];
    TS_MATRIX view_;
    TS_MATRIX projection_;
    std::unique_ptr<TS_VERTEX[]> batchVertices_;
    std::unique_ptr<uint16_t[]> batchIndices_;
    int32_t batchVertexCount_ = 0;
    int32_t batchIndexCount_ = 0;
    // The batch: what of its state word changes drawing, its wrap mode (1 repeat u, 2 repeat
    // v) and the axes on which that mode matters to it.
    uint32_t batchKey_ = 0;
    uint32_t batchWrap_ = 0;
    uint32_t batchWrapNeed_ = 0;
    int deviceCamera_ = 0;
    bool camerasDiffer_ = false;
    TS_RENDER_STATS frameStats_;
    TS_RENDER_STATS lastFrameStats_;
    int64_t framesPresented_ = 0;

    bool presentChangesOnly_ = false;
    bool damageOnly_ = true;
    // The frame being drawn and the one on the screen.
    TC_FRAME_RECORD record_;
    TC_FRAME_RECORD shown_;
    // How much of record_ has gone to the device already (texture work mid-frame).
    size_t replayed_ = 0;
    // The screen no longer shows shown_ (textures changed, a reset, a forced frame).
    bool pictureStale_ = true;
    uint64_t pictureGeneration_ = 0;
    platform::PixelRect pictureScissor_;
    // Whether the device's kept picture holds shown_: a frame drawn whole goes straight to the
    // window (no copy), and the next frame that could be drawn in part is drawn whole into the
    // kept picture instead.
    bool keptValid_ = false;
    bool wholeFramesStraight_ = true;
    int32_t unchangedFrames_ = 0;
    int64_t framesSkipped_ = 0;
    TS_DAMAGE lastDamage_;
};

extern TC_RENDER* g_render;

// The renderer's default texture, or none while there is no renderer.
TS_TEXTURE* defaultTexture();

} // namespace TAM
