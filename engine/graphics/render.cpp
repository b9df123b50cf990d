#include "engine/graphics/render.h"

#include "engine/platform/png_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TAM {

TC_RENDER* g_render = nullptr;

TS_TEXTURE* defaultTexture() {
    return g_render != nullptr ? g_render->defaultTexture() : nullptr;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Left-handed perspective projection (depth 0 at the near plane, 1 at the far plane).
TS_MATRIX perspectiveFovLH(double fovY, double aspect, double zn, double zf) {
    double yScale = 1.0 / std::tan(fovY / 2.0);
    double xScale = yScale / aspect;
    TS_MATRIX r;
    r.m[0] = static_cast<float>(xScale);
    r.m[5] = static_cast<float>(yScale);
    r.m[10] = static_cast<float>(zf / (zf - zn));
    r.m[11] = 1.0f;
    r.m[14] = static_cast<float>(-zn * zf / (zf - zn));
    r.m[15] = 0.0f;
    return r;
}

platform::Primitive primitiveOf(uint32_t state) {
    switch ((state & RS_PRIMITIVE_MASK) >> RS_PRIMITIVE_SHIFT) {
    case 1:
        return platform::Primitive::Lines;
    case 2:
        return platform::Primitive::Triangles;
    case 3:
        return platform::Primitive::PointSprites;
    default:
        return platform::Primitive::Points;
    }
}

platform::Filter filterOf(uint32_t state) {
    switch ((state & RS_FILTER_MASK) >> RS_FILTER_SHIFT) {
    case 0:
    case 1:
        return platform::Filter::Nearest;
    case 2:
        return platform::Filter::Linear;
    default:
        // Values above 3 are not defined; the best filter is the closest meaning.
        return platform::Filter::Anisotropic;
    }
}

} // namespace

TC_RENDER::TC_RENDER()
    : mainThread_(std::this_thread::get_id()),
      batchVertices_(std::make_unique<TS_VERTEX[]>(kBatchVertices)),
      batchIndices_(std::make_unique<uint16_t[]>(kBatchIndices)) {}

TC_RENDER::~TC_RENDER() {
    std::lock_guard lock(textureLock_);
    for (TS_TEXTURE* texture : textures_) {
        if (device_ && texture->platformTexture != 0 && !texture->onPage()) {
            device_->releaseTexture(texture->platformTexture);
        }
        delete texture;
    }
    textures_.clear();
    for (TS_TEXTURE* texture : pendingReleases_) {
        if (device_ && texture->platformTexture != 0 && !texture->onPage()) {
            device_->releaseTexture(texture->platformTexture);
        }
        delete texture;
    }
    pendingReleases_.clear();
    for (platform::TextureId page : pages_) {
        if (device_ && page != 0) {
            device_->releaseTexture(page);
        }
    }
}

int32_t TC_RENDER::init(platform::IWindow* window, float nearPlane, float farPlane) {
    window_ = window;
    if (window == nullptr) {
        return -112;
    }
    return init(platform::current().createGraphicsDevice(*window), nearPlane, farPlane);
}

int32_t TC_RENDER::init(std::unique_ptr<platform::IGraphicsDevice> device, float nearPlane,
                        float farPlane) {
    mainThread_ = std::this_thread::get_id();
    nearPlane_ = nearPlane > 0.0f ? nearPlane : 0.1f;
    farPlane_ = farPlane;
    device_ = std::move(device);
    if (!device_ || device_->init() != 1) {
        device_.reset();
        return -112;
    }
    if (resetDevice() != 1) {
        device_.reset();
        return -112;
    }
    if (defaultTexture_ == nullptr) {
        defaultTexture_ = createTexture(16, 16);
    }
    return 1;
}

void TC_RENDER::setMode(int32_t w, int32_t h, bool full, bool stretched) {
    if (w == width && h == height && full == fullScreen && stretched == stretch) {
        return;
    }
    width = w;
    height = h;
    fullScreen = full;
    stretch = stretched;
    if (device_) {
        flush();
        resetDevice();
    }
}

void TC_RENDER::setVerticalSync(bool on) {
    if (on == verticalSync_) {
        return;
    }
    verticalSync_ = on;
    if (device_) {
        flush();
        resetDevice();
    }
}

int32_t TC_RENDER::resetDevice() {
    // The back buffer is the picture in every mode: the device scales it into whatever the
    // window really measures (full screen or not), with its aspect kept and borders beside it.
    backBufferWidth = width;
    backBufferHeight = height;
    platform::PresentSettings settings;
    settings.backBufferWidth = backBufferWidth;
    settings.backBufferHeight = backBufferHeight;
    settings.fullScreen = fullScreen;
    settings.verticalSync = verticalSync_;
    batchVertexCount_ = 0;
    batchIndexCount_ = 0;
    if (device_->reset(settings) != 1 && (device_->init() != 1 || device_->reset(settings) != 1)) {
        return -110;
    }
    pictureStale_ = true;
    frameDevice().setBaseState();
    currentState_ = RS_BASE;
    currentTexture_ = nullptr;
    batchTexture_ = 0;
    boundTexture_ = 0;
    batchKey_ = 0;
    batchWrap_ = 0;
    batchWrapNeed_ = 0;
    buildCameras();
    return 1;
}

