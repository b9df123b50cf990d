/*
 * Encodes samples into a complete Ogg Vorbis file held in memory. Samples pass from the Vorbis
 * analysis state through blocks to packets, and an Ogg stream gathers the packets into pages that
 * are appended to one string. The three header packets come first, then the audio, then an end
 * mark that brings out the last page.
 */
#include "tools/bake/sounds/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace bake {

namespace {

void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

std::string encodeVorbis(const dsp::Stereo& s, bool mono, float quality, uint32_t serial,
                         const std::string& title) {
    int channels = mono ? 1 : 2;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, dsp::kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ALBUM", "Pinfall Solitaire");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // Masking to 31 bits keeps the serial from turning negative as an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

    std::string out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing closes the header pages even when they are not full, because Vorbis requires the
    // audio to start on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0) {
        appendPage(out, page);
    }

    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false, ended = false;
    while (!eos) {
        size_t n = std::min(chunk, s.size() - pos);
        if (n == 0) {
            if (ended) {
                break;
            }
            // Writing zero samples tells the encoder that the input has ended, so the last packet
            // carries the end-of-stream flag; ended keeps this from being done twice.
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = s.left[pos + i];
                if (!mono) {
                    buffer[1][i] = s.right[pos + i];
                }
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    appendPage(out, page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The block and the analysis state refer to vi, so vi is cleared after them.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace bake
