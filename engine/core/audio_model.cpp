// The engine's model of audio sources: what plays, at what volume, and the
// trace lines of every call. Sound output comes with the windowed player.

#include "engine/core/audio_model.h"

namespace dusk::engine {

namespace {

// The component must be an element of o.comps, as the result is its distance from the first one: 0
// for the first, 1 for the second. A copied record would give a meaningless slot.
uint16_t slotOf(const ObjectRec& o, const ComponentRec& c) {
    return static_cast<uint16_t>(&c - o.comps.data());
}

// Keeps the clip field present in the line in both cases, as null when there is no name.
void clipOrNull(EventLine& l, const std::string& clip) {
    if (clip.empty()) l.null("clip");
    else l.str("clip", clip);
}

}  // namespace

// The order matters: the line goes out first, then the clip is checked, then the flag is set. A
// call on a hidden source therefore leaves a trace line but no event.
void AudioModel::play(ComponentRec& c, uint32_t object) {
    auto* a = std::get_if<AudioState>(&c.state);
    if (!a) return;
    EventLine l = out_.event("audio");
    l.str("op", "play").str("obj", tables_.objects[object].id);
    clipOrNull(l, a->clip);
    l.number("volume", a->volume);
    out_.emit(l);
    // The error follows the play line in the trace, and the playing flag keeps its earlier value.
    if (a->clip.empty()) {
        out_.error(tables_.objects[object].id + ": the audio source has no clip to play");
        return;
    }
    // A hidden or switched-off source sounds nothing.
    a->playing = tables_.objects[object].activeInHierarchy && c.enabled;
    // Tests the flag just computed, so the sound output receives a Play only for a source that is
    // active and enabled.
    if (keepEvents_ && a->playing)
        events_.push_back({AudioEvent::Kind::Play, object, slotOf(tables_.objects[object], c), a->clip, a->volume, {}});
}

// Needs no clip and no visible object: the line is written and the flag cleared even if the source
// was silent.
void AudioModel::stop(ComponentRec& c, uint32_t object) {
    auto* a = std::get_if<AudioState>(&c.state);
    if (!a) return;
    EventLine l = out_.event("audio");
    l.str("op", "stop").str("obj", tables_.objects[object].id);
    clipOrNull(l, a->clip);
    l.number("volume", a->volume);
    out_.emit(l);
    a->playing = false;
    if (keepEvents_)
        events_.push_back({AudioEvent::Kind::Stop, object, slotOf(tables_.objects[object], c), a->clip, a->volume, {}});
}

// The audio state is only tested for presence. The clip and scale come from the caller, and the
// source's volume is not multiplied in.
void AudioModel::oneShot(ComponentRec& c, uint32_t object, std::string_view clip, float volumeScale) {
    if (!std::get_if<AudioState>(&c.state)) return;
    EventLine l = out_.event("audio");
    l.str("op", "oneshot").str("obj", tables_.objects[object].id);
    clipOrNull(l, std::string(clip));
    l.number("volume", volumeScale);
    out_.emit(l);
    if (clip.empty()) {
        out_.error(tables_.objects[object].id + ": a one-shot with no clip");
        return;
    }
    // A one-shot does not set the playing flag, so visibility and the enabled switch are tested
    // here directly.
    if (keepEvents_ && tables_.objects[object].activeInHierarchy && c.enabled)
        events_.push_back(
            {AudioEvent::Kind::OneShot, object, slotOf(tables_.objects[object], c), std::string(clip), volumeScale, {}});
}

void AudioModel::setVolume(ComponentRec& c, uint32_t object, float v) {
    auto* a = std::get_if<AudioState>(&c.state);
    // Returning early on an equal value keeps a script that sets the same volume every frame from
    // filling the trace.
    if (!a || a->volume == v) return;
    a->volume = v;
    EventLine l = out_.event("audio");
    l.str("op", "volume").str("obj", tables_.objects[object].id);
    clipOrNull(l, a->clip);
    l.number("volume", v);
    out_.emit(l);
}

// With no source there is no visibility test: once the line is written, a named clip is queued
// whenever events are kept.
void AudioModel::atPoint(std::string_view clip, Vec3 at, float volume) {
    EventLine l = out_.event("audio");
    l.str("op", "oneshot");
    clipOrNull(l, std::string(clip));
    l.number("volume", volume).vec("at", at);
    out_.emit(l);
    if (clip.empty()) {
        out_.error("a one-shot at a point with no clip");
        return;
    }
    if (keepEvents_) events_.push_back({AudioEvent::Kind::AtPoint, 0, 0, std::string(clip), volume, at});
}

void AudioModel::awake(const std::vector<uint32_t>& becameActive) {
    for (uint32_t o : becameActive) {
        // Both tests guard against a list that is older than the tables, for instance when an
        // object was hidden again after it was added.
        if (!tables_.objects[o].alive || !tables_.objects[o].activeInHierarchy) continue;
        for (size_t i = 0; i < tables_.objects[o].comps.size(); ++i) {
            ComponentRec& c = tables_.objects[o].comps[i];
            auto* a = std::get_if<AudioState>(&c.state);
            // Each matching source starts in component order, so an object with two such sources
            // writes two play lines.
            if (a && a->playOnAwake && c.enabled) play(c, o);
        }
    }
}

// Only the flag changes. A source shown again starts by itself only if it has playOnAwake, through
// awake.
void AudioModel::hidden(const std::vector<uint32_t>& becameInactive) {
    // Hiding stops the sound and writes only `active`.
    for (uint32_t o : becameInactive)
        for (ComponentRec& c : tables_.objects[o].comps)
            if (auto* a = std::get_if<AudioState>(&c.state)) a->playing = false;
}

}  // namespace dusk::engine