void TC_RENDER::buildCameras() {
    const double w = width;
    const double h = height;
    const double tanEighth = std::tan(kPi / 8.0);
    // Each camera stands at (w / 2, h / 2, D) looking at the picture; its matrix is the inverse
    // of that placement.
    const double d = (h / 2.0) / tanEighth;
    TS_MATRIX camera = matrixTranslation(static_cast<float>(-w / 2.0), static_cast<float>(-h / 2.0),
                                         static_cast<float>(-d));
    cameras_[0] = camera;
    cameras_[1] = camera;
    camerasDiffer_ = std::memcmp(cameras_[0].m, cameras_[1].m, sizeof cameras_[0].m) != 0;
    // A half turn about y and one about z: y and z change sign.
    view_ = matrixScaling(1.0f, -1.0f, -1.0f);
    double zf = farPlane_ > 0.0f ? farPlane_ : 2.0 * ((h + 1.0) / 2.0) / tanEighth;
    projection_ = perspectiveFovLH(kPi / 4.0, (w + 1.0) / (h + 1.0), nearPlane_, zf);

    platform::PixelRect scissor;
    pictureScissor_ = scissor;
    platform::IGraphicsDevice& out = frameDevice();
    out.setTransform(platform::TransformKind::World, cameras_[0]);
    deviceCamera_ = 0;
    out.setTransform(platform::TransformKind::View, view_);
    out.setTransform(platform::TransformKind::Projection, projection_);
    out.setScissor(scissor);
}

int32_t TC_RENDER::beginFrame() {
    if (!device_) {
        return -1;
    }
    if (!frameClosed_) {
        return 1;
    }
    switch (device_->status()) {
    case platform::DeviceStatus::Lost:
        return -1;
    case platform::DeviceStatus::NeedsReset:
        resetDevice();
        return -110;
    case platform::DeviceStatus::Ready:
        break;
    }
    uploadPending();
    if (device_->beginScene() != 1) {
        return 0;
    }
    frameStats_ = {};
    if (presentChangesOnly_) {
        if (device_->pictureGeneration() != pictureGeneration_) {
            pictureGeneration_ = device_->pictureGeneration();
            pictureStale_ = true;
        }
        record_.restart();
        replayed_ = 0;
        frameClosed_ = false;
        restartFrameState();
    }
    frameClosed_ = false;
    frameDevice().clear(clearColor);
    return 1;
}

void TC_RENDER::restartFrameState() {
    platform::IGraphicsDevice& out = frameDevice();
    out.setBaseState();
    currentState_ = RS_BASE;
    currentTexture_ = nullptr;
    batchTexture_ = 0;
    boundTexture_ = 0;
    batchKey_ = 0;
    batchWrap_ = 0;
    batchWrapNeed_ = 0;
    out.setTransform(platform::TransformKind::World, cameras_[0]);
    deviceCamera_ = 0;
    out.setTransform(platform::TransformKind::View, view_);
    out.setTransform(platform::TransformKind::Projection, projection_);
    out.setScissor(pictureScissor_);
}

platform::IGraphicsDevice& TC_RENDER::textureDevice() {
    pictureStale_ = true;
    if (presentChangesOnly_ && !frameClosed_) {
        if (replayed_ == 0) {
            device_->drawIntoPicture(damageOnly_ && device_->keepsPicture());
        }
        // What was drawn so far used the textures as they were.
        replayed_ = record_.replay(*device_, replayed_);
    }
    return *device_;
}

void TC_RENDER::setPresentChangesOnly(bool on, bool damageOnly) {
    if (!frameClosed_) {
        return; // not in the middle of a frame
    }
    presentChangesOnly_ = on;
    damageOnly_ = damageOnly;
    pictureStale_ = true;
    keptValid_ = false;
    shown_.restart();
}

int32_t TC_RENDER::endFrame() {
    if (frameClosed_ || !device_) {
        return -1;
    }
    flush();
    lastFrameStats_ = frameStats_;
    if (presentChangesOnly_) {
        presentRecord();
        frameClosed_ = true;
        return 1;
    }
    device_->endScene();
    device_->present();
    frameClosed_ = true;
    ++framesPresented_;
    return 1;
}

void TC_RENDER::presentRecord() {
    const TS_DAMAGE whole{0, 0, backBufferWidth, backBufferHeight};
    if (!pictureStale_ && replayed_ == 0 && record_.sameAs(shown_)) {
        ++framesSkipped_;
        ++unchangedFrames_;
        lastDamage_ = {};
        return;
    }
    TC_FRAME_RECORD::Damage damage{whole, {whole}, true};
    const bool partsPossible = damageOnly_ && device_->keepsPicture();
    if (!pictureStale_ && replayed_ == 0 && partsPossible && !shown_.emptyRecord()) {
        damage = record_.damageAgainst(shown_, backBufferWidth, backBufferHeight);
        // Most of the picture: drawing it whole costs no more.
        if (damage.area() * 2 > whole.area()) {
            damage = {whole, {whole}, true};
        }
    }
    if (replayed_ > 0) {
        // Texture work began the frame's drawing already, into the kept picture.
        record_.replay(*device_, replayed_);
        keptValid_ = partsPossible;
    } else if (damage.full) {
        // A whole frame goes straight to the window: the copy from the kept picture would cost
        // a software rasteriser a good part of a frame, while things fly all over the picture.
        const bool straight = wholeFramesStraight_ || !partsPossible;
        device_->drawIntoPicture(!straight);
        record_.replay(*device_);
        keptValid_ = !straight;
    } else if (damage.rect.empty()) {
        // The commands differ, the pixels cannot (say, a draw wholly off the picture).
        std::swap(shown_, record_);
        ++framesSkipped_;
        ++unchangedFrames_;
        lastDamage_ = {};
        return;
    } else if (!keptValid_) {
        // The kept picture is behind the window: it is drawn whole once, then in parts.
        device_->drawIntoPicture(true);
        record_.replay(*device_);
        keptValid_ = true;
        damage = {whole, {whole}, true};
    } else {
        device_->drawIntoPicture(true);
        for (const TS_DAMAGE& rect : damage.rects) {
            record_.replayWithin(*device_, rect);
        }
    }
    device_->endScene();
    device_->present();
    ++framesPresented_;
    pictureStale_ = false;
    unchangedFrames_ = 0;
    lastDamage_ = damage.rect;
    std::swap(shown_, record_);
}

