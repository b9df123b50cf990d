/*
 * Stands in for a graphics device by keeping records in memory. The setters overwrite one current
 * state, and draw stores a copy of it with the batch, so a draw shows the settings in force when
 * it was made. Textures are pixel arrays that can be uploaded to and read back. Logged calls enter
 * the log before their arguments or simulated failures are looked at, so a refused call is counted
 * too.
 */
#include "engine/platform/headless/recording_device.h"

#include <algorithm>
#include <cstring>

namespace TAM::platform {

namespace {

bool sameMatrix(const Matrix4& a, const Matrix4& b) {
    // Compares bits, not values: 0.0f and -0.0f count as different, so equal states need matrices
    // that match to the bit.
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

bool sameRect(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

bool RecordedState::operator==(const RecordedState& o) const {
    return blend == o.blend && additive == o.additive && filter == o.filter &&
           depthTest == o.depthTest && lighting == o.lighting && repeatU == o.repeatU &&
           repeatV == o.repeatV && antialias == o.antialias && texture == o.texture &&
           sameMatrix(world, o.world) && sameMatrix(view, o.view) &&
           sameMatrix(projection, o.projection) && sameRect(scissor, o.scissor);
}

int RecordingDevice::init() {
    log(Call::Init);
    return 1;
}

void RecordingDevice::resize(int w, int h) {
    log(Call::Resize);
    width = w;
    height = h;
}

int RecordingDevice::reset(const PresentSettings& s) {
    log(Call::Reset);
    // Attempts are counted, including failed ones. A failure returns before anything else changes,
    // so the settings, the size and the reported status stay as they were.
    ++resets;
    if (resetResult != 1) {
        return resetResult;
    }
    settings = s;
    width = s.backBufferWidth;
    height = s.backBufferHeight;
    reportedStatus = DeviceStatus::Ready;
    return 1;
}

void RecordingDevice::setBaseState() {
    log(Call::BaseState);
    // Starts from the defaults of RecordedState (blending on, depth test and lighting off, no
    // texture) and carries over the transforms and the scissor, which the base state does not
    // cover.
    RecordedState base;
    base.world = state.world;
    base.view = state.view;
    base.projection = state.projection;
    base.scissor = state.scissor;
    state = base;
}

int RecordingDevice::beginScene() {
    log(Call::BeginScene);
    // A refused scene leaves sceneOpen and scenes untouched; only the call log shows the attempt.
    if (beginSceneResult != 1) {
        return beginSceneResult;
    }
    sceneOpen = true;
    ++scenes;
    return 1;
}

void RecordingDevice::endScene() {
    log(Call::EndScene);
    sceneOpen = false;
}

void RecordingDevice::clear(uint32_t argb) {
    log(Call::Clear);
    clears.push_back(argb);
}

void RecordingDevice::clearWithin(uint32_t argb, const PixelRect& rect) {
    log(Call::ClearWithin);
    // The colour joins those of the full clears, while the rectangle goes to a list of its own.
    // After one clear and one clearWithin, clears has two entries and partialClears one, so the
    // same index in both need not mean the same call.
    clears.push_back(argb);
    partialClears.push_back(rect);
}

void RecordingDevice::present() {
    log(Call::Present);
    ++presents;
}

TextureId RecordingDevice::createTexture(int w, int h) {
    log(Call::CreateTexture);
    if (textureCreationFails || w <= 0 || h <= 0) {
        return 0;
    }
    // Ids count up from 1 and are not reused after a release, which keeps 0 free for "no texture".
    // A failed creation returns earlier and uses up no id.
    TextureId id = nextTexture_++;
    RecordedTexture& t = textures[id];
    t.width = w;
    t.height = h;
    // A new texture reads back as zeros until something is uploaded. The cast comes first so that
    // the product is computed in size_t rather than int.
    t.pixels.assign(static_cast<size_t>(w) * h, 0u);
    return id;
}

bool RecordingDevice::uploadTexture(TextureId id, int w, int h, const uint32_t* pixels) {
    log(Call::UploadTexture);
    auto it = textures.find(id);
    // A full upload must match the created size exactly; smaller pieces go through
    // uploadTextureRegion.
    if (it == textures.end() || it->second.released || pixels == nullptr || w != it->second.width ||
        h != it->second.height) {
        return false;
    }
    std::copy(pixels, pixels + static_cast<size_t>(w) * h, it->second.pixels.begin());
    return true;
}

// Leaves no entry in the call log, so reading back to check a result does not disturb the counts.
bool RecordingDevice::readTextureRegion(TextureId id, int x, int y, int w, int h, uint32_t* out) {
    auto it = textures.find(id);
    if (it == textures.end() || it->second.released || out == nullptr || x < 0 || y < 0 || w <= 0 ||
        h <= 0 || x + w > it->second.width || y + h > it->second.height ||
        it->second.pixels.empty()) {
        return false;
    }
    // The texture's rows are its full width apart, while out is packed at w pixels a row. With a
    // texture 8 wide and a region at (2, 3), row 1 starts at (3 + 1) * 8 + 2 = 34 and lands at out
    // + w.
    for (int row = 0; row < h; ++row) {
        const auto from =
            it->second.pixels.begin() +
            static_cast<std::ptrdiff_t>(static_cast<size_t>(y + row) * it->second.width +
                                        static_cast<size_t>(x));
        std::copy(from, from + w, out + static_cast<size_t>(row) * w);
    }
    return true;
}

bool RecordingDevice::uploadTextureRegion(TextureId id, int x, int y, int w, int h,
                                          const uint32_t* pixels) {
    log(Call::UploadRegion);
    auto it = textures.find(id);
    // The region must lie wholly inside; nothing is clipped. In a texture 8 wide, x = 6 with w = 2
    // ends at 8 and passes, and w = 3 is refused with no pixel written.
    if (it == textures.end() || it->second.released || pixels == nullptr || x < 0 || y < 0 ||
        w <= 0 || h <= 0 || x + w > it->second.width || y + h > it->second.height) {
        return false;
    }
    for (int row = 0; row < h; ++row) {
        std::copy(pixels + static_cast<size_t>(row) * w, pixels + static_cast<size_t>(row + 1) * w,
                  it->second.pixels.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<size_t>(y + row) * it->second.width +
                                                  static_cast<size_t>(x)));
    }
    return true;
}

void RecordingDevice::releaseTexture(TextureId id) {
    log(Call::ReleaseTexture);
    auto it = textures.find(id);
    if (it != textures.end()) {
        // The entry stays in the map with its size and the released flag, so a test can still see
        // it, but the pixels are dropped and later uploads and reads return false.
        it->second.released = true;
        it->second.pixels.clear();
    }
    // Unbinds the texture in the current state only; draws already recorded keep the id they were
    // made with.
    if (state.texture == id) {
        state.texture = 0;
    }
}

void RecordingDevice::bindTexture(TextureId id) {
    log(Call::BindTexture);
    // The id is stored as given, without a look in the texture map.
    state.texture = id;
}

void RecordingDevice::setBlend(bool enabled, bool additive) {
    log(Call::Blend);
    state.blend = enabled;
    state.additive = additive;
}

void RecordingDevice::setFilter(Filter filter) {
    log(Call::Filter);
    state.filter = filter;
}

void RecordingDevice::setDepthTest(bool enabled) {
    log(Call::DepthTest);
    state.depthTest = enabled;
}

void RecordingDevice::setLighting(bool enabled) {
    log(Call::Lighting);
    state.lighting = enabled;
}

void RecordingDevice::setWrap(bool repeatU, bool repeatV) {
    log(Call::Wrap);
    state.repeatU = repeatU;
    state.repeatV = repeatV;
}

void RecordingDevice::setAntialias(bool enabled) {
    log(Call::Antialias);
    state.antialias = enabled;
}

void RecordingDevice::setTransform(TransformKind kind, const Matrix4& matrix) {
    log(Call::Transform);
    switch (kind) {
    case TransformKind::World:
        state.world = matrix;
        break;
    case TransformKind::View:
        state.view = matrix;
        break;
    case TransformKind::Projection:
        state.projection = matrix;
        break;
    }
}

void RecordingDevice::setScissor(const PixelRect& rect) {
    log(Call::Scissor);
    state.scissor = rect;
}

void RecordingDevice::draw(Primitive primitive, const Vertex* vertices, int vertexCount,
                           const uint16_t* indices, int indexCount) {
    log(Call::Draw);
    // The reference is good only until the next draw, which may move the vector's elements.
    RecordedDraw& d = draws.emplace_back();
    d.primitive = primitive;
    d.vertexCount = vertexCount;
    d.indexCount = indexCount;
    // A full copy, so settings changed after this draw do not alter its record.
    d.state = state;
    // With keepVertices off, the counts and the state are still recorded and neither pointer is
    // read. The indices pointer is also left alone when indexCount is 0.
    if (keepVertices) {
        d.vertices.assign(vertices, vertices + vertexCount);
        if (indexCount > 0) {
            d.indices.assign(indices, indices + indexCount);
        }
    }
}

// Leaves resets, scenes, the current state and the simulated answers as they are, so a test can
// discard its set-up and then look at one frame.
void RecordingDevice::forget() {
    draws.clear();
    calls.clear();
    clears.clear();
    partialClears.clear();
    presents = 0;
}

size_t RecordingDevice::count(Call call) const {
    // Searches the whole log each time. Calls made while keepCalls was off are not in it.
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

} // namespace TAM::platform
