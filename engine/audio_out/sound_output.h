#pragma once
// Sound output for the windowed player: each frame it hands over the listener
// (the drawing camera) and the state of every audible source, and this class
// keeps one OpenAL voice per source in step with it. The engine model decides
// what plays; this only makes it heard. No OpenAL or libsndfile header leaks
// from here.

#include "platform/math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dusk::audio {

enum class DeviceKind : uint8_t {
    Default,   // the system's sound card; fails with a clear error when there is none
    Loopback,  // renders only when asked (render()): headless tests, or a silent stand-in
};

struct DeviceConfig {
    DeviceKind kind = DeviceKind::Default;
    /// Loopback only: frames a second of the rendered output (stereo float).
    int loopbackRate = 44100;
};

/// Where the listener is and which way it faces, in world axes (x right, y up,
/// z forward). `forward` and `up` need not be unit length but must not be parallel.
struct ListenerPose {
    Vec3 position;
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
};

/// One audible source this frame. List only sources whose object is active and
/// whose component is enabled: a source missing from the list is silenced at
/// once, its one-shots with it.
struct SourceFrame {
    uint64_t id = 0;       // stable across frames (object index and generation); 0 is not a source
    std::string clip;      // key passed to loadClip(); empty for none
    float volume = 1;      // linear gain 0..1 (OpenAL holds anything louder at 1)
    bool loop = false;
    bool playing = false;  // false -> true starts the clip from its beginning
    Vec3 position;         // world position of the source's object
    bool spatial = true;   // false: heard at the listener, no distance fall-off
    float minDistance = 1;   // full volume up to here (world units)
    float maxDistance = 50;  // no further fall-off past here
};

/// Something that sounds once. With `source` set it plays at that source
/// (following it) with gain = the source's volume x `volumeScale`, whether or not
/// the source itself is playing; with `source` 0 it plays at `at` with gain
/// `volumeScale`, spatial with the default distances.
struct OneShot {
    uint64_t source = 0;
    std::string clip;
    float volumeScale = 1;
    Vec3 at;
};

/// Calls on a source this frame that the state alone cannot show.
struct FrameEvents {
    std::vector<OneShot> oneShots;
    /// Sources asked to `play` this frame: one that already finished its
    /// (non-looping) clip starts again from the beginning; one still sounding
    /// keeps sounding.
    std::vector<uint64_t> plays;
};

class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    /// Opens the device and its context. Returns an empty string on success,
    /// otherwise why it failed (the output stays closed and every call is a no-op).
    std::string open(const DeviceConfig& config);
    bool isOpen() const;
    DeviceKind kind() const;
    void close();

    /// Reads a WAV or OGG file (anything libsndfile reads) into a clip under
    /// `key`, replacing one of the same key. Returns an empty string on success,
    /// else the one error for it: the key is then a silent clip, and sources
    /// using it sound nothing and report nothing more.
    std::string loadClip(const std::string& key, const std::string& path);
    bool hasClip(const std::string& key) const;  // loaded and audible

    /// Brings every voice in line with this frame's sources and events.
    void update(const ListenerPose& listener, const std::vector<SourceFrame>& sources,
                const FrameEvents& events = {});
    /// Silences everything: sources, one-shots. The next update() starts only
    /// sources that go from not playing to playing, or get a `play` event.
    void stopAll();

    /// True while the source's own clip (not its one-shots) is sounding.
    bool isSounding(uint64_t source) const;
    /// One-shots still sounding.
    size_t oneShotCount() const;

    /// Loopback only: mixes the next `frames` frames of interleaved stereo
    /// float into `out` (resized to 2 x frames). Returns an empty string, or
    /// why nothing was rendered (`out` is then silence).
    std::string render(size_t frames, std::vector<float>& out);

    /// Problems met during update() since the last call, each reported once
    /// (a clip key that was never loaded, running out of voices).
    std::vector<std::string> takeErrors();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dusk::audio