// -- textures ---------------------------------------------------------------------------------

TS_TEXTURE* TC_RENDER::adopt(int32_t w, int32_t h, std::vector<uint32_t> pixels) {
    if (!device_ || w <= 0 || h <= 0) {
        return nullptr;
    }
    auto* texture = new TS_TEXTURE;
    texture->width = w;
    texture->height = h;
    if (onMainThread()) {
        std::lock_guard lock(textureLock_);
        uploadNow(texture, pixels);
        if (texture->platformTexture == 0) {
            delete texture;
            return nullptr;
        }
        textures_.insert(texture);
        return texture;
    }
    // No device call off the main thread: the pixels wait for the next beginFrame.
    std::lock_guard lock(textureLock_);
    textures_.insert(texture);
    pendingUploads_.push_back({texture, std::move(pixels)});
    return texture;
}

TS_TEXTURE* TC_RENDER::createTexture(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        return nullptr;
    }
    return adopt(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0u));
}

TS_TEXTURE* TC_RENDER::createTexture(const uint8_t* bytes, size_t size, const char* /*name*/) {
    platform::Image image;
    if (!platform::decodePng(bytes, size, image)) {
        return nullptr;
    }
    return adopt(image.width, image.height, std::move(image.pixels));
}

TS_TEXTURE* TC_RENDER::loadTextureFromMemory(const uint8_t* bytes, size_t size, const char* name) {
    TS_TEXTURE* texture = createTexture(bytes, size, name);
    if (texture != nullptr) {
        return texture;
    }
    if (defaultTexture_ == nullptr) {
        platform::current().messageBox("error", "defaultTexture not exist!!!");
    }
    return defaultTexture_;
}

TS_TEXTURE* TC_RENDER::loadTexture(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[65536];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        std::fclose(file);
    }
    return loadTextureFromMemory(bytes.data(), bytes.size(), path.c_str());
}

int32_t TC_RENDER::fillTexture(TS_TEXTURE* texture, const uint32_t* pixels) {
    if (texture == nullptr || pixels == nullptr || !device_) {
        return -1;
    }
    std::vector<uint32_t> copy;
    {
        std::lock_guard lock(textureLock_);
        if (textures_.count(texture) == 0) {
            return -1;
        }
        size_t count = static_cast<size_t>(texture->width) * texture->height;
        if (!onMainThread() || texture->platformTexture == 0) {
            for (PendingUpload& pending : pendingUploads_) {
                if (pending.texture == texture) {
                    pending.pixels.assign(pixels, pixels + count);
                    return 1;
                }
            }
            pendingUploads_.push_back({texture, std::vector<uint32_t>(pixels, pixels + count)});
            return 1;
        }
    }
    if (texture->onPage()) {
        uploadToPage(*texture, pixels);
        return 1;
    }
    return textureDevice().uploadTexture(texture->platformTexture, texture->width, texture->height,
                                         pixels)
               ? 1
               : -1;
}

int32_t TC_RENDER::releaseTexture(TS_TEXTURE* texture) {
    if (texture == nullptr || texture == defaultTexture_) {
        return -1;
    }
    {
        std::lock_guard lock(textureLock_);
        if (textures_.erase(texture) == 0) {
            return -1;
        }
        std::erase_if(pendingUploads_,
                      [texture](const PendingUpload& p) { return p.texture == texture; });
        if (!onMainThread()) {
            // The handle may be in the batch the main thread is filling: it goes at the main
            // thread's next beginFrame, device texture and all.
            pendingReleases_.push_back(texture);
            return 1;
        }
    }
    destroyTexture(texture);
    return 1;
}

void TC_RENDER::destroyTexture(TS_TEXTURE* texture) {
    // A pending batch may still use it (or, on a page, the place a later texture will take).
    flushIfDrawing(texture->platformTexture);
    if (texture == currentTexture_) {
        currentTexture_ = nullptr;
    }
    if (texture->onPage()) {
        // The place is free for later textures; an emptied page stays for them too.
        atlas_.free(texture->region);
    } else if (texture->platformTexture != 0 && device_) {
        platform::IGraphicsDevice& device = textureDevice();
        if (boundTexture_ == texture->platformTexture) {
            boundTexture_ = 0;
        }
        device.releaseTexture(texture->platformTexture);
    }
    delete texture;
}

bool TC_RENDER::ownsTexture(const TS_TEXTURE* texture) const {
    std::lock_guard lock(textureLock_);
    return textures_.count(const_cast<TS_TEXTURE*>(texture)) != 0;
}

