#pragma once
// The engine's model of audio sources: what plays, at what volume, and the
// trace line of every call. Every call writes its line; a hidden or
// switched-off source sounds nothing. Sound output is the windowed player's,
// fed from the events kept here.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/objects/object_tables.h"
#include "engine/core/trace_out.h"

namespace dusk::engine {

/// What an audio call asked for, for the sound output.
struct AudioEvent {
    enum class Kind : uint8_t { Play, Stop, OneShot, AtPoint } kind = Kind::Play;
    uint32_t object = 0;  // the source's object (none for AtPoint)
    uint16_t slot = 0;    // the source's component position
    std::string clip;
    float volume = 1;     // a one-shot's scale, or the volume at the point
    Vec3 at;
};

class AudioModel {
public:
    AudioModel(ObjectTables& tables, TraceWriter& out) : tables_(tables), out_(out) {}

    void play(ComponentRec& c, uint32_t object);
    void stop(ComponentRec& c, uint32_t object);
    void oneShot(ComponentRec& c, uint32_t object, std::string_view clip, float volumeScale);
    void setVolume(ComponentRec& c, uint32_t object, float v);
    void atPoint(std::string_view clip, Vec3 at, float volume);
    /// Sources with playOnAwake start as their objects become active in the hierarchy.
    void awake(const std::vector<uint32_t>& becameActive);
    /// Hiding stops the sound and writes only `active`.
    void hidden(const std::vector<uint32_t>& becameInactive);

    /// Events are kept only once asked for: `run` plays nothing.
    void keepEvents(bool on) { keepEvents_ = on; }
    std::vector<AudioEvent> takeEvents() { return std::exchange(events_, {}); }

private:
    ObjectTables& tables_;
    TraceWriter& out_;
    bool keepEvents_ = false;
    std::vector<AudioEvent> events_;
};

}  // namespace dusk::engine
