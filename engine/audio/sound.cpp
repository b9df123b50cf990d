#include "engine/audio/sound.h"

#include "engine/audio/sound_device.h"

#include "engine/service/thread.h"
#include "engine/service/timer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <type_traits>

namespace TAM {

static_assert(std::is_same_v<ogg_int64_t, int64_t>, "the seek callback's offset type");

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Sources held by all sound objects; changed only under the audio lock.
int32_t g_sourcesHeld = 0;

bool alFailed() {
    return alGetError() != AL_NO_ERROR;
}

} // namespace

// ---- the memory source ------------------------------------------------------------------------

size_t TS_MEMORY_SOURCE::read(void* destination, size_t size, size_t count, void* source) {
    auto* memory = static_cast<TS_MEMORY_SOURCE*>(source);
    if (size == 0 || count == 0) {
        return 0;
    }
    size_t wanted = count > std::numeric_limits<size_t>::max() / size
                        ? std::numeric_limits<size_t>::max()
                        : size * count;
    size_t position = static_cast<size_t>(memory->position);
    size_t left = position >= memory->size ? 0 : memory->size - position;
    size_t n = std::min(wanted, left);
    if (n > 0) {
        std::memcpy(destination, memory->data + position, n);
        memory->position += static_cast<int32_t>(n);
    }
    return n;
}

int TS_MEMORY_SOURCE::seek(void* source, int64_t offset, int origin) {
    auto* memory = static_cast<TS_MEMORY_SOURCE*>(source);
    int64_t base = 0;
    switch (origin) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = memory->position;
        break;
    case SEEK_END:
        base = static_cast<int64_t>(memory->size);
        break;
    default:
        return -1;
    }
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0 ||
        target > std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    memory->position = static_cast<int32_t>(target);
    return 0;
}

int TS_MEMORY_SOURCE::close(void* /*source*/) {
    return 0;
}

long TS_MEMORY_SOURCE::tell(void* source) {
    return static_cast<TS_MEMORY_SOURCE*>(source)->position;
}

// ---- TC_SOUND ---------------------------------------------------------------------------------

TC_SOUND::TC_SOUND() = default;

TC_SOUND::~TC_SOUND() {
    Guard guard(audioLock());
    // Only possible at exit; giving the source back keeps the count equal to the sources held.
    // No rewind: the bytes may already be gone, and a sound that ends needs no position.
    if (source_ != 0 && context_ != nullptr) {
        releaseSource(false);
    }
    if (decoderOpen_) {
        ov_clear(decoder_);
    }
    delete decoder_;
    delete[] pcm_;
    if (wholeMode_ && context_ != nullptr) {
        alDeleteBuffers(1, &bufferA_);
        alDeleteBuffers(1, &bufferB_);
        alGetError();
    }
}

bool TC_SOUND::openDecoder() {
    decoder_ = new OggVorbis_File{};
    ov_callbacks callbacks{TS_MEMORY_SOURCE::read, TS_MEMORY_SOURCE::seek, TS_MEMORY_SOURCE::close,
                           TS_MEMORY_SOURCE::tell};
    // On failure the decoder has cleared itself; the memory source needs no closing.
    decoderOpen_ = ov_open_callbacks(&memory_, decoder_, nullptr, 0, callbacks) == 0;
    return decoderOpen_;
}

int32_t TC_SOUND::init(const uint8_t* data, size_t size, int32_t bufferCount, bool streamed) {
    bufferCount_ = bufferCount;
    memory_ = TS_MEMORY_SOURCE{data, size, 0};
    wholeMode_ = streamed;
    // The read position is 32-bit: bytes it cannot reach are not a stream it can decode.
    if (data == nullptr || size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        decoder_ != nullptr || !openDecoder()) {
        return -112;
    }
    vorbis_info* info = ov_info(decoder_, -1);
    channels_ = info->channels;
    format_ = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    rate_ = static_cast<int32_t>(info->rate);
    playing_ = false;
    if (wholeMode_) {
        ogg_int64_t samples = ov_pcm_total(decoder_, -1);
        if (samples < 0 || samples > std::numeric_limits<int32_t>::max() / 4) {
            return -112;
        }
        chunkSize_ = static_cast<int32_t>(samples * 4);
    } else {
        chunkSize_ = kChunkBytes;
    }
    // A damaged stream can claim a length no memory holds: then it is not a sound we can play.
    pcm_ = new (std::nothrow) uint8_t[static_cast<size_t>(std::max(chunkSize_, 1))];
    if (pcm_ == nullptr) {
        return -112;
    }

    Guard guard(audioLock());
    context_ = alcGetCurrentContext();
    alGetError();
    if (wholeMode_ && context_ != nullptr) {
        alGenBuffers(1, &bufferA_);
        alGenBuffers(1, &bufferB_);
        fillBuffer(bufferA_);
    }
    if (wholeMode_) {
        // The buffer holds the whole sound now (or nothing will ever play it): the decoded copy
        // and the decoder are not needed again.
        delete[] pcm_;
        pcm_ = nullptr;
        if (decoderOpen_) {
            ov_clear(decoder_);
            decoderOpen_ = false;
        }
    }
    return 1;
}

int32_t TC_SOUND::fillBuffer(uint32_t buffer) {
    if (!decoderOpen_) {
        return OV_EINVAL;
    }
    int32_t filled = 0;
    while (filled < chunkSize_) {
        int section = 0;
        long got = ov_read(decoder_, reinterpret_cast<char*>(pcm_) + filled, chunkSize_ - filled, 0,
                           2, 1, &section);
        if (got == OV_HOLE) {
            continue; // a gap in the data: decoding goes on after it
        }
        if (got == 0) {
            break;
        }
        if (got < 0) {
            return static_cast<int32_t>(got);
        }
        filled += static_cast<int32_t>(got);
    }
    alBufferData(buffer, format_, pcm_, filled, rate_);
    alGetError();
    return filled;
}