size_t TC_RENDER::textureCount() const {
    std::lock_guard lock(textureLock_);
    return textures_.size();
}

void TC_RENDER::flushIfDrawing(platform::TextureId id) {
    if (id != 0 && id == batchTexture_ && batchVertexCount_ > 0) {
        flush();
    }
}

platform::TextureId TC_RENDER::atlasPage(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(pages_.size()) ? pages_[static_cast<size_t>(i)] : 0;
}

bool TC_RENDER::fitsPage(const TS_TEXTURE& texture) const {
    const int32_t most = kAtlasPageSize - 2 * kAtlasBorder;
    return atlasOn_ && !texture.ownTexture && texture.width <= most && texture.height <= most &&
           static_cast<int64_t>(texture.width) * texture.height <= kAtlasMaxTexels;
}

bool TC_RENDER::placeOnPage(TS_TEXTURE* texture) {
    TS_ATLAS_REGION region =
        atlas_.allocate(texture->width + 2 * kAtlasBorder, texture->height + 2 * kAtlasBorder);
    if (!region.valid()) {
        return false;
    }
    while (static_cast<int32_t>(pages_.size()) <= region.page) {
        pages_.push_back(textureDevice().createTexture(kAtlasPageSize, kAtlasPageSize));
    }
    platform::TextureId page = pages_[static_cast<size_t>(region.page)];
    if (page == 0) {
        atlas_.free(region);
        return false;
    }
    texture->region = region;
    texture->platformTexture = page;
    const auto size = static_cast<float>(kAtlasPageSize);
    texture->uScale = static_cast<float>(texture->width) / size;
    texture->vScale = static_cast<float>(texture->height) / size;
    texture->uOffset = static_cast<float>(region.x + kAtlasBorder) / size;
    texture->vOffset = static_cast<float>(region.y + kAtlasBorder) / size;
    return true;
}

void TC_RENDER::uploadToPage(const TS_TEXTURE& texture, const uint32_t* pixels) {
    // The picture with its edge texels repeated outwards over the border.
    const int32_t w = texture.width;
    const int32_t h = texture.height;
    const int32_t pw = w + 2 * kAtlasBorder;
    const int32_t ph = h + 2 * kAtlasBorder;
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * ph);
    for (int32_t y = 0; y < ph; ++y) {
        const int32_t sy = std::clamp(y - kAtlasBorder, 0, h - 1);
        const uint32_t* row = pixels + static_cast<size_t>(sy) * w;
        uint32_t* out = padded.data() + static_cast<size_t>(y) * pw;
        for (int32_t x = 0; x < pw; ++x) {
            out[x] = row[std::clamp(x - kAtlasBorder, 0, w - 1)];
        }
    }
    textureDevice().uploadTextureRegion(texture.platformTexture, texture.region.x, texture.region.y,
                                        pw, ph, padded.data());
}

bool TC_RENDER::moveOffPage(TS_TEXTURE* texture) {
    // The pixels live on the page only (a second copy of every small picture would cost as
    // much memory as the pages): they are read back from there.
    std::vector<uint32_t> pixels(static_cast<size_t>(texture->width) * texture->height);
    if (!textureDevice().readTextureRegion(
            texture->platformTexture, texture->region.x + kAtlasBorder,
            texture->region.y + kAtlasBorder, texture->width, texture->height, pixels.data())) {
        return false;
    }
    platform::TextureId own = textureDevice().createTexture(texture->width, texture->height);
    if (own == 0) {
        return false;
    }
    textureDevice().uploadTexture(own, texture->width, texture->height, pixels.data());
    // Vertices already in the batch point into the old place: they are drawn before it is free.
    flushIfDrawing(texture->platformTexture);
    atlas_.free(texture->region);
    // A worker may look at the handle (to fill it) while it changes.
    std::lock_guard lock(textureLock_);
    texture->region = {};
    texture->platformTexture = own;
    texture->ownTexture = true;
    texture->uScale = texture->vScale = 1.0f;
    texture->uOffset = texture->vOffset = 0.0f;
    return true;
}

void TC_RENDER::uploadNow(TS_TEXTURE* texture, const std::vector<uint32_t>& pixels) {
    const size_t count = static_cast<size_t>(texture->width) * texture->height;
    if (texture->platformTexture == 0 && fitsPage(*texture) && placeOnPage(texture)) {
        if (pixels.size() >= count) {
            uploadToPage(*texture, pixels.data());
        } else {
            std::vector<uint32_t> filled(pixels);
            filled.resize(count, 0u);
            uploadToPage(*texture, filled.data());
        }
        return;
    }
    if (texture->onPage()) {
        if (pixels.size() >= count) {
            uploadToPage(*texture, pixels.data());
        }
        return;
    }
    if (texture->platformTexture == 0) {
        texture->platformTexture = textureDevice().createTexture(texture->width, texture->height);
    }
    if (texture->platformTexture != 0 && !pixels.empty()) {
        textureDevice().uploadTexture(texture->platformTexture, texture->width, texture->height,
                                      pixels.data());
    }
}

void TC_RENDER::uploadPending() {
    std::vector<TS_TEXTURE*> releases;
    {
        std::lock_guard lock(textureLock_);
        releases.swap(pendingReleases_);
        for (PendingUpload& pending : pendingUploads_) {
            uploadNow(pending.texture, pending.pixels);
        }
        pendingUploads_.clear();
    }
    for (TS_TEXTURE* texture : releases) {
        destroyTexture(texture);
    }
}

