/*
 * Gives audio tests their input and measures what comes out. Signals are functions of frame and
 * channel that get encoded to Ogg Vorbis in memory, and one helper corrupts such a stream on
 * purpose. Output is gathered either from a WAV file that OpenAL Soft writes or from a loopback
 * device rendered pass by pass, and in both cases ends up as interleaved float samples for the
 * loudness helpers. A counting sound library stands in for the real one.
 */
#include "tests/audio/audio_support.h"

#include "engine/service/timer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace audio_support {

// The channel is ignored, so all channels carry the same wave. Pitch is reckoned against kRate: at
// hertz = kRate / 100 one period is 100 frames, with the top at frame 25.
Signal tone(float amplitude, float hertz) {
    return [=](int frame, int) {
        return amplitude * std::sin(2.0f * float(M_PI) * hertz * float(frame) / kRate);
    };
}

// The level runs in a straight line: from 0 to 1 over 1000 frames, frame 250 has 0.25. It is not
// clamped, so frame 1500 would have 1.5; frames must not be 0.
Signal ramp(float from, float to, int frames, float hertz) {
    return [=](int frame, int) {
        float level = from + (to - from) * float(frame) / float(frames);
        return level * std::sin(2.0f * float(M_PI) * hertz * float(frame) / kRate);
    };
}

namespace {

// Holds the libvorbis and libogg state of one stream and collects the finished bytes in out. The
// states point to one another and are freed in the destructor, so an encoder must not be copied.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    std::vector<uint8_t> out;
    bool smallPages;

    Encoder(int channels, int rate, bool small) : smallPages(small) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
            throw std::runtime_error("vorbis encoder refused the format");
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // The serial number marks the pages of one logical stream; a fixed one does not vary
        // between runs.
        ogg_stream_init(&stream, 20240917);
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        ogg_page page;
        // Vorbis wants the three header packets first and the audio to begin on a fresh page.
        // Flushing forces the headers out now, before any audio packet can join them.
        while (ogg_stream_flush(&stream, &page) != 0) {
            put(page);
        }
    }
    // Cleared in the reverse order of setup, as the block depends on the dsp state and that on the
    // info.
    ~Encoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The page points into memory owned by the stream, which later calls may reuse, so its bytes
    // are copied at once.
    void put(const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    // Moves finished blocks into pages; true once the last page is out.
    bool drain() {
        bool ended = false;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here because the bitrate manager takes the block and hands
            // out the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                // Flushing closes a page after every packet, while pageout waits until enough data
                // has gathered. Small pages give even a short sound many pages, as
                // damageMiddlePage() needs.
                while ((smallPages ? ogg_stream_flush(&stream, &page)
                                   : ogg_stream_pageout(&stream, &page)) != 0) {
                    put(page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        return ended;
    }
};

} // namespace

// Feeds the encoder at most 1024 frames at a time: 2500 frames go in as 1024, 1024 and 452. The
// next round writes 0 frames, which tells libvorbis that the input is over, and the loop ends once
// drain() has seen the closing page.
std::vector<uint8_t> encodeOgg(int channels, int frames, const Signal& signal, int rate,
                               bool smallPages) {
    Encoder encoder(channels, rate, smallPages);
    int done = 0;
    bool ended = false;
    while (!ended) {
        int count = std::min(1024, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&encoder.dsp, count);
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // The buffer has one array per channel, not interleaved samples. The signal
                    // gets the frame counted from the start of the sound, so the wave runs on
                    // smoothly across chunks.
                    buffer[c][i] = signal(done + i, c);
                }
            }
            vorbis_analysis_wrote(&encoder.dsp, count);
            done += count;
        } else {
            vorbis_analysis_wrote(&encoder.dsp, 0);
        }
        ended = encoder.drain();
    }
    return encoder.out;
}

// Every Ogg page starts with "OggS", which is how the pages are found. The changed bytes no longer
// match the page's checksum, while the length and the other pages stay intact.
void damageMiddlePage(std::vector<uint8_t>& ogg) {
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i) {
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) {
            pages.push_back(i);
        }
    }
    // With 8 pages the fifth is damaged, well past the headers, and there is a next page to bound
    // the damage.
    if (pages.size() < 8) {
        throw std::runtime_error("too few pages to damage one in the middle");
    }
    size_t page = pages[pages.size() / 2];
    size_t next = pages[pages.size() / 2 + 1];
    // Past the 27-byte header and its segment table, well inside the body.
    for (size_t i = page + 40; i < std::min(page + 60, next); ++i) {
        // Xor with a nonzero value changes every byte it touches, at most 20 here and none beyond
        // the page.
        ogg[i] ^= 0x5a;
    }
}

namespace {

// Removes the folders this process made when it ends.
struct TempFolders {
    std::vector<std::string> paths;
    ~TempFolders() {
        for (const std::string& path : paths) {
            std::error_code ignored;
            // The overload with an error code does not throw, so one folder that cannot be removed
            // does not keep the rest from being tried.
            std::filesystem::remove_all(path, ignored);
        }
    }
};

} // namespace

std::string makeTempFolder() {
    // Being static, it is destroyed at a normal exit; until then the folders stay for the tests to
    // use.
    static TempFolders made;
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char folder[] = "/tmp/pinfall-audio-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("no temporary folder");
    }
    made.paths.push_back(folder);
    return folder;
}

