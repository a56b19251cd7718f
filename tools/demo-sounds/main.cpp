// velmora-demo-sounds FOLDER: writes the demo game's sounds into FOLDER: a
// short chime as a 16-bit WAV effect ("SEchime.wav"), a four-second music
// piece in Ogg Vorbis whose middle two seconds loop ("theme.ogg") and a short
// voice-like line in Ogg Vorbis ("voice01.ogg"). The sounds are computed, so
// the demo carries no binaries.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "host/files.h"
#include "ogg_encoder.h"

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const bool written = HOSTreplaceFile(path, bytes) == 0;
    if (!written) std::fprintf(stderr, "velmora-demo-sounds: cannot write %s\n", path.c_str());
    return written && !bytes.empty();
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A RIFF WAVE image of mono 16-bit samples.
std::vector<uint8_t> wavMono16(const std::vector<int16_t>& samples, uint32_t rate) {
    std::vector<uint8_t> out;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // block align
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

int16_t clampSample(double v) { return static_cast<int16_t>(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

// Two bell partials with an exponential decay.
std::vector<int16_t> chime(uint32_t rate) {
    std::vector<int16_t> out(rate * 6 / 10);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double v = std::sin(kTau * 1318.5 * t) + 0.5 * std::sin(kTau * 1975.5 * t);
        out[i] = clampSample(9000.0 * v * std::exp(-6.0 * t));
    }
    return out;
}

// Stereo music: a slow arpeggio over a held fifth, one note each half second.
std::vector<int16_t> theme(uint32_t rate) {
    const double notes[] = {261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 293.7, 349.2};
    const size_t frames = rate * 4;
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const size_t n = static_cast<size_t>(t * 2.0) % 8;
        const double local = t * 2.0 - std::floor(t * 2.0);
        const double lead = std::sin(kTau * notes[n] * t) * std::exp(-3.0 * local);
        const double pad = 0.3 * (std::sin(kTau * 130.8 * t) + std::sin(kTau * 196.0 * t));
        out[2 * i] = clampSample(7000.0 * (lead + pad));
        out[2 * i + 1] = clampSample(7000.0 * (0.8 * lead + pad));
    }
    return out;
}

// A voice-like line: a gliding pitch through two formant-like partials.
std::vector<int16_t> voice(uint32_t rate) {
    std::vector<int16_t> out(rate * 12 / 10);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += kTau * (180.0 + 60.0 * std::sin(kTau * 1.5 * t)) / rate;
        const double envelope = std::sin(std::numbers::pi * t / 1.2);
        const double v = std::sin(phase) + 0.4 * std::sin(3.0 * phase) + 0.2 * std::sin(5.0 * phase);
        out[i] = clampSample(8000.0 * envelope * v);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr, "usage: velmora-demo-sounds FOLDER\n"
                             "Writes SEchime.wav, theme.ogg and voice01.ogg into FOLDER.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string folder = argv[1];
    bool ok = writeFile(folder + "/SEchime.wav", wavMono16(chime(22050), 22050));
    const std::vector<int16_t> music = theme(44100);
    ok = writeFile(folder + "/theme.ogg", OGGencode(music, 2, 44100)) && ok;
    const std::vector<int16_t> line = voice(22050);
    ok = writeFile(folder + "/voice01.ogg", OGGencode(line, 1, 22050)) && ok;
    return ok ? 0 : 1;
}
