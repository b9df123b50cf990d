#pragma once
// TC_FRAME_RECORD: one frame's drawing as the device would have received it, kept instead of
// sent. The renderer fills it between beginFrame and endFrame, compares it with the frame on
// the screen, and hands it to the device only when the two differ, or only the part that does
// (the damage). Texture work is not recorded: it goes to the device at once.
#include "engine/platform/graphics_device.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TAM {

// A rectangle of back-buffer pixels, [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0.
struct TS_DAMAGE {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(const TS_DAMAGE& other);
    int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool operator==(const TS_DAMAGE&) const = default;
};

class TC_FRAME_RECORD : public platform::IGraphicsDevice {
public:
    // Forgets the frame (the storage stays for the next one).
    void restart();
    // The same commands with the same values: the same picture, given the same textures.
    bool sameAs(const TC_FRAME_RECORD& other) const { return bytes_ == other.bytes_; }
    bool emptyRecord() const { return bytes_.empty(); }
    size_t size() const { return bytes_.size(); }
    // Sends the commands from the byte offset on to the device; answers the end offset.
    size_t replay(platform::IGraphicsDevice& device, size_t from = 0) const;
    // Sends every command, with the scissor of each draw narrowed to the rectangle (which
    // lies within the back buffer); clears only what the rectangle covers.
    void replayWithin(platform::IGraphicsDevice& device, const TS_DAMAGE& rect) const;

    // Where the pictures of this frame and the one before differ: the old and new bounds of
    // the draws that changed, in back-buffer pixels of the given size, as at most kMostRects
    // rectangles (boxes that overlap, then those whose union adds least, are joined); rect is
    // the union of them all. full is set when the two cannot be matched draw for draw (then
    // every pixel counts as damaged).
    static constexpr size_t kMostRects = 4;
    struct Damage {
        TS_DAMAGE rect;
        std::vector<TS_DAMAGE> rects;
        bool full = false;
        int64_t area() const;
    };
    Damage damageAgainst(const TC_FRAME_RECORD& before, int32_t backWidth,
                         int32_t backHeight) const;

    // The commands (IGraphicsDevice). Texture work is refused here: it belongs to the device.
    int init() override { return 1; }
    void resize(int, int) override {}
    platform::DeviceStatus status() override { return platform::DeviceStatus::Ready; }
    int reset(const platform::PresentSettings&) override { return 1; }
    void setBaseState() override;
    int beginScene() override { return 1; }
    void endScene() override {}
    void clear(uint32_t argb) override;
    void present() override {}
    platform::TextureId createTexture(int, int) override { return 0; }
    bool uploadTexture(platform::TextureId, int, int, const uint32_t*) override { return false; }
    bool uploadTextureRegion(platform::TextureId, int, int, int, int, const uint32_t*) override {
        return false;
    }
    void releaseTexture(platform::TextureId) override {}
    void bindTexture(platform::TextureId texture) override;
    void setBlend(bool enabled, bool additive) override;
    void setFilter(platform::Filter filter) override;
    void setDepthTest(bool enabled) override;
    void setLighting(bool enabled) override;
    void setWrap(bool repeatU, bool repeatV) override;
    void setAntialias(bool enabled) override;
    void setTransform(platform::TransformKind kind, const platform::Matrix4& matrix) override;
    void setScissor(const platform::PixelRect& rect) override;
    void draw(platform::Primitive primitive, const platform::Vertex* vertices, int vertexCount,
              const uint16_t* indices, int indexCount) override;

private:
    enum class Op : uint8_t {
        BaseState,
        Clear,
        Bind,
        Blend,
        Filter,
        Depth,
        Lighting,
        Wrap,
        Antialias,
        Transform,
        Scissor,
        Draw,
        ClearWithin, // only in the narrowed copy that replayWithin sends
    };
    void put(const void* data, size_t size);
    template <typename T> void put(const T& value) { put(&value, sizeof value); }

    std::vector<uint8_t> bytes_;
};

} // namespace TAM
