// Sound objects over any bytes, decoded to the end in both modes without an audio device. The
// input is tried as a stream of its own, and also as damage laid over a valid stream that the
// target encodes at start-up (after its headers), which reaches the decoding of damaged audio
// pages far sooner than waiting for the fuzzer to invent a valid header.
#include "engine/audio/sound.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> g_stream;
size_t g_audioStart = 0; // where the first audio page begins

void put(const ogg_page& page) {
    g_stream.insert(g_stream.end(), page.header, page.header + page.header_len);
    g_stream.insert(g_stream.end(), page.body, page.body + page.body_len);
}

// Half a second of a stereo tone, one small page per packet batch.
void encodeStream() {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 2, 22050, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        put(page);
    }
    g_audioStart = g_stream.size();
    const int frames = 11025;
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i) {
        buffer[0][i] = buffer[1][i] = 0.5f * std::sin(float(i) * 0.12f);
    }
    vorbis_analysis_wrote(&dsp, frames);
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_flush(&stream, &page) != 0) {
                put(page);
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

void decode(const std::vector<uint8_t>& bytes, bool whole) {
    TAM::TC_SOUND sound;
    if (sound.init(bytes.data(), bytes.size(), 2, whole) != 1) {
        return;
    }
    // Whole mode decodes everything in one fill; chunk mode needs a fill per 48000 bytes. A
    // stream that never ends shows as a time-out.
    for (;;) {
        int32_t got = sound.fillBuffer(0);
        if (got > sound.chunkSize()) {
            std::abort();
        }
        if (got <= 0) {
            return; // the end, or a decode error that ends the stream
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    encodeStream();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> own(data, data + size);
    decode(own, (size & 1) != 0);

    // Pairs of (position, value): each xors one byte of the audio pages.
    std::vector<uint8_t> damaged = g_stream;
    size_t audio = damaged.size() - g_audioStart;
    for (size_t i = 0; i + 2 < size; i += 3) {
        size_t at = (size_t{data[i]} << 8 | data[i + 1]) % audio;
        damaged[g_audioStart + at] ^= data[i + 2];
    }
    if (size > 0 && data[0] == 0xff) {
        damaged.resize(g_audioStart + (size_t{data[size - 1]} * audio) / 256);
    }
    decode(damaged, (size & 2) != 0);
    return 0;
}
