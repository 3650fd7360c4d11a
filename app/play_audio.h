#pragma once
// The windowed player's sound: keeps a sound output in step with the engine's
// audio sources. The engine decides what plays (its AudioSource state and the
// calls it hands over each frame); this turns that into what the output hears,
// with the listener at the drawing camera.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>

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

private:
    void loadClips(const engine::SceneDesc& scene);

    std::filesystem::path contentDir_;
    std::ostream& log_;
    audio::SoundOutput out_;
    std::map<int, const engine::SceneDesc*> scenesIn_;  // scene openings whose clips are loaded and still in play
    std::map<std::string, std::string> clipPaths_;  // key -> path last loaded under it
};

}  // namespace dusk::app
