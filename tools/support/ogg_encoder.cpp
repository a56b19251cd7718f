// Ogg Vorbis encoding with libvorbisenc: headers, then the samples in blocks
// of 1024 frames, each page appended to the image as the stream produces it.
#include "ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns interleaved PCM into a complete Ogg Vorbis image in memory and makes a repeatable signal
// to test with. Samples enter the analysis state, come out as blocks, pass the bitrate stage as
// packets and are grouped into pages by the Ogg stream. Flushing forces out packets that are still
// waiting, while the plain call emits a page only when the stream deems it due.
void appendPages(ogg_stream_state& os, std::vector<uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

}  // namespace

std::vector<uint8_t> OGGencode(std::span<const int16_t> samples, int channels, int rate, float quality) {
    std::vector<uint8_t> out;
    if (channels < 1 || rate <= 0) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5EED);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Vorbis wants audio to begin on a fresh page, so the three headers are flushed first.
    appendPages(os, out, true);

    // Samples short of a whole frame are dropped: 5 stereo samples give 2 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        const size_t block = std::min<size_t>(1024, frames - done);
        if (block == 0) {
            // Writing zero frames signals the end of input. With 2500 frames the passes take 1024,
            // 1024, 452 and then 0.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(block));
            for (size_t i = 0; i < block; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(block));
            done += block;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is passed because the bitrate stage hands packets out below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                appendPages(os, out, false);
                if (packet.e_o_s) ended = true;
            }
        }
        if (block == 0) ended = true;
    }
    appendPages(os, out, true);
    // The block and analysis state go before `vi`, which they refer to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<int16_t> OGGtestSignal(size_t frames, int channels, int rate, uint32_t seed) {
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    // Unsigned arithmetic wraps, so a given seed repeats the same noise.
    uint32_t noise = seed * 2654435761u + 1;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            // The phase grows with t squared, so the first channel starts at 220 Hz and reaches
            // 220 + 800 = 1020 Hz after one second.
            const double sweep = std::sin(2.0 * M_PI * (220.0 * (c + 1) + 400.0 * t) * t);
            const double hiss = (static_cast<int32_t>(noise >> 16) - 32768) / 32768.0;
            // The peak is at most 12000 + 1500 = 13500, well inside 16 bits.
            out[i * channels + c] = static_cast<int16_t>(std::lrint(12000.0 * sweep + 1500.0 * hiss));
        }
    }
    return out;
}
