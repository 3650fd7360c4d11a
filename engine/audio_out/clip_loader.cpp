/*
 * Reads a whole sound file as floats through libsndfile and turns it into 16-bit samples. Folding
 * to mono happens on the floats, before rounding. The result is cleared first, so a failed read
 * leaves no samples from an earlier clip.
 */
#include "engine/audio_out/clip_loader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace dusk::audio {

namespace {

// Clamping first keeps the result within -32767..32767, so the cast cannot overflow: 0.5 gives
// 16383.5, rounded to 16384, and 2.0 gives 32767.
int16_t toPcm16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

// Average of the channels of each frame.
std::vector<float> fold(const std::vector<float>& in, int channels) {
    size_t frames = in.size() / static_cast<size_t>(channels);
    std::vector<float> out(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        // Samples are interleaved: with 2 channels, frame 3 averages samples 6 and 7.
        for (int c = 0; c < channels; ++c) sum += in[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        out[f] = sum / static_cast<float>(channels);
    }
    return out;
}

}  // namespace

std::string decodeClip(const std::string& path, DecodedClip& out) {
    out = {};
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return path + ": cannot read the sound file (" + sf_strerror(nullptr) + ")";
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 1) {
        sf_close(f);
        return path + ": the sound file holds no samples";
    }
    // libsndfile scales integer formats into -1..1 when reading floats.
    std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_float(f, data.data(), info.frames);
    sf_close(f);
    if (got < 1) return path + ": the sound file holds no samples";
    // Fewer frames may be read than the header announced; this cuts off the unread zeros at the
    // end.
    data.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));

    out.rate = info.samplerate;
    if (info.channels > 2) {
        data = fold(data, info.channels);
        out.channels = 1;
    } else {
        out.channels = info.channels;
    }
    out.samples.resize(data.size());
    std::transform(data.begin(), data.end(), out.samples.begin(), toPcm16);
    if (out.channels == 2) {
        std::vector<float> m = fold(data, 2);
        out.mono.resize(m.size());
        std::transform(m.begin(), m.end(), out.mono.begin(), toPcm16);
    }
    return {};
}

}  // namespace dusk::audio
