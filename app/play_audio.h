#pragma once
// The windowed player's sound: keeps a sound output in step with the engine's
// audio sources. The engine decides what plays (its AudioSource state and the
// calls it hands over each frame); this turns that into what the output hears,
// with the listener at the drawing camera. On top of the scene's own sounds
// it plays what only the player hears: the footsteps and the open level's
// ambience bed (its `ambience` setting), neither of which the engine knows of.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/footsteps.h"
#include "engine/audio_out/sound_output.h"
#include "engine/core/engine.h"

namespace dusk::app {

class PlayAudio {
public:
    /// Clip paths are read under `contentDir`; problems go to `log`, one line each.
    PlayAudio(std::filesystem::path contentDir, std::ostream& log);

    /// Opens the device: an empty string, or why not (every update is then a no-op).
    std::string open(const audio::DeviceConfig& config);
    bool isOpen() const { return out_.isOpen(); }

    /// After each engine frame: loads the clips of scenes that came in, then
    /// hands the output this frame's listener, sources and the engine's audio events.
    void update(engine::Engine& engine);

    /// A source's id as the output knows it.
    static uint64_t sourceId(uint32_t object, uint32_t gen, uint16_t slot);

    audio::SoundOutput& output() { return out_; }

    /// The id the open level's ambience bed plays under (a new one for each
    /// bed, so a level's own starts from its beginning); 0 while none plays.
    uint64_t ambienceSource() const { return ambienceFile_.empty() ? 0 : kAmbienceBase + ambienceCount_; }
    /// Footfalls played so far, and the last of them.
    size_t footstepCount() const { return stepCount_; }
    const std::optional<Footstep>& lastFootstep() const { return lastStep_; }

private:
    // Above any id sourceId() makes for a long while: the generation fills
    // its top 24 bits, so one object index would have to be reused some 16
    // million times to reach it.
    static constexpr uint64_t kAmbienceBase = 0xff00'0000'0000'0000ull;

    void loadClips(const engine::SceneDesc& scene);
    /// Loads one file under `key` once (a missing or unsafe one is logged once and stays silent).
    void loadClip(const std::string& key, const std::string& path);
    void ambience(engine::Engine& engine, std::vector<audio::SourceFrame>& sources);

    std::filesystem::path contentDir_;
    std::ostream& log_;
    audio::SoundOutput out_;
    std::map<int, const engine::SceneDesc*> scenesIn_;  // scene openings whose clips are loaded and still in play
    std::map<std::string, std::string> clipPaths_;  // key -> path last loaded under it
    Footsteps footsteps_;
    size_t stepCount_ = 0;
    std::optional<Footstep> lastStep_;
    std::string ambienceFile_;  // the bed playing now
    uint64_t ambienceCount_ = 0;
};

}  // namespace dusk::app