void TC_SOUND::rewind() {
    if (decoderOpen_) {
        ov_pcm_seek(decoder_, 0);
    }
}

void TC_SOUND::start() {
    if (context_ == nullptr) {
        return;
    }
    Guard guard(audioLock());
    if (playing_) {
        return;
    }
    playing_ = true;
    // The sound thread may be resting: this sound needs its passes from now on.
    TC_SOUND_DEVICE::wakeSoundThread();
    endReached_ = false;
    queued_ = 0;
    if (g_sourcesHeld < kMaxSources) {
        alGetError();
        alGenSources(1, &source_);
        if (alFailed() || source_ == 0) {
            source_ = 0;
        } else {
            ++g_sourcesHeld;
        }
    }
    if (source_ == 0) {
        return; // every source is in use: this play is not heard
    }
    if (wholeMode_) {
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(bufferA_));
    } else {
        alGenBuffers(1, &bufferA_);
        alGenBuffers(1, &bufferB_);
        // Empty, but in the stream's format: the queue accepts only buffers of one format, and
        // a buffer that never had data has none.
        alBufferData(bufferA_, format_, pcm_, 0, rate_);
        alBufferData(bufferB_, format_, pcm_, 0, rate_);
        ALuint both[2] = {bufferA_, bufferB_};
        alSourceQueueBuffers(source_, 2, both);
        queued_ = 2;
    }
    if (alFailed()) {
        stop();
        return;
    }
    alSourcePlay(source_);
    if (alFailed()) {
        stop();
    }
}

void TC_SOUND::releaseSource(bool rewindDecoder) {
    if (rewindDecoder) {
        rewind();
    }
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    source_ = 0;
    --g_sourcesHeld;
    if (!wholeMode_) {
        alDeleteBuffers(1, &bufferA_);
        alDeleteBuffers(1, &bufferB_);
        bufferA_ = 0;
        bufferB_ = 0;
    }
}

void TC_SOUND::stop() {
    if (context_ == nullptr) {
        return;
    }
    Guard guard(audioLock());
    if (source_ != 0) {
        releaseSource(true);
    }
    // Cleared even without a source: a play that found every source taken must not stay
    // marked playing forever, or it could never be played again.
    playing_ = false;
    endReached_ = false;
    queued_ = 0;
    alGetError();
}

void TC_SOUND::play() {
    // One step for the sound thread: it never sees the sound between the stop and the start.
    Guard guard(audioLock());
    stop();
    start();
}

bool TC_SOUND::isPlaying() {
    Guard guard(audioLock());
    if (source_ == 0 || !playing_) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetError();
    return state == AL_PLAYING;
}

void TC_SOUND::setGain(float gain) {
    Guard guard(audioLock());
    if (source_ != 0) {
        alSourcef(source_, AL_GAIN, gain);
        alGetError();
    }
}

void TC_SOUND::update() {
    // Already held by updateSounds; taken again (it is recursive) for callers that drive a
    // sound themselves.
    Guard guard(audioLock());
    if (context_ == nullptr || !playing_) {
        return;
    }
    if (source_ == 0) {
        // Started while every source was taken: there is nothing to hear, so it has ended.
        stop();
        return;
    }
    if (wholeMode_) {
        updateWhole();
    } else {
        updateChunks();
    }
}

void TC_SOUND::updateWhole() {
    if (!isPlaying()) {
        stop();
    }
}

void TC_SOUND::updateChunks() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    if (alFailed()) {
        stop();
        return;
    }
    bool endReachedNow = false;
    if (!endReached_ && processed >= 1) {
        if (!refillOne()) {
            return;
        }
        endReachedNow = endReached_;
    }
    if (!keepAlive(endReachedNow)) {
        return;
    }
    elapsed_ += g_frameDelta;
}

// Unqueues one played buffer, refills it and queues it again. False when the sound stopped.
bool TC_SOUND::refillOne() {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    if (alFailed()) {
        stop();
        return false;
    }
    --queued_;
    int32_t filled = fillBuffer(buffer);
    if (filled < 0) {
        // A decode error drops this buffer from the queue; with none left there is nothing more
        // to play, and a sound that stayed marked playing would hold up the music rotation.
        if (queued_ == 0) {
            stop();
            return false;
        }
        return true;
    }
    if (filled == 0) {
        // The end: rewind now, but let the chunks still queued play out before stopping.
        rewind();
        endReached_ = true;
    }
    alSourceQueueBuffers(source_, 1, &buffer);
    if (alFailed()) {
        stop();
        return false;
    }
    ++queued_;
    return true;
}

// Restarts a source whose queue ran dry; stops the sound once its last chunk has played.
// False when the sound stopped.
bool TC_SOUND::keepAlive(bool endReachedNow) {
    if (!playing_) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetError();
    if (state == AL_PLAYING) {
        return true;
    }
    if (endReached_ && !endReachedNow) {
        stop();
        return false;
    }
    // The first pass of a first play spares the restart; but the pass that reaches the end must
    // not, or a stream shorter than one chunk would stop without ever having been started.
    if (elapsed_ == 0.0f && !endReachedNow) {
        return true;
    }
    alSourcePlay(source_);
    if (alFailed()) {
        stop();
        return false;
    }
    return true;
}

int32_t TC_SOUND::sourceCount() {
    Guard guard(audioLock());
    return g_sourcesHeld;
}

} // namespace TAM