void TC_RENDER::uploadPendingFor(TS_TEXTURE* texture) {
    std::lock_guard lock(textureLock_);
    for (auto it = pendingUploads_.begin(); it != pendingUploads_.end(); ++it) {
        if (it->texture == texture) {
            uploadNow(texture, it->pixels);
            pendingUploads_.erase(it);
            return;
        }
    }
}

// -- batching ---------------------------------------------------------------------------------

void TC_RENDER::bind(platform::TextureId id) {
    if (id != boundTexture_) {
        frameDevice().bindTexture(id);
        boundTexture_ = id;
        ++frameStats_.textureBinds;
    }
}

uint32_t TC_RENDER::drawingKey(uint32_t state) const {
    // Only what changes the picture: the words 0x2 and 0x6 | 0x1 blend differently, the filter
    // values 0 and 1 are both "nearest", bits 3 and 8 change nothing, an untextured draw samples
    // no filter, and the camera bit matters only while the two cameras differ.
    uint32_t key = 0;
    if ((state & RS_OPAQUE) == 0 && (state & (RS_BLEND | RS_ADDITIVE)) != 0) {
        key |= (state & RS_ADDITIVE) != 0 ? 2u : 1u;
    }
    const bool textured = (state & RS_TEXTURED) != 0;
    if (textured) {
        key |= (static_cast<uint32_t>(filterOf(state)) + 1u) << 2;
    }
    key |= static_cast<uint32_t>(primitiveOf(state)) << 4;
    key |= state & (RS_DEPTH | RS_TEXTURED | RS_LIGHTING | RS_ANTIALIAS);
    if (camerasDiffer_) {
        key |= state & RS_CAMERA;
    }
    return key;
}

void TC_RENDER::applyState(uint32_t state) {
    // The wrap mode is the sampler's and goes to the device with the batch that needs it.
    uint32_t changed = (state ^ currentState_) & RS_COMPARED & ~RS_WRAP_MASK;
    if ((changed & (RS_OPAQUE | RS_BLEND | RS_ADDITIVE)) != 0) {
        bool additive = (state & RS_ADDITIVE) != 0;
        bool on = (state & RS_OPAQUE) == 0 && ((state & RS_BLEND) != 0 || additive);
        frameDevice().setBlend(on, additive);
    }
    if ((changed & RS_FILTER_MASK) != 0 && filterOf(state) != filterOf(currentState_)) {
        frameDevice().setFilter(filterOf(state));
    }
    if ((changed & RS_DEPTH) != 0) {
        frameDevice().setDepthTest((state & RS_DEPTH) != 0);
    }
    if ((changed & RS_LIGHTING) != 0) {
        frameDevice().setLighting((state & RS_LIGHTING) != 0);
    }
    if ((changed & RS_ANTIALIAS) != 0) {
        frameDevice().setAntialias((state & RS_ANTIALIAS) != 0);
    }
    currentState_ = (state & ~RS_WRAP_MASK) | (currentState_ & RS_WRAP_MASK);
}

namespace {

// Positions move by the affine part of the matrix; normals, colours and texture coordinates are
// copied. Inlined with a constant count for quads, the hot case.
#if defined(__SSE2__)
inline void moveVertices(const float* m, const TS_VERTEX* __restrict in, TS_VERTEX* __restrict out,
                         int32_t count) {
    // One row of the matrix per input coordinate, four output coordinates at a time; the
    // sums run in the same order as the scalar form, so both give the same floats.
    const __m128 r0 = _mm_loadu_ps(m);
    const __m128 r1 = _mm_loadu_ps(m + 4);
    const __m128 r2 = _mm_loadu_ps(m + 8);
    const __m128 r3 = _mm_loadu_ps(m + 12);
    for (int32_t i = 0; i < count; ++i) {
        __m128 p =
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(in[i].x), r0), _mm_mul_ps(_mm_set1_ps(in[i].y), r1));
        p = _mm_add_ps(_mm_add_ps(p, _mm_mul_ps(_mm_set1_ps(in[i].z), r2)), r3);
        // The fourth lane lands on nx, which the copy below puts right.
        _mm_storeu_ps(&out[i].x, p);
        std::memcpy(&out[i].nx, &in[i].nx, sizeof(TS_VERTEX) - offsetof(TS_VERTEX, nx));
    }
}
#else
inline void moveVertices(const float* m, const TS_VERTEX* __restrict in, TS_VERTEX* __restrict out,
                         int32_t count) {
    const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m12 = m[12], m13 = m[13], m14 = m[14];
    for (int32_t i = 0; i < count; ++i) {
        const float x = in[i].x;
        const float y = in[i].y;
        const float z = in[i].z;
        TS_VERTEX& o = out[i];
        o.x = x * m0 + y * m4 + z * m8 + m12;
        o.y = x * m1 + y * m5 + z * m9 + m13;
        o.z = x * m2 + y * m6 + z * m10 + m14;
        std::memcpy(&o.nx, &in[i].nx, sizeof(TS_VERTEX) - offsetof(TS_VERTEX, nx));
    }
}
#endif