void configureOpenAl(const std::string& folder, const std::string& text) {
    std::string path = folder + "/alsoft.conf";
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // variable points to it. OpenAL Soft reads the variable when it starts up, so call this before
    // the library is first used.
    std::ofstream(path) << text;
    setenv("ALSOFT_CONF", path.c_str(), 1);
}

std::string waveConfig(const std::string& wavPath) {
    return "[general]\ndrivers=wave\nchannels=stereo\nfrequency=44100\n"
           "[wave]\nfile=" +
           wavPath + "\n";
}

namespace {

uint32_t le32(const uint8_t* p) {
    // Built byte by byte, so alignment and host byte order do not matter: 44 AC 00 00 gives 44100.
    // The top byte is widened first, as shifting it as an int could run into the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

// Walks the RIFF chunks and turns 16-bit or 32-bit float data into floats. A file that is missing
// or not a WAV file gives a Wave that is not ok.
Wave readWave(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    Wave wave;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return wave;
    }
    int bits = 0;
    bool isFloat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        // Cut to the bytes really there, so a size field larger than the file cannot lead past its
        // end.
        size_t size = std::min<size_t>(le32(chunk + 4), bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            uint16_t tag = le16(chunk + 8);
            wave.channels = le16(chunk + 10);
            wave.rate = static_cast<int>(le32(chunk + 12));
            bits = le16(chunk + 22);
            // 0xFFFE: the extensible form; its sub-format GUID starts with the plain tag.
            if (tag == 0xFFFE && size >= 26) {
                tag = le16(chunk + 32);
            }
            isFloat = tag == 3;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            const uint8_t* data = chunk + 8;
            if (isFloat && bits == 32) {
                for (size_t i = 0; i + 4 <= size; i += 4) {
                    float value;
                    std::memcpy(&value, data + i, 4);
                    wave.samples.push_back(value);
                }
            } else if (bits == 16) {
                for (size_t i = 0; i + 2 <= size; i += 2) {
                    // Scales to the range from -1 to just under 1: -32768 becomes -1.0 and 16384
                    // becomes 0.5.
                    wave.samples.push_back(int16_t(le16(data + i)) / 32768.0f);
                }
            }
            // The channel count comes from the format chunk, so data met before it leaves ok
            // false.
            wave.ok = wave.channels > 0;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return wave;
}

// Judges whole blocks and joins neighbouring loud ones, so edges are only as exact as the block.
// With 250 frames, blocks of 100 and sound in the last two, the result is one span from 100 to
// 250.
std::vector<Span> loudSpans(const std::vector<float>& samples, int channels, float threshold,
                            int block) {
    std::vector<Span> spans;
    int frames = static_cast<int>(samples.size()) / channels;
    bool inSpan = false;
    for (int start = 0; start < frames; start += block) {
        int end = std::min(frames, start + block);
        bool loud = peak(samples, channels, start, end) >= threshold;
        if (loud && !inSpan) {
            spans.push_back(Span{start, end});
        } else if (loud) {
            spans.back().end = end;
        }
        inSpan = loud;
    }
    return spans;
}

// Covers frames from up to but not including to, over all channels: in stereo, frames 10 to 20 are
// samples 20 to 39. An empty range gives 0.
float peak(const std::vector<float>& samples, int channels, int from, int to) {
    float top = 0.0f;
    size_t last = std::min(samples.size(), static_cast<size_t>(to) * channels);
    for (size_t i = static_cast<size_t>(from) * channels; i < last; ++i) {
        top = std::max(top, std::fabs(samples[i]));
    }
    return top;
}

LoopbackRig::LoopbackRig() {
    opened_ = device.openLoopback(kRate) == 1;
}

// Each pass updates the sounds before it renders, then appends two floats per frame to output,
// which keeps growing over all passes.
void LoopbackRig::pass(int count) {
    std::vector<float> block(kPassFrames * 2);
    for (int i = 0; i < count; ++i) {
        device.updateSounds();
        device.renderFrames(block.data(), kPassFrames);
        output.insert(output.end(), block.begin(), block.end());
    }
}

// Checks before each pass and once after the last: a limit of 3 allows 3 passes and 4 checks, and
// a condition already met renders nothing.
bool LoopbackRig::passUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        pass();
    }
    return done();
}

// Counts every request, even for an unknown name, which gets null. A name's sound is made once and
// then shared, so bufferCount and streamed matter only on the call that makes it.
TAM::TC_SOUND* FakeLibrary::getSound(const std::string& name, int32_t bufferCount, bool streamed) {
    ++gets;
    auto file = files.find(name);
    if (file == files.end()) {
        return nullptr;
    }
    TAM::TC_SOUND*& sound = made[name];
    if (sound == nullptr) {
        sound =
            device_.createSound(file->second.data(), file->second.size(), bufferCount, streamed);
    }
    ++uses[sound];
    return sound;
}

// Only counts: the sound stays in made and a later getSound() returns it again. Balanced calls
// bring its use count back to 0.
void FakeLibrary::releaseSound(TAM::TC_SOUND* sound) {
    ++releases;
    --uses[sound];
}

} // namespace audio_support
