/*
 * Builds shared animation definitions from a scene description and drives the running animations
 * each frame. Clips are made before machines, because machine states point at finished clips. The
 * per-frame step walks the engine's animation list and gives each enabled component's runtime a
 * short-lived host, through which the runtime calls back for trace lines, poses and script
 * actions. Such a callback can run script code in the middle of the walk, so records are looked up
 * afresh by index for each entry.
 */
#include "engine/core/anim_bridge.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a property is added. A value outside the three ends as Position.
anim::TrackProperty toAnim(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position: return anim::TrackProperty::Position;
        case TrackProperty::Rotation: return anim::TrackProperty::Rotation;
        case TrackProperty::Scale: return anim::TrackProperty::Scale;
    }
    return anim::TrackProperty::Position;
}

}  // namespace

std::shared_ptr<AnimAssets> buildAnimAssets(const SceneDesc& scene) {
    auto assets = std::make_shared<AnimAssets>();
    for (const auto& [key, a] : scene.animations) {
        if (a.isStateMachine) continue;
        auto clip = std::make_shared<anim::ClipDef>();
        clip->key = key;
        clip->length = a.clip.length;
        clip->loop = a.clip.loop;
        for (const TrackDesc& t : a.clip.tracks) {
            anim::TrackDef track;
            track.path = t.path;
            track.property = toAnim(t.property);
            for (const TrackKey& k : t.keys) track.keys.push_back({k.time, k.value});
            clip->tracks.push_back(std::move(track));
        }
        for (const ClipEventDesc& e : a.clip.events) clip->events.push_back({e.time, e.script, e.action});
        assets->clips.emplace(key, std::move(clip));
    }
    // Machines need a second pass: in a single one, a machine could come up before the clips its
    // states name.
    for (const auto& [key, a] : scene.animations) {
        if (!a.isStateMachine) continue;
        auto m = std::make_shared<anim::MachineDef>();
        m->parameters = a.machine.parameters;
        m->start = a.machine.start;
        for (const auto& [state, clipKey] : a.machine.states) {
            auto it = assets->clips.find(clipKey);
            // A state whose key matches no clip is kept with a null clip, so code that uses a
            // machine must allow for null.
            m->states.push_back({state, it == assets->clips.end() ? nullptr : it->second});
        }
        for (const TransitionDesc& t : a.machine.transitions) m->transitions.push_back({t.from, t.to, t.when});
        assets->machines.emplace(key, std::move(m));
    }
    return assets;
}

void ComponentAnimHost::animPlay(std::string_view name) {
    EventLine l = engine_.event("anim");
    l.str("obj", engine_.objectName(object_)).str("play", name);
    engine_.emit(l);
}

void ComponentAnimHost::animParam(std::string_view name, bool value) {
    EventLine l = engine_.event("anim");
    l.str("obj", engine_.objectName(object_)).str("param", name).boolean("value", value);
    engine_.emit(l);
}

void ComponentAnimHost::animEnabled(bool enabled) {
    EventLine l = engine_.event("anim");
    l.str("obj", engine_.objectName(object_)).boolean("enabled", enabled);
    engine_.emit(l);
}

void ComponentAnimHost::error(std::string_view message) {
    engine_.error(engine_.objectName(object_) + ": " + std::string(message));
}

void ComponentAnimHost::fireEvent(std::string_view script, std::string_view action) {
    engine_.runEvent(object_, script, action);
}

void ComponentAnimHost::setLocalPose(std::string_view path, anim::TrackProperty property, Vec3 value) {
    // A result of 0 means nothing was found at that path; the track is then skipped without an
    // error.
    uint32_t target = engine_.findBelow(object_, path);
    if (!target) return;
    switch (property) {
        case anim::TrackProperty::Position: engine_.setLocalPose(target, &value, nullptr, nullptr); break;
        case anim::TrackProperty::Rotation: {
            // Rotation keys are Euler angles held in a Vec3 and become a quaternion only here,
            // after the runtime has worked out the value.
            Quat q = Quat::euler(value);
            engine_.setLocalPose(target, nullptr, &q, nullptr);
            break;
        }
        case anim::TrackProperty::Scale: engine_.setLocalPose(target, nullptr, nullptr, &value); break;
    }
}

// ---- The engine's side -----------------------------------------------------------------

void Engine::runEvent(uint32_t object, std::string_view script, std::string_view action) {
    if (!tables_.objects[object].alive) return;
    // The first script of that class, enabled or not.
    for (const ComponentRec& c : tables_.objects[object].comps) {
        // ComponentType::Count marks a component that is a script; c.script is then its index in
        // the script table.
        if (c.type != ComponentType::Count) continue;
        const ScriptRec& s = tables_.scripts[c.script];
        if (s.cls->schema.name != script) continue;
        const auto& acts = s.cls->schema.actions;
        for (size_t i = 0; i < acts.size(); ++i)
            if (acts[i].name == action && acts[i].isPublic) {
                // The action may change the object's components, so the loop returns at once and
                // does not touch its references again.
                runAction(c.script, static_cast<uint16_t>(i), ActionArg{});
                return;
            }
        // Only the first script of the class is asked. If it has no public action of that name, a
        // second script of the same class is not tried.
        return;
    }
}

void Engine::stepAnimation() {
    // Each component advances by the frame's delta; objects not active in the
    // hierarchy stand still and keep their state.
    if (tables_.hookListsDirty || tables_.orderDirty) rebuildHookLists();
    // The length is read once, so entries past the starting length are not visited in this pass.
    const size_t n = animList_.size();
    for (size_t i = 0; i < n; ++i) {
        // The pair is copied out, so it stays valid even if an event makes the list reallocate.
        auto [o, slot] = animList_[i];
        // Checked for each entry, since an event fired by an earlier component may have destroyed
        // or hidden this object.
        if (!tables_.objects[o].alive || !tables_.objects[o].activeInHierarchy) continue;
        ComponentRec& c = tables_.objects[o].comps[slot];
        if (!c.enabled) continue;
        ComponentAnimHost host(*this, o);
        if (auto* a = std::get_if<AnimatorState>(&c.state)) {
            // The call goes through a local copy of the runtime pointer, so it does not depend on
            // the component record, which an event could move.
            auto keep = a->rt;
            if (keep) keep->advance(delta_, host);
        } else if (auto* p = std::get_if<ClipState>(&c.state)) {
            auto keep = p->rt;
            if (keep) keep->advance(delta_, host);
        }
    }
}

}  // namespace dusk::engine
