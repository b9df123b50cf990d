#pragma once
// TC_SOUND: one Ogg Vorbis sound played on an OpenAL source, decoded from bytes held in memory.
// Whole mode decodes the file once, at init, into one buffer; chunk mode decodes it while it
// plays, 48000 bytes at a time, into two buffers that circulate through the source's queue.
// Sound objects are made and destroyed by TC_SOUND_DEVICE only; the main thread starts and
// stops them, the sound thread runs their update pass.
#include <atomic>
#include <cstddef>
#include <cstdint>

struct OggVorbis_File;

namespace TAM {

// The encoded bytes the decoder reads through the four callbacks below. The bytes belong to the
// repository's resource and are read in place, never copied.
struct TS_MEMORY_SOURCE {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int32_t position = 0;

    // fread-like: copies up to size x count bytes from the read position; answers the bytes
    // copied (0 at the end, leaving errno alone: the decoder takes 0 with errno set as an error).
    static size_t read(void* destination, size_t size, size_t count, void* source);
    // fseek-like: origin 0 from the start, 1 from the position, 2 from the end; 0 or -1. A
    // position before the start, or one the 32-bit position cannot hold, is refused unchanged.
    static int seek(void* source, int64_t offset, int origin);
    // The bytes stay with their resource, so closing does nothing.
    static int close(void* source);
    static long tell(void* source);
};

class TC_SOUND {
public:
    static constexpr int32_t kChunkBytes = 48000;
    static constexpr int32_t kMaxSources = 16;

    TC_SOUND();
    ~TC_SOUND();
    TC_SOUND(const TC_SOUND&) = delete;
    TC_SOUND& operator=(const TC_SOUND&) = delete;

    // 1, or -112 when the bytes are not an Ogg Vorbis stream. The bytes must outlive the object.
    int32_t init(const uint8_t* data, size_t size, int32_t bufferCount, bool streamed);
    // Marks the sound playing and starts a source (none when 16 are in use: then it is silent).
    void start();
    // Releases the source, rewinds the decoder and clears the playing mark.
    void stop();
    // From the first sample, whether or not it was playing.
    void play();
    // Holds a source, is marked playing and the source really plays.
    bool isPlaying();
    // The sound thread's pass: ends a finished sound, refills one chunk-mode buffer.
    void update();
    // Decodes the next chunk into the buffer: bytes uploaded, 0 at the end, or the decoder's
    // negative error code.
    int32_t fillBuffer(uint32_t buffer);
    // The gain of the source held now; a sound started later gets its gain when it starts.
    void setGain(float gain);

    // The playing mark, readable from any thread.
    bool markedPlaying() const { return playing_.load(); }
    uint32_t source() const { return source_; }
    bool wholeMode() const { return wholeMode_; }
    int32_t chunkSize() const { return chunkSize_; }
    int32_t bufferCount() const { return bufferCount_; }
    int32_t rate() const { return rate_; }
    int32_t channels() const { return channels_; }
    float elapsed() const { return elapsed_; }
    bool hasContext() const { return context_ != nullptr; }

    // Sources held by all sound objects together.
    static int32_t sourceCount();

private:
    bool openDecoder();
    void rewind();
    void updateWhole();
    void updateChunks();
    bool refillOne();
    bool keepAlive(bool endReachedNow);
    void releaseSource(bool rewindDecoder);

    int32_t chunkSize_ = 0;
    OggVorbis_File* decoder_ = nullptr;
    bool decoderOpen_ = false;
    int32_t bufferCount_ = 1;
    uint8_t* pcm_ = nullptr;
    float elapsed_ = 0.0f;
    TS_MEMORY_SOURCE memory_;
    int32_t format_ = 0;
    int32_t channels_ = 0;
    uint32_t source_ = 0;
    uint32_t bufferA_ = 0;
    uint32_t bufferB_ = 0;
    int32_t rate_ = 0;
    bool wholeMode_ = false;
    std::atomic<bool> playing_{false};
    void* context_ = nullptr;
    // Chunk mode: the stream's end was decoded; the chunks still queued play out first.
    bool endReached_ = false;
    // Chunk mode: buffers on the source's queue.
    int32_t queued_ = 0;
};

} // namespace TAM
