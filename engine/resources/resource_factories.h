#pragma once
// What the repository needs of the renderer and the sound device, so that resources do not
// depend on graphics or audio. The renderer implements ITextureFactory, the sound device
// ISoundFactory; the service connects them when it creates the repository.
#include <cstddef>
#include <cstdint>

namespace TAM {

struct TS_TEXTURE; // a texture handle, owned by the renderer (engine/graphics)
class TC_SOUND;    // a sound object, owned by the sound device (engine/audio)

class ITextureFactory {
public:
    virtual ~ITextureFactory() = default;
    // A texture decoded from encoded image bytes (PNG); null when it cannot be made.
    virtual TS_TEXTURE* createTexture(const uint8_t* bytes, size_t size, const char* name) = 0;
    // Gives a texture made by createTexture back to the renderer; 1 when released, -1 for
    // none or the default texture.
    virtual int32_t releaseTexture(TS_TEXTURE* texture) = 0;
    // The texture handed out when a texture cannot be made; never counted or released.
    virtual TS_TEXTURE* defaultTexture() = 0;
};

class ISoundFactory {
public:
    virtual ~ISoundFactory() = default;
    // A sound object decoding from the bytes, which the caller keeps alive while it lives;
    // null on failure.
    virtual TC_SOUND* createSound(const uint8_t* data, size_t size, int32_t bufferCount,
                                  bool streamed) = 0;
    // 1 when the object was known and destroyed; -1 otherwise.
    virtual int32_t destroySound(TC_SOUND* sound) = 0;
};

} // namespace TAM
