// Navigation in the frame: NavAgent components become agents of the open
// scene's backend the first time they walk, move in step 5, and stand their
// objects at their foot points facing where they walk. An object that anything
// else moved since (a script, `put`) is warped there first. Destinations and
// speeds set by scripts write `nav` lines when the value, as written, changes.

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/nav_bridge.h"
#include "engine/scene/scene_desc.h"
#include "platform/nav.h"

namespace dusk::engine {

namespace {

// std::atan2 answers in radians, while Quat::euler is handed degrees here.
constexpr float kRadToDeg = 57.2957795f;
// At or below this flat speed an agent keeps the rotation it has. Without the limit a standing
// agent would snap to yaw 0, since atan2(0, 0) is 0.
constexpr float kFacingSpeed = 1e-3f;

std::string vecText(Vec3 v) {
    return "[" + traceNumber(v.x) + "," + traceNumber(v.y) + "," + traceNumber(v.z) + "]";
}

const NavAgentDesc* agentDesc(const ComponentRec& c) {
    return c.desc ? std::get_if<NavAgentDesc>(&c.desc->settings) : nullptr;
}

// The record of an agent component, made on first use; null for a handle
// that names no live NavAgent.
NavRuntime::Agent* record(Engine& e, NavRuntime& n, HandleId h) {
    ComponentRec* c = e.resolveComponent(h, ComponentType::NavAgent);
    if (!c) return nullptr;
    const ObjectRec* o = e.object(h.index);
    NavRuntime::Agent& a = n.agents[NavRuntime::key(h.index, h.slot)];
    // The key holds index and slot but no generation, so a reused index can find the record of the
    // object that had it before. The mismatch takes that agent off the backend and starts a fresh
    // record, without the old destination.
    if (a.gen != o->gen) {
        if (a.id >= 0 && n.backend) n.backend->removeAgent(a.id);
        a = NavRuntime::Agent{};
        a.gen = o->gen;
        const NavAgentDesc* d = agentDesc(*c);
        a.speed = d ? d->speed : NavAgentDesc{}.speed;
        // Kept as text from the start, so a script that sets the described speed again writes no
        // line.
        a.speedText = traceNumber(a.speed);
    }
    return &a;
}

}  // namespace

void Engine::navSceneSwitched(const SceneDesc& scene, std::shared_ptr<const nav::PreparedNav> prepared) {
    if (!prepared) prepared = nav::prepareNav(scene);
    auto next = std::make_unique<NavRuntime>();
    next->backend = nav::makeBackend();
    next->backend->setMesh(prepared->mesh);
    next->prepared = std::move(prepared);
    // Agents of objects kept across the change walk on in the new scene,
    // placed again where they stand, with their destinations and speeds.
    if (nav_)
        for (auto& [k, a] : nav_->agents) {
            // Undoes NavRuntime::key: object 5, slot 2 has the key 327682, and shifting out the 16
            // slot bits gives 5 again.
            const uint32_t o = static_cast<uint32_t>(k >> 16);
            if (o >= tables_.objects.size() || !tables_.objects[o].alive || tables_.objects[o].gen != a.gen) continue;
            NavRuntime::Agent kept = a;
            // The id belongs to the old backend, which goes with the old runtime below. With -1,
            // stepNavigation adds the agent to the new backend and hands over its destination.
            kept.id = -1;
            next->agents.emplace(k, kept);
        }
    nav_ = std::move(next);
    nav_->doors.clear();  // resolved once the scene's objects exist (stepNavigation)
}

// The order matters: doors and agents are brought up to date with the scene, the backend steps
// once, and only then are its poses written back to the objects.
void Engine::stepNavigation() {
    if (!nav_) return;
    if (tables_.hookListsDirty || tables_.orderDirty) rebuildHookLists();
    NavRuntime& n = *nav_;
    nav::Backend& backend = *n.backend;

    // Doors: their objects, once; then whether each is open now.
    const auto& doorSources = n.prepared->doors;
    // The sizes differ after a scene switch cleared the list, so this runs once per scene; a scene
    // without doors has nothing to look up.
    if (n.doors.size() != doorSources.size()) {
        n.doors.assign(doorSources.size(), {});
        const SceneInstance* open = scenes_.instance(scenes_.current());
        for (size_t i = 0; i < doorSources.size() && open; ++i) {
            const auto& map = open->descToObject;
            const auto idx = static_cast<size_t>(doorSources[i].object);
            // A door skipped here keeps object 0, which the loop below counts as open.
            if (idx >= map.size()) continue;
            n.doors[i].object = map[idx].index;
            n.doors[i].gen = map[idx].gen;
            n.doors[i].slot = doorSources[i].component;
            n.doors[i].open = false;  // as baked: closed
        }
    }
    for (size_t i = 0; i < n.doors.size(); ++i) {
        NavRuntime::Door& d = n.doors[i];
        // A door blocks only while its object lives and is shown, its component is enabled and its
        // collider is not a trigger. One whose object was destroyed, or whose index now belongs to
        // another object, is open.
        bool open = true;
        if (d.object && d.object < tables_.objects.size() && tables_.objects[d.object].alive && tables_.objects[d.object].gen == d.gen) {
            const ObjectRec& o = tables_.objects[d.object];
            const ComponentRec& c = o.comps[d.slot];
            const auto* st = std::get_if<PhysicsState>(&c.state);
            open = !o.activeInHierarchy || !c.enabled || (st && st->trigger);
        }
        if (open != d.open) {
            d.open = open;
            backend.setDoorOpen(static_cast<int>(i), open);
        }
    }

    // Agents: added when they first walk, warped when moved by anything else,
    // taken off while hidden.
    for (auto& [k, a] : n.agents) a.live = false;
    // Pointers into the map stay good through the step: inserting into an unordered_map does not
    // move its elements, and the erasing loop below drops only records whose object is gone.
    std::vector<std::pair<uint32_t, NavRuntime::Agent*>> walking;
    for (auto [o, slot] : navList_) {
        ObjectRec& rec = tables_.objects[o];
        if (!rec.alive || !rec.activeInHierarchy || !rec.comps[slot].enabled) continue;
        HandleId h = handleOf(o);
        h.slot = slot;
        NavRuntime::Agent* a = record(*this, n, h);
        if (!a) continue;
        a->live = true;
        const Vec3 at = worldPosition(o);
        if (a->id < 0) {
            nav::AgentParams p;
            if (const NavAgentDesc* d = agentDesc(rec.comps[slot])) {
                p.radius = d->radius;
                p.height = d->height;
                p.acceleration = d->acceleration;
            }
            p.speed = a->speed;
            a->id = backend.addAgent(at, p);
            // A destination set before the agent joined the backend was only stored, so it is
            // passed on now.
            if (a->hasDest) backend.setDestination(a->id, a->dest);
        } else if (!(at == a->placed)) {
            backend.warp(a->id, at);
        }
        walking.emplace_back(o, a);
    }
    // A hidden or disabled agent leaves the backend but keeps its record, so it rejoins later with
    // its destination and speed. A record is erased only when its object is gone, after its agent
    // was removed.
    for (auto it = n.agents.begin(); it != n.agents.end();) {
        NavRuntime::Agent& a = it->second;
        const uint32_t o = static_cast<uint32_t>(it->first >> 16);
        const bool gone = o >= tables_.objects.size() || !tables_.objects[o].alive || tables_.objects[o].gen != a.gen;
        if (!a.live && a.id >= 0) {
            backend.removeAgent(a.id);
            a.id = -1;
        }
        it = gone ? n.agents.erase(it) : std::next(it);
    }

    backend.step(delta_);

    for (auto [o, a] : walking) {
        const nav::AgentPose pose = backend.pose(a->id);
        if (!(worldPosition(o) == pose.position)) setWorldPosition(o, pose.position);
        const float flat = std::sqrt(pose.velocity.x * pose.velocity.x + pose.velocity.z * pose.velocity.z);
        // The angle is taken from +z towards +x: a velocity of (1, 0, 0) gives atan2(1, 0), which
        // is a yaw of 90 degrees. Vertical speed does not count.
        if (flat > kFacingSpeed)
            setWorldRotation(o, Quat::euler({0, std::atan2(pose.velocity.x, pose.velocity.z) * kRadToDeg, 0}));
        // Read back instead of copying pose.position: going through a parent's transform can round
        // the value, and the exact comparison in the next step would take that for an outside move
        // and warp the agent.
        a->placed = worldPosition(o);
    }
}

// Two separate tests: the exact value decides whether the backend hears of it, the printed text
// whether a line is written. A change too small to show in the text still steers the agent.
void Engine::navSetDestination(HandleId h, Vec3 destination) {
    if (!nav_) return;
    NavRuntime::Agent* a = record(*this, *nav_, h);
    if (!a) return;
    const bool changed = !a->hasDest || !(a->dest == destination);
    a->hasDest = true;
    a->dest = destination;
    if (changed && a->id >= 0) nav_->backend->setDestination(a->id, destination);
    std::string text = vecText(destination);
    if (text == a->destText) return;
    a->destText = std::move(text);
    EventLine l = event("nav");
    l.str("obj", objectName(h.index)).vec("dest", destination);
    emit(l);
}

void Engine::navSetSpeed(HandleId h, float speed) {
    if (!nav_) return;
    NavRuntime::Agent* a = record(*this, *nav_, h);
    if (!a) return;
    if (!(a->speed == speed) && a->id >= 0) nav_->backend->setSpeed(a->id, speed);
    a->speed = speed;
    std::string text = traceNumber(speed);
    if (text == a->speedText) return;
    a->speedText = std::move(text);
    EventLine l = event("nav");
    l.str("obj", objectName(h.index)).number("speed", speed);
    emit(l);
}

// Without a destination the answer is where the object stands. On false the output is left
// untouched.
bool Engine::navDestination(HandleId h, Vec3& destination) {
    NavRuntime::Agent* a = nav_ ? record(*this, *nav_, h) : nullptr;
    if (!a) return false;
    destination = a->hasDest ? a->dest : worldPosition(h.index);
    return true;
}

float Engine::navSpeed(HandleId h) {
    NavRuntime::Agent* a = nav_ ? record(*this, *nav_, h) : nullptr;
    return a ? a->speed : 0.0f;
}

float Engine::navRemainingDistance(HandleId h) {
    NavRuntime::Agent* a = nav_ ? record(*this, *nav_, h) : nullptr;
    if (!a || !a->hasDest) return 0;
    // An agent that is not in the backend has no path to measure, so this is the straight line to
    // the destination.
    if (a->id < 0) return distance(worldPosition(h.index), a->dest);
    return nav_->backend->remainingDistance(a->id);
}

std::vector<Vec3> Engine::navFindPath(Vec3 from, Vec3 to) const {
    return nav_ ? nav_->backend->findPath(from, to) : std::vector<Vec3>{};
}

}  // namespace dusk::engine

namespace dusk {

using engine::currentEngine;

void NavAgent::setDestination(Vec3 destination) const {
    if (auto* e = currentEngine()) e->navSetDestination(id_, destination);
}
Vec3 NavAgent::destination() const {
    // Stays at its default value when there is no engine or the handle names no live agent.
    Vec3 d;
    if (auto* e = currentEngine()) e->navDestination(id_, d);
    return d;
}
void NavAgent::setSpeed(float speed) const {
    if (auto* e = currentEngine()) e->navSetSpeed(id_, speed);
}
float NavAgent::speed() const {
    auto* e = currentEngine();
    return e ? e->navSpeed(id_) : 0.0f;
}
float NavAgent::remainingDistance() const {
    auto* e = currentEngine();
    return e ? e->navRemainingDistance(id_) : 0.0f;
}

}  // namespace dusk
