#pragma once
// Helpers for the audio tests: Ogg Vorbis fixtures made from code, OpenAL Soft configuration
// files, a reader for the wave backend's output, and a loopback rig that mixes on demand.
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_manager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace audio_support {

constexpr int kRate = 44100;
// One pass of the sound thread, in frames at kRate.
constexpr int kPassFrames = kRate / 100;

// Sample value of channel `channel` at frame `frame`, in -1..1.
using Signal = std::function<float(int frame, int channel)>;

Signal tone(float amplitude, float hertz = 440.0f);
// A tone whose amplitude rises from `from` to `to` over `frames`: where a sound is shows.
Signal ramp(float from, float to, int frames, float hertz = 440.0f);

// Encodes the signal with libvorbisenc. One page per packet batch makes many small pages, so a
// damaged page loses only a little sound.
std::vector<uint8_t> encodeOgg(int channels, int frames, const Signal& signal, int rate = kRate,
                               bool smallPages = false);
// Damages the body of a page in the middle of the stream (a gap the decoder reports as a hole).
void damageMiddlePage(std::vector<uint8_t>& ogg);

// A fresh folder below /tmp, removed with its contents when the process ends.
std::string makeTempFolder();
// Writes an OpenAL Soft configuration file into the folder and points ALSOFT_CONF at it. OpenAL
// Soft reads its configuration once, so this must run before the process's first OpenAL call.
void configureOpenAl(const std::string& folder, const std::string& text);
// The wave backend writing into `wavPath`.
std::string waveConfig(const std::string& wavPath);

struct Wave {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples; // interleaved
    bool ok = false;
};
// Reads a RIFF WAVE file of 16-bit integer or 32-bit float samples.
Wave readWave(const std::string& path);

// A loud stretch of sound, in frames.
struct Span {
    int start = 0;
    int end = 0;
    double seconds(int rate = kRate) const { return double(end - start) / rate; }
};
// The loud stretches of interleaved samples, measured in blocks of one pass: a block is loud when
// its peak reaches `threshold`; one quiet block ends a stretch.
std::vector<Span> loudSpans(const std::vector<float>& samples, int channels,
                            float threshold = 0.05f, int block = kPassFrames);
// The peak of interleaved samples over frames [from, to).
float peak(const std::vector<float>& samples, int channels, int from, int to);

// A loopback device that mixes only when asked: each pass runs the sound objects' update and
// then mixes one pass of sound into `output`.
class LoopbackRig {
public:
    LoopbackRig();
    bool open() const { return opened_; }
    void pass(int count = 1);
    // Passes until `done` holds or `limit` passes went by; answers whether `done` held.
    bool passUntil(const std::function<bool()>& done, int limit);
    int frames() const { return static_cast<int>(output.size() / 2); }

    TAM::TC_SOUND_DEVICE device;
    std::vector<float> output;

private:
    bool opened_ = false;
};

// Stands in for the repository: one shared sound per name, its uses counted.
class FakeLibrary : public TAM::ISoundLibrary {
public:
    explicit FakeLibrary(TAM::TC_SOUND_DEVICE& device) : device_(device) {}
    TAM::TC_SOUND* getSound(const std::string& name, int32_t bufferCount, bool streamed) override;
    void releaseSound(TAM::TC_SOUND* sound) override;

    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, TAM::TC_SOUND*> made;
    std::map<TAM::TC_SOUND*, int> uses;
    int gets = 0;
    int releases = 0;

private:
    TAM::TC_SOUND_DEVICE& device_;
};

} // namespace audio_support
