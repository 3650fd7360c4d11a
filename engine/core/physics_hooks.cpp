// Step 2 of the frame: the physics bridge's steps, and the hooks their
// pairs call (trigger enter, stay and exit; collision begin and end), on
// every enabled script of the objects involved.

#include "engine/core/engine.h"

#include <chrono>

#include "engine/physics/world.h"
#include "engine/player/player_controls.h"

namespace dusk::engine {

// Runs as many fixed steps as takeStep grants for this frame's time. Each step's events are
// dispatched before the next step starts, so what a hook changes is there for the following step.
void Engine::stepPhysics() {
    physics_.advance(frameDeltaExact_);
    for (int taken = 0; physics_.takeStep(taken); ++taken) {
        player_->beforePhysicsStep();
        physics_.step();
        auto t0 = std::chrono::steady_clock::now();
        // The engine's buffer: hooks may end the world (a new scene), not the events.
        std::vector<physics::PairEvent> events;
        // The swap passes the allocation over without copying, and the swap back after dispatch
        // returns it for the next step.
        events.swap(pairEventsBuf_);
        physics_.world().takeEvents(events);
        dispatchPairs(events);
        pairEventsBuf_.swap(events);
        // Covers collecting the events and running the hooks, in microseconds; the step itself is
        // left out.
        physics_.addHooksTime(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
}

namespace {
HandleId keyHandle(const physics::Key& k) {
    HandleId h;
    h.index = k.object;
    h.gen = k.gen;
    h.slot = k.slot;
    return h;
}
}  // namespace

void Engine::dispatchPairs(const std::vector<physics::PairEvent>& events) {
    if (events.empty()) return;
    physics::World& world = physics_.world();
    // The generation must match too: a key with generation 3 is stale once its index holds an
    // object of generation 4.
    auto live = [&](const physics::Key& k) {
        return k.object < tables_.objects.size() && tables_.objects[k.object].alive && tables_.objects[k.object].gen == k.gen;
    };
    // The object of the rigid body a collider belongs to, else its own; and its velocity.
    auto side = [&](const physics::Key& k, Vec3& velocity) -> uint32_t {
        // Starts at the collider's own object and climbs; index 0 means no parent and ends the
        // walk. The nearest Rigidbody wins.
        for (uint32_t o = k.object; o; o = tables_.objects[o].parent) {
            const ObjectRec& r = tables_.objects[o];
            for (size_t i = 0; i < r.comps.size(); ++i) {
                if (r.comps[i].type != ComponentType::Rigidbody) continue;
                velocity = world.velocity({o, r.gen, static_cast<uint16_t>(i)});
                return o;
            }
        }
        const ComponentRec& c = tables_.objects[k.object].comps[k.slot];
        velocity = c.type == ComponentType::CharacterBody ? world.characterVelocity(k) : Vec3{};
        return k.object;
    };
    auto run = [&](uint32_t o, auto&& call) {
        // Records are looked up by index again on each turn, so no reference to them is held
        // across a hook.
        if (!tables_.objects[o].alive || !tables_.objects[o].activeInHierarchy) return;
        for (size_t i = 0; i < tables_.objects[o].comps.size(); ++i) {
            const ComponentRec& c = tables_.objects[o].comps[i];
            // ComponentType::Count marks a script component.
            if (c.type != ComponentType::Count || !c.enabled) continue;
            ScriptRec& s = tables_.scripts[c.script];
            if (s.alive) call(s);
        }
    };
    for (const physics::PairEvent& e : events) {
        // Tested per event, because a hook of an earlier event in the batch may have destroyed
        // either object.
        if (!live(e.first) || !live(e.second)) continue;
        const Collider a(keyHandle(e.first)), b(keyHandle(e.second));
        using P = physics::PairEvent;
        if (e.phase == P::Exit || e.phase == P::Enter || e.phase == P::Stay) {
            auto hook = [&](const ScriptRec& s) {
                return e.phase == P::Exit ? s.cls->onTriggerExit
                       : e.phase == P::Enter ? s.cls->onTriggerEnter : s.cls->onTriggerStay;
            };
            // Trigger hooks run on the colliders' own objects, while collision hooks below run on
            // the objects that side() finds.
            run(e.first.object, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, b); });
            run(e.second.object, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, a); });
        } else {
            Vec3 va, vb;
            // Both sides are read before any hook runs, so the first hook cannot alter what the
            // second is told.
            uint32_t oa = side(e.first, va), ob = side(e.second, vb);
            // Velocity is the other side's minus one's own: with va.x = 2 and vb.x = -1, A gets -3
            // and B gets 3.
            const Collision forA{b, GameObject(tables_.handleOf(ob)), vb - va};
            const Collision forB{a, GameObject(tables_.handleOf(oa)), va - vb};
            auto hook = [&](const ScriptRec& s) { return e.phase == P::End ? s.cls->onCollisionEnd : s.cls->onCollisionBegin; };
            run(oa, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, forA); });
            run(ob, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, forB); });
        }
    }
}

}  // namespace dusk::engine
