// The engine's model of audio sources: what plays, at what volume, and the
// trace lines of every call. Sound output comes with the windowed player.

#include "engine/core/engine.h"

namespace dusk::engine {

namespace {

uint16_t slotOf(const ObjectRec& o, const ComponentRec& c) {
    return static_cast<uint16_t>(&c - o.comps.data());
}

// An empty clip name is written as null, so the trace tells a missing clip from a named one.
void clipOrNull(EventLine& l, const std::string& clip) {
    if (clip.empty()) l.null("clip");
    else l.str("clip", clip);
}

}  // namespace

// Writes the trace line before any check on the clip or visibility, so the trace shows the call
// even when nothing sounds. A component without audio state is ignored silently.
void Engine::audioPlay(ComponentRec& c, uint32_t object) {
    auto* a = std::get_if<AudioState>(&c.state);
    if (!a) return;
    EventLine l = event("audio");
    l.str("op", "play").str("obj", objects_[object].id);
    clipOrNull(l, a->clip);
    l.number("volume", a->volume);
    emit(l);
    // Leaves before the playing flag is touched, so a source that was already marked as playing
    // stays so.
    if (a->clip.empty()) {
        error(objects_[object].id + ": the audio source has no clip to play");
        return;
    }
    // A hidden or switched-off source sounds nothing.
    a->playing = objects_[object].activeInHierarchy && c.enabled;
    if (keepAudioEvents_ && a->playing)
        audioEvents_.push_back({AudioEvent::Kind::Play, object, slotOf(objects_[object], c), a->clip, a->volume, {}});
}

void Engine::audioStop(ComponentRec& c, uint32_t object) {
    auto* a = std::get_if<AudioState>(&c.state);
    if (!a) return;
    EventLine l = event("audio");
    l.str("op", "stop").str("obj", objects_[object].id);
    clipOrNull(l, a->clip);
    l.number("volume", a->volume);
    emit(l);
    a->playing = false;
    // Unlike Play, a Stop event is kept whether or not the source was playing or its object is
    // visible.
    if (keepAudioEvents_)
        audioEvents_.push_back({AudioEvent::Kind::Stop, object, slotOf(objects_[object], c), a->clip, a->volume, {}});
}

// Leaves the source's own clip, volume and playing flag alone. The volume written is the scale as
// given: a source at 0.5 asked for 0.8 writes 0.8, not 0.4.
void Engine::audioOneShot(ComponentRec& c, uint32_t object, std::string_view clip, float volumeScale) {
    if (!std::get_if<AudioState>(&c.state)) return;
    EventLine l = event("audio");
    l.str("op", "oneshot").str("obj", objects_[object].id);
    clipOrNull(l, std::string(clip));
    l.number("volume", volumeScale);
    emit(l);
    if (clip.empty()) {
        error(objects_[object].id + ": a one-shot with no clip");
        return;
    }
    if (keepAudioEvents_ && objects_[object].activeInHierarchy && c.enabled)
        audioEvents_.push_back(
            {AudioEvent::Kind::OneShot, object, slotOf(objects_[object], c), std::string(clip), volumeScale, {}});
}

void Engine::audioSetVolume(ComponentRec& c, uint32_t object, float v) {
    auto* a = std::get_if<AudioState>(&c.state);
    // Setting the volume it already has writes no line; the comparison is exact, so the smallest
    // change does.
    if (!a || a->volume == v) return;
    a->volume = v;
    EventLine l = event("audio");
    l.str("op", "volume").str("obj", objects_[object].id);
    clipOrNull(l, a->clip);
    l.number("volume", v);
    emit(l);
}

// Belongs to no source, so the line carries a position in place of an object, and the event's
// object and slot are 0.
void Engine::audioAtPoint(std::string_view clip, Vec3 at, float volume) {
    EventLine l = event("audio");
    l.str("op", "oneshot");
    clipOrNull(l, std::string(clip));
    l.number("volume", volume).vec("at", at);
    emit(l);
    if (clip.empty()) {
        error("a one-shot at a point with no clip");
        return;
    }
    if (keepAudioEvents_) audioEvents_.push_back({AudioEvent::Kind::AtPoint, 0, 0, std::string(clip), volume, at});
}

void Engine::audioAwake(const std::vector<uint32_t>& becameActive) {
    for (uint32_t o : becameActive) {
        // The list is checked against the present state, so an object destroyed or hidden since it
        // was listed starts nothing.
        if (!objects_[o].alive || !objects_[o].activeInHierarchy) continue;
        for (size_t i = 0; i < objects_[o].comps.size(); ++i) {
            ComponentRec& c = objects_[o].comps[i];
            auto* a = std::get_if<AudioState>(&c.state);
            // Goes through audioPlay, so an automatic start writes the same line, and reports a
            // missing clip the same way, as a call from a script.
            if (a && a->playOnAwake && c.enabled) audioPlay(c, o);
        }
    }
}

// Clears the flags directly instead of calling audioStop, which would write a stop line for each
// source.
void Engine::audioHidden(const std::vector<uint32_t>& becameInactive) {
    // Hiding stops the sound and writes only `active`.
    for (uint32_t o : becameInactive)
        for (ComponentRec& c : objects_[o].comps)
            if (auto* a = std::get_if<AudioState>(&c.state)) a->playing = false;
}

}  // namespace dusk::engine