// Indices shifted past the vertices the batch held before; false when one points past the
// call's own vertices. Inlined with a constant count for quads.
inline bool appendIndices(const uint16_t* __restrict in, uint16_t* __restrict out, int32_t count,
                          uint16_t base, int32_t vertexCount) {
    bool outside = false;
    for (int32_t i = 0; i < count; ++i) {
        outside |= in[i] >= vertexCount;
        out[i] = static_cast<uint16_t>(in[i] + base);
    }
    return !outside;
}

void sequentialIndices(uint16_t* out, int32_t count, int32_t first) {
    for (int32_t i = 0; i < count; ++i) {
        out[i] = static_cast<uint16_t>(first + i);
    }
}

// The axes (1 u, 2 v) on which clamping or repeating changes what is drawn: those on which the
// coordinates reach past lo .. 1 - lo. A filter that blends neighbours (linear, anisotropic)
// reaches half a texel further than the coordinate, so there lo is half a texel: a picture drawn
// to the very border of its texture needs its wrap mode.
inline uint32_t wrapNeeded(const TS_VERTEX* vertices, int32_t count, float loU, float loV) {
    const float hiU = 1.0f - loU;
    const float hiV = 1.0f - loV;
    bool u = false;
    bool v = false;
    for (int32_t i = 0; i < count; ++i) {
        u |= vertices[i].u < loU || vertices[i].u > hiU;
        v |= vertices[i].v < loV || vertices[i].v > hiV;
    }
    return (u ? 1u : 0u) | (v ? 2u : 0u);
}

uint32_t wrapNeededFor(const TS_VERTEX* vertices, int32_t count, const TS_TEXTURE& texture,
                       platform::Filter filter) {
    float loU = 0.0f;
    float loV = 0.0f;
    if (filter != platform::Filter::Nearest) {
        loU = texture.width > 0 ? 0.5f / static_cast<float>(texture.width) : 0.5f;
        loV = texture.height > 0 ? 0.5f / static_cast<float>(texture.height) : 0.5f;
    }
    return wrapNeeded(vertices, count, loU, loV);
}

} // namespace

bool TC_RENDER::pageServes(const TS_TEXTURE& texture, const TS_VERTEX* vertices, int32_t count,
                           uint32_t state) const {
    // On a page, clamping holds as far as the border reaches (a filter reads half a texel past
    // the coordinate); repeating cannot happen at all, so coordinates must stay in one tile.
    if (primitiveOf(state) == platform::Primitive::PointSprites) {
        return false; // a point sprite samples the whole device texture
    }
    const uint32_t repeat = (state & RS_WRAP_MASK) >> RS_WRAP_SHIFT;
    const float reach = static_cast<float>(kAtlasBorder) - 1.0f;
    const float uLo = (repeat & 1) != 0 ? 0.0f : -reach / static_cast<float>(texture.width);
    const float vLo = (repeat & 2) != 0 ? 0.0f : -reach / static_cast<float>(texture.height);
    for (int32_t i = 0; i < count; ++i) {
        const float u = vertices[i].u;
        const float v = vertices[i].v;
        if (u < uLo || u > 1.0f - uLo || v < vLo || v > 1.0f - vLo) {
            return false;
        }
    }
    return true;
}

namespace {

// A quad (four corners, two triangles 0 1 2 and 0 2 3) that is a parallelogram both on the
// picture and in texture space with edges along u and v, of one colour and one normal: drawn
// repeated, it can be cut at whole texture coordinates into tiles that each stay in one copy.
struct TiledQuad {
    double u0 = 0, v0 = 0;                     // coordinates at the first corner
    double px[3] = {}, pa[3] = {}, pb[3] = {}; // position = px + (u - u0) pa + (v - v0) pb
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

bool asTiledQuad(const TS_VERTEX* q, TiledQuad& out) {
    const float eps = 1e-4f;
    for (int i = 1; i < 4; ++i) {
        if (q[i].color != q[0].color || q[i].nx != q[0].nx || q[i].ny != q[0].ny ||
            q[i].nz != q[0].nz) {
            return false;
        }
    }
    const double du1 = q[1].u - q[0].u, dv1 = q[1].v - q[0].v;
    const double du3 = q[3].u - q[0].u, dv3 = q[3].v - q[0].v;
    if (std::fabs(q[2].u - (q[1].u + q[3].u - q[0].u)) > eps ||
        std::fabs(q[2].v - (q[1].v + q[3].v - q[0].v)) > eps) {
        return false;
    }
    const float* p[4] = {&q[0].x, &q[1].x, &q[2].x, &q[3].x};
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(p[2][c] - (p[1][c] + p[3][c] - p[0][c])) > 1e-3f) {
            return false;
        }
    }
    const bool alongAxes = (std::fabs(du1) < eps || std::fabs(dv1) < eps) &&
                           (std::fabs(du3) < eps || std::fabs(dv3) < eps);
    const double det = du1 * dv3 - dv1 * du3;
    if (!alongAxes || std::fabs(det) < 1e-9) {
        return false;
    }
    out.u0 = q[0].u;
    out.v0 = q[0].v;
    for (int c = 0; c < 3; ++c) {
        const double e1 = p[1][c] - p[0][c];
        const double e3 = p[3][c] - p[0][c];
        out.px[c] = p[0][c];
        out.pa[c] = (e1 * dv3 - e3 * dv1) / det;
        out.pb[c] = (e3 * du1 - e1 * du3) / det;
    }
    out.uMin = std::min({q[0].u, q[1].u, q[2].u, q[3].u});
    out.uMax = std::max({q[0].u, q[1].u, q[2].u, q[3].u});
    out.vMin = std::min({q[0].v, q[1].v, q[2].v, q[3].v});
    out.vMax = std::max({q[0].v, q[1].v, q[2].v, q[3].v});
    return true;
}

