/*
 * Decides after an engine frame whether the player's foot lands in it and, if so, which recording
 * sounds, where and how loud. update() finds the player, measures its speed and feeds the
 * StepClock; only on a footfall does it cast a ray down and judge the ground by names. The clock's
 * phase, the random sequence and the last take for each surface carry over between calls, so call
 * it once a frame: a second call would count the same delta twice.
 */
#include "app/footsteps.h"

#include <cctype>
#include <cmath>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/physics_bridge.h"
#include "engine/physics/world.h"
#include "engine/player/player_controls.h"
#include "engine/scene/scene_desc.h"

namespace dusk::app {

using namespace dusk::engine;

namespace {

// Indexed by the value of Surface, so the order here must follow the enum.
const char* const kSurfaceFiles[] = {"step_wood", "step_grass", "step_gravel"};

const ComponentRec* enabledComponent(const ObjectRec& rec, ComponentType type) {
    for (const ComponentRec& c : rec.comps)
        if (c.type == type && c.enabled) return &c;
    return nullptr;
}

// Null for a null component, one without a desc, or settings of another type, so
// enabledComponent()'s result can go straight in.
template <class Desc>
const Desc* descOf(const ComponentRec* c) {
    return c && c->desc ? std::get_if<Desc>(&c->desc->settings) : nullptr;
}

/// Whether `object` is `root` or hangs below it (what the player carries).
bool within(const Engine& e, uint32_t object, uint32_t root) {
    // Climbs from the object through its parents, where 0 means none. The limit of 64 ends the
    // climb even if the links form a loop.
    for (int depth = 0; object != 0 && depth < 64; ++depth) {
        if (object == root) return true;
        const ObjectRec* rec = e.object(object);
        object = rec ? rec->parent : 0;
    }
    return false;
}

std::optional<Surface> surfaceOfObject(const Engine& e, uint32_t object) {
    const ObjectRec* rec = e.object(object);
    if (!rec) return std::nullopt;
    if (auto s = surfaceFromName(rec->tag)) return s;
    const MeshDesc* mesh = descOf<MeshDesc>(enabledComponent(*rec, ComponentType::Mesh));
    const SceneDesc* scene = e.sceneDescOf(object);
    if (!mesh || mesh->material.empty() || !scene) return std::nullopt;
    // A key missing from the scene, or a texture name that says nothing, falls through to the key
    // itself.
    if (auto it = scene->materials.find(mesh->material); it != scene->materials.end())
        if (auto s = surfaceFromName(it->second.texture)) return s;
    return surfaceFromName(mesh->material);
}

}  // namespace

std::optional<Surface> surfaceFromName(std::string_view name) {
    std::string lower(name);
    // tolower() is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    // Grass before wood: "grass" beside "woods" is still soft ground underfoot.
    if (has("grass") || has("lawn") || has("moss")) return Surface::Grass;
    // Comes before the wood words, so "stone_floor" is gravel while "floorboards" is wood.
    if (has("gravel") || has("stone") || has("concrete") || has("dirt") || has("pebble") || has("asphalt"))
        return Surface::Gravel;
    if (has("wood") || has("floor") || has("plank") || has("board")) return Surface::Wood;
    return std::nullopt;
}

bool StepClock::advance(float dt, bool walking, bool running) {
    if (!walking || dt <= 0) {
        // From 0.5 the first footfall comes after 0.25 seconds walking, or 0.16 running.
        phase_ = 0.5f;
        return false;
    }
    // The phase is a fraction of a stride: 0.1 seconds adds 0.2 walking and 0.3125 running.
    phase_ += dt / (running ? kRunInterval : kWalkInterval);
    if (phase_ < 1) return false;
    // A long frame lands one foot, never a burst of them.
    phase_ = std::fmod(phase_, 1.0f);
    return true;
}

std::string Footsteps::clipKey(Surface surface, int take) {
    return std::string("footstep:") + kSurfaceFiles[static_cast<int>(surface)] + ":" + std::to_string(take + 1);
}

// The first take has no number: take 0 on wood is "sounds/step_wood.wav", take 1
// "sounds/step_wood_2.wav".
std::string Footsteps::clipFile(Surface surface, int take) {
    return std::string("sounds/") + kSurfaceFiles[static_cast<int>(surface)] +
           (take == 0 ? "" : "_" + std::to_string(take + 1)) + ".wav";
}

Surface Footsteps::surfaceUnder(Engine& engine, uint32_t object, float reach) {
    engine.physics().sync();  // like any query: the world as the scripts left it
    const std::vector<physics::Hit> hits =
        engine.physics().world().raycast(engine.worldPosition(object), {0, -1, 0}, reach, {~0, false}, false);
    // Relies on the hits coming nearest first.
    for (const physics::Hit& h : hits) {
        const uint32_t hit = h.collider.object;
        if (within(engine, hit, object)) continue;
        // The collider's own object, else the object that draws it (a
        // collider on a child of a dressed floor).
        if (auto s = surfaceOfObject(engine, hit)) return *s;
        if (const ObjectRec* rec = engine.object(hit); rec && rec->parent)
            if (auto s = surfaceOfObject(engine, rec->parent)) return *s;
        // Only the first foreign hit is judged; if it says nothing, the ray looks no deeper.
        return Surface::Wood;
    }
    return Surface::Wood;
}

std::optional<Footstep> Footsteps::update(Engine& engine) {
    uint32_t player = 0;
    float height = 1.8f;
    for (uint32_t o : engine.controllers()) {
        const ObjectRec* rec = engine.object(o);
        if (!rec || !rec->alive || rec->isTemplate || !rec->activeInHierarchy) continue;
        if (!enabledComponent(*rec, ComponentType::FirstPersonController)) continue;
        const ComponentRec* body = enabledComponent(*rec, ComponentType::CharacterBody);
        if (!body) continue;
        if (const auto* d = descOf<CharacterBodyDesc>(body)) height = d->height * engine.worldScale(o).y;
        player = o;
        break;
    }
    bool walking = false;
    if (player) {
        const Vec3 v = engine.characterVelocity(player);
        // Vertical speed is left out, so rising or falling alone is not walking.
        walking = std::sqrt(v.x * v.x + v.z * v.z) >= kMinSpeed && engine.characterGrounded(player);
    }
    const bool running = engine.player().running();
    // Without a player `walking` is false and advance() returns false, so the code below has a
    // valid one.
    if (!clock_.advance(engine.delta(), walking, running)) return std::nullopt;

    Footstep step;
    // The position is taken as the body's middle: a height of 1.8 gives a ray of 1.4, reaching 0.5
    // below the feet.
    step.surface = surfaceUnder(engine, player, height / 2 + 0.5f);
    // Another take than the last on this surface, so a walk never repeats one.
    random_ = random_ * 1664525u + 1013904223u;
    int& last = lastTake_[static_cast<int>(step.surface)];
    int take = static_cast<int>((random_ >> 16) % (last < 0 ? kTakes : kTakes - 1));
    // Drawing from one fewer and stepping over the last keeps the rest equally likely: after take
    // 1, draws 0, 1, 2 become 0, 2, 3.
    if (last >= 0 && take >= last) ++take;
    last = take;
    step.take = take;
    step.at = engine.worldPosition(player) - Vec3{0, height / 2, 0};
    step.volume = running ? 0.75f : 0.5f;
    return step;
}

}  // namespace dusk::app
