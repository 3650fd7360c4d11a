#pragma once
// Decoding sound files into 16-bit PCM for the mixer. Private to audio_out.

#include <cstdint>
#include <string>
#include <vector>

namespace dusk::audio {

struct DecodedClip {
    int rate = 0;
    int channels = 0;             // 1 or 2: files with more are folded to mono
    std::vector<int16_t> samples;  // interleaved
    /// The same sound folded to one channel, for spatial sources: OpenAL places
    /// only mono buffers in space. Empty when the clip is already mono.
    std::vector<int16_t> mono;
};

/// Returns an empty string on success, else an error naming the file.
std::string decodeClip(const std::string& path, DecodedClip& out);

}  // namespace dusk::audio