// The pieces [from, to] falls into: one per whole tile crossed when repeating, else one.
std::vector<std::pair<float, float>> tileSpans(float from, float to, bool repeat) {
    std::vector<std::pair<float, float>> spans;
    if (!std::isfinite(from) || !std::isfinite(to) || to - from > 4096.0f) {
        return spans; // nothing a page can draw
    }
    if (!repeat || (from >= 0.0f && to <= 1.0f)) {
        spans.emplace_back(from, to);
        return spans;
    }
    for (float k = std::floor(from); k < to; k += 1.0f) {
        const float a = std::max(from, k);
        const float b = std::min(to, k + 1.0f);
        if (b > a) {
            spans.emplace_back(a, b);
        }
    }
    return spans;
}

bool isQuad(int32_t vertexCount, const uint16_t* indices, int32_t indexCount) {
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    return vertexCount == 4 && indexCount == 6 && std::equal(indices, indices + 6, kQuad);
}

} // namespace

int32_t TC_RENDER::drawTiles(const TS_VERTEX* quad, TS_TEXTURE* texture, uint32_t state) {
    // Each tile keeps the quad's positions exactly where the repeating sampler would have put
    // that copy of the texture, and takes coordinates within the one copy on the page.
    constexpr size_t kMostTiles = 4096;
    TiledQuad tq;
    if (!asTiledQuad(quad, tq)) {
        return 0;
    }
    const uint32_t repeat = (state & RS_WRAP_MASK) >> RS_WRAP_SHIFT;
    const auto us = tileSpans(tq.uMin, tq.uMax, (repeat & 1) != 0);
    const auto vs = tileSpans(tq.vMin, tq.vMax, (repeat & 2) != 0);
    if (us.empty() || vs.empty() || us.size() * vs.size() > kMostTiles) {
        return 0;
    }
    std::vector<TS_VERTEX> tiles;
    tiles.reserve(us.size() * vs.size() * 4);
    auto corner = [&](float u, float v, float tileU, float tileV) {
        TS_VERTEX out = quad[0];
        const double du = u - tq.u0;
        const double dv = v - tq.v0;
        out.x = static_cast<float>(tq.px[0] + du * tq.pa[0] + dv * tq.pb[0]);
        out.y = static_cast<float>(tq.px[1] + du * tq.pa[1] + dv * tq.pb[1]);
        out.z = static_cast<float>(tq.px[2] + du * tq.pa[2] + dv * tq.pb[2]);
        out.u = u - tileU;
        out.v = v - tileV;
        tiles.push_back(out);
    };
    for (const auto& [v0, v1] : vs) {
        const float tileV = (repeat & 2) != 0 ? std::floor(v0) : 0.0f;
        for (const auto& [u0, u1] : us) {
            const float tileU = (repeat & 1) != 0 ? std::floor(u0) : 0.0f;
            corner(u0, v0, tileU, tileV);
            corner(u1, v0, tileU, tileV);
            corner(u1, v1, tileU, tileV);
            corner(u0, v1, tileU, tileV);
        }
    }
    // Every tile must now lie in one copy (and a clamped axis within the border).
    if (!pageServes(*texture, tiles.data(), static_cast<int32_t>(tiles.size()), state)) {
        return 0;
    }
    constexpr int32_t kTilesPerCall = 1024;
    std::vector<uint16_t> indices(static_cast<size_t>(kTilesPerCall) * 6);
    for (int32_t t = 0; t < kTilesPerCall; ++t) {
        const auto b = static_cast<uint16_t>(t * 4);
        const uint16_t quadIndices[6] = {
            b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
            b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::copy(quadIndices, quadIndices + 6, indices.begin() + t * 6);
    }
    const auto count = static_cast<int32_t>(tiles.size() / 4);
    const int32_t drawsBefore = frameStats_.draws;
    for (int32_t first = 0; first < count; first += kTilesPerCall) {
        const int32_t n = std::min(kTilesPerCall, count - first);
        if (draw(tiles.data() + static_cast<size_t>(first) * 4, texture, state, n * 4,
                 indices.data(), n * 6) != 1) {
            return -1;
        }
    }
    // One call of the caller's.
    frameStats_.draws = drawsBefore + 1;
    return 1;
}

int32_t TC_RENDER::draw(const TS_VERTEX* vertices, TS_TEXTURE* texture, uint32_t state,
                        int32_t vertexCount, const uint16_t* indices, int32_t indexCount) {
    if (!device_ || vertices == nullptr || vertexCount <= 0 || vertexCount > kBatchVertices ||
        indexCount < 0 || indexCount > kBatchIndices || (indexCount > 0 && indices == nullptr)) {
        return -1;
    }
    const bool indexed = indexCount > 0;
    const bool textured = (state & RS_TEXTURED) != 0;
    TS_TEXTURE* drawn = textured ? texture : nullptr;
    if (drawn != nullptr && drawn->platformTexture == 0) {
        // Made off the main thread this frame: it is needed now, so it is uploaded now.
        uploadPendingFor(drawn);
    }
    if (drawn != nullptr && drawn->onPage() && !pageServes(*drawn, vertices, vertexCount, state)) {
        // Repeated past one copy: a quad is cut into tiles; any other shape, or a texture that
        // cannot be tiled, moves to a texture of its own and is drawn as it was asked.
        if (isQuad(vertexCount, indices, indexCount)) {
            int32_t tiled = drawTiles(vertices, drawn, state);
            if (tiled != 0) {
                return tiled;
            }
        }
        moveOffPage(drawn);
    }
    const bool onPage = drawn != nullptr && drawn->onPage();
    const platform::TextureId drawnId = drawn != nullptr ? drawn->platformTexture : 0;
    const uint32_t key = drawingKey(state);
    // On a page the sampler's wrap mode never matters: coordinates stay inside the place.
    const uint32_t need = drawn != nullptr && !onPage
                              ? wrapNeededFor(vertices, vertexCount, *drawn, filterOf(state))
                              : 0u;
    const uint32_t want = (state & RS_WRAP_MASK) >> RS_WRAP_SHIFT;
    // A batch is drawn whole, indexed or not: joining calls of the other kind takes indices
    // made up for the plain vertices (the batch's so far, or the new call's).
    const bool batchIndexed = batchIndexCount_ > 0;
    int32_t indicesAfter = batchIndexCount_;
    if (indexed || batchIndexed) {
        indicesAfter += indexed ? indexCount : vertexCount;
        if (indexed && !batchIndexed) {
            indicesAfter += batchVertexCount_;
        }
    }
    const bool joins = batchVertexCount_ > 0 && key == batchKey_ && drawnId == batchTexture_ &&
                       ((need & batchWrapNeed_) & (want ^ batchWrap_)) == 0 &&
                       batchVertexCount_ + vertexCount <= kBatchVertices &&
                       indicesAfter <= kBatchIndices;
    if (!joins) {
        flush();
        applyState(state);
        batchKey_ = key;
        batchTexture_ = drawnId;
        bind(drawnId);
        batchWrap_ = want;
        batchWrapNeed_ = need;
        indicesAfter = indexCount;
    } else {
        // The axes the batch did not care about so far take this call's mode.
        const uint32_t adopted = need & ~batchWrapNeed_;
        batchWrap_ = (batchWrap_ & ~adopted) | (want & adopted);
        batchWrapNeed_ |= need;
    }
    currentTexture_ = drawn;
    ++frameStats_.draws;
    const auto base = static_cast<uint16_t>(batchVertexCount_);
    if (indexed) {
        if (batchIndexCount_ == 0 && batchVertexCount_ > 0) {
            sequentialIndices(batchIndices_.get(), batchVertexCount_, 0);
            batchIndexCount_ = batchVertexCount_;
        }
        // Written before they count: a call with an index past its own vertices is refused and
        // leaves the batch as it was.
        uint16_t* outIndex = batchIndices_.get() + batchIndexCount_;
        bool inside = indexCount == 6
                          ? appendIndices(indices, outIndex, 6, base, vertexCount)
                          : appendIndices(indices, outIndex, indexCount, base, vertexCount);
        if (!inside) {
            return -1;
        }
        batchIndexCount_ += indexCount;
    } else if (batchIndexCount_ > 0) {
        sequentialIndices(batchIndices_.get() + batchIndexCount_, vertexCount, base);
        batchIndexCount_ += vertexCount;
    }
    TS_VERTEX* out = batchVertices_.get() + batchVertexCount_;
    if (vertexCount == 4) {
        moveVertices(objectMatrix_.m, vertices, out, 4);
    } else {
        moveVertices(objectMatrix_.m, vertices, out, vertexCount);
    }
    if (onPage) {
        for (int32_t i = 0; i < vertexCount; ++i) {
            out[i].u = out[i].u * drawn->uScale + drawn->uOffset;
            out[i].v = out[i].v * drawn->vScale + drawn->vOffset;
        }
    }
    batchVertexCount_ += vertexCount;
    return 1;
}

void TC_RENDER::flush() {
    if (batchVertexCount_ == 0 || !device_) {
        return;
    }
    // The world transform is the camera: sent only when another camera, one that sees the
    // picture differently, is wanted.
    int camera = camerasDiffer_ && (currentState_ & RS_CAMERA) != 0 ? 1 : 0;
    if (camera != deviceCamera_) {
        frameDevice().setTransform(platform::TransformKind::World, cameras_[camera]);
        deviceCamera_ = camera;
    }
    // The sampler's wrap mode, only on the axes this batch needs and only when it differs.
    const uint32_t deviceWrap = (currentState_ & RS_WRAP_MASK) >> RS_WRAP_SHIFT;
    if (((batchWrap_ ^ deviceWrap) & batchWrapNeed_) != 0) {
        uint32_t wrap = (batchWrap_ & batchWrapNeed_) | (deviceWrap & ~batchWrapNeed_);
        frameDevice().setWrap((wrap & 1) != 0, (wrap & 2) != 0);
        currentState_ = (currentState_ & ~RS_WRAP_MASK) | (wrap << RS_WRAP_SHIFT);
    }
    frameDevice().draw(primitiveOf(currentState_), batchVertices_.get(), batchVertexCount_,
                       batchIndexCount_ > 0 ? batchIndices_.get() : nullptr, batchIndexCount_);
    ++frameStats_.drawCalls;
    frameStats_.vertices += batchVertexCount_;
    batchVertexCount_ = 0;
    batchIndexCount_ = 0;
}

} // namespace TAM
