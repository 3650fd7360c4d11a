#include "app/play_audio.h"

#include "app/args.h"

#include <optional>
#include <ostream>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/content_path.h"
#include "engine/scene/scene_desc.h"

namespace dusk::app {

using namespace dusk::engine;

namespace {

const ComponentRec* enabledComponent(const ObjectRec& rec, ComponentType type) {
    for (const ComponentRec& c : rec.comps)
        if (c.type == type && c.enabled) return &c;
    return nullptr;
}

}  // namespace

PlayAudio::PlayAudio(std::filesystem::path contentDir, std::ostream& log)
    : contentDir_(std::move(contentDir)), log_(log) {}

std::string PlayAudio::open(const audio::DeviceConfig& config) { return out_.open(config); }

uint64_t PlayAudio::sourceId(uint32_t object, uint32_t gen, uint16_t slot) {
    // Object index in the low half, then the slot, then as much of the
    // generation as fits: a reused object index is a new source.
    return static_cast<uint64_t>(object) | (static_cast<uint64_t>(slot & 0xff) << 32) |
           (static_cast<uint64_t>(gen & 0xffffff) << 40);
}

void PlayAudio::loadClip(const std::string& key, const std::string& path) {
    // The same file under the same key is already loaded (or already
    // reported missing): a scene opened again reads nothing.
    auto it = clipPaths_.find(key);
    if (it != clipPaths_.end() && it->second == path) return;
    clipPaths_[key] = path;
    const std::filesystem::path file = contentDir_ / path;
    // Only a regular file of the content: a FIFO would block the game.
    std::string error = engine::contentFileProblem(contentDir_, file);
    if (!error.empty()) {
        error = "clip '" + key + "': " + file.string() + ": " + error;
        (void)out_.loadClip(key, {});  // the key stays known, and silent, as for a file that will not decode
    } else {
        error = out_.loadClip(key, file.string());
    }
    if (!error.empty()) log_ << "sound: " << printable(error) << '\n';
}

void PlayAudio::loadClips(const SceneDesc& scene) {
    for (const auto& [key, path] : scene.clips) loadClip(key, path);
}

void PlayAudio::ambience(Engine& engine, std::vector<audio::SourceFrame>& sources) {
    const SceneDesc* open = engine.openSceneDesc();
    const std::string file = open ? open->settings.ambience : std::string();
    if (file != ambienceFile_) {
        ambienceFile_ = file;
        ++ambienceCount_;
        if (!file.empty()) loadClip("ambience:" + file, file);
    }
    if (file.empty()) return;
    audio::SourceFrame f;
    f.id = ambienceSource();
    f.clip = "ambience:" + file;
    f.volume = open->settings.ambienceVolume;
    f.loop = true;
    f.playing = true;
    f.spatial = false;
    sources.push_back(std::move(f));
}

void PlayAudio::update(Engine& engine) {
    std::vector<Engine::AudioEvent> events = engine.takeAudioEvents();
    if (!out_.isOpen()) return;

    // Scenes in play are those some live object's components came from; a
    // scene new among them has just switched in, and its clips replace any
    // of the same key.
    std::map<int, const SceneDesc*> seen;
    const std::vector<uint32_t> order = engine.sceneOrder();
    for (uint32_t o : order) {
        const ObjectRec* rec = engine.object(o);
        if (!rec || !rec->alive) continue;
        if (const SceneDesc* s = engine.sceneDescOf(o)) seen.emplace(engine.sceneInstanceOf(o), s);
    }
    for (const auto& [instance, s] : seen)
        if (!scenesIn_.contains(instance)) loadClips(*s);
    scenesIn_ = std::move(seen);

    audio::ListenerPose listener;
    std::vector<audio::SourceFrame> sources;
    for (uint32_t o : order) {
        const ObjectRec* rec = engine.object(o);
        if (!rec || !rec->alive || !rec->activeInHierarchy) continue;
        if (enabledComponent(*rec, ComponentType::Camera)) {
            // The last camera in scene order is the one drawn: the listener follows it.
            const Quat rot = engine.worldRotation(o);
            listener.position = engine.worldPosition(o);
            listener.forward = rot.rotate({0, 0, 1});
            listener.up = rot.rotate({0, 1, 0});
        }
        for (size_t slot = 0; slot < rec->comps.size(); ++slot) {
            const ComponentRec& c = rec->comps[slot];
            if (c.type != ComponentType::AudioSource || !c.enabled) continue;
            const auto* state = std::get_if<AudioState>(&c.state);
            if (!state) continue;
            audio::SourceFrame f;
            f.id = sourceId(o, rec->gen, static_cast<uint16_t>(slot));
            f.clip = state->clip;
            f.volume = state->volume;
            f.loop = state->loop;
            f.playing = state->playing;
            f.position = engine.worldPosition(o);
            if (c.desc)
                if (const auto* d = std::get_if<AudioSourceDesc>(&c.desc->settings)) {
                    f.spatial = d->spatial;
                    f.minDistance = d->minDistance;
                    f.maxDistance = d->maxDistance;
                }
            sources.push_back(std::move(f));
        }
    }

    ambience(engine, sources);

    audio::FrameEvents frameEvents;
    if (std::optional<Footstep> step = footsteps_.update(engine)) {
        const std::string key = Footsteps::clipKey(step->surface, step->take);
        loadClip(key, Footsteps::clipFile(step->surface, step->take));
        frameEvents.oneShots.push_back({0, key, step->volume, step->at});
        ++stepCount_;
        lastStep_ = step;
    }
    for (Engine::AudioEvent& e : events) {
        uint64_t id = 0;
        if (e.kind != Engine::AudioEvent::Kind::AtPoint) {
            const ObjectRec* rec = engine.object(e.object);
            if (!rec) continue;
            id = sourceId(e.object, rec->gen, e.slot);
        }
        switch (e.kind) {
            case Engine::AudioEvent::Kind::Play: frameEvents.plays.push_back(id); break;
            case Engine::AudioEvent::Kind::Stop: break;  // the source's state already says so
            case Engine::AudioEvent::Kind::OneShot:
                frameEvents.oneShots.push_back({id, std::move(e.clip), e.volume, {}});
                break;
            case Engine::AudioEvent::Kind::AtPoint:
                frameEvents.oneShots.push_back({0, std::move(e.clip), e.volume, e.at});
                break;
        }
    }
    out_.update(listener, sources, frameEvents);
    for (const std::string& error : out_.takeErrors()) log_ << "sound: " << error << '\n';
}

}  // namespace dusk::app
