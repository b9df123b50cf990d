#pragma once
// A graphics device that draws nothing and remembers what it was asked to do: every draw with
// the settings it was made with, every setting, every texture and every present. Tests read the
// records; benchmarks switch the keeping of vertices and of the call log off.
#include "engine/platform/graphics_device.h"

#include <cstddef>
#include <map>
#include <vector>

namespace TAM::platform {

// The settings a device holds, as the recording device sees them.
struct RecordedState {
    bool blend = true;
    bool additive = false;
    Filter filter = Filter::Linear;
    bool depthTest = false;
    bool lighting = false;
    bool repeatU = false;
    bool repeatV = false;
    bool antialias = false;
    TextureId texture = 0;
    Matrix4 world, view, projection;
    PixelRect scissor;
    bool operator==(const RecordedState& other) const;
};

struct RecordedDraw {
    Primitive primitive = Primitive::Triangles;
    int vertexCount = 0;
    int indexCount = 0;
    RecordedState state;
    std::vector<Vertex> vertices;  // kept when keepVertices is set
    std::vector<uint16_t> indices; // likewise
};

struct RecordedTexture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool released = false;
};

class RecordingDevice : public IGraphicsDevice {
public:
    // One entry per call, in order.
    enum class Call {
        Init,
        Resize,
        Reset,
        BaseState,
        BeginScene,
        EndScene,
        Clear,
        Present,
        CreateTexture,
        UploadTexture,
        ReleaseTexture,
        BindTexture,
        Blend,
        Filter,
        DepthTest,
        Lighting,
        Wrap,
        Antialias,
        Transform,
        Scissor,
        Draw,
        UploadRegion,
        ClearWithin,
    };

    int init() override;
    void resize(int w, int h) override;
    DeviceStatus status() override { return reportedStatus; }
    int reset(const PresentSettings& settings) override;
    void setBaseState() override;
    int beginScene() override;
    void endScene() override;
    void clear(uint32_t argb) override;
    void present() override;
    // As a device with an off-screen picture when keepPicture is set (damage tests).
    bool keepsPicture() const override { return keepPicture; }
    void clearWithin(uint32_t argb, const PixelRect& rect) override;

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

    // Forgets the draws, the calls, the clears and the presents (textures stay).
    void forget();
    size_t count(Call call) const;

    // What the device was asked.
    int width = 0;
    int height = 0;
    PresentSettings settings;
    RecordedState state;
    std::vector<RecordedDraw> draws;
    std::vector<Call> calls;
    std::vector<uint32_t> clears;
    // The rectangles cleared by clearWithin, in order.
    std::vector<PixelRect> partialClears;
    std::map<TextureId, RecordedTexture> textures;
    int presents = 0;
    int resets = 0;
    int scenes = 0;
    bool sceneOpen = false;

    // How it answers (tests change these to simulate failures).
    DeviceStatus reportedStatus = DeviceStatus::Ready;
    int resetResult = 1;
    int beginSceneResult = 1;
    bool textureCreationFails = false;
    bool keepPicture = false;

    // Benchmarks switch these off so that recording costs next to nothing.
    bool keepVertices = true;
    bool keepCalls = true;

private:
    void log(Call call) {
        if (keepCalls) {
            calls.push_back(call);
        }
    }
    TextureId nextTexture_ = 1;
};

} // namespace TAM::platform
