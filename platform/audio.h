#pragma once
// Audio sources: play, stop, one-shots with a volume scale, volume; and a
// one-shot of a clip at a point in space.

#include <string_view>

#include "platform/component_names.h"
#include "platform/handles.h"
#include "platform/math.h"

namespace dusk {

class AudioSource : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::AudioSource;

    /// Plays the source's clip (from the start; a playing source keeps playing).
    void play() const;
    void stop() const;
    bool isPlaying() const;
    /// Plays `clip` once over whatever the source plays, at volume x scale.
    void playOneShot(const AudioClip& clip, float volumeScale = 1) const;
    float volume() const;
    void setVolume(float v) const;
    AudioClip clip() const;
    void setClip(const AudioClip& clip) const;
};

struct Audio {
    /// A one-shot placed in space, at full volume unless given.
    static void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);
};

}  // namespace dusk
