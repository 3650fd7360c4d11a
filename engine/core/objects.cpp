// Objects and their transforms, activation and creation hooks, destruction,
// template copies, and the frame's input commands.

#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/anim_bridge.h"
#include "engine/core/scene_build.h"
#include "engine/player/player_controls.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

// ---- Records and handles ----------------------------------------------------------

uint32_t Engine::newObject() {
    uint32_t i;
    if (!freeObjects_.empty()) {
        i = freeObjects_.back();
        freeObjects_.pop_back();
        uint32_t gen = objects_[i].gen + 1;
        objects_[i] = ObjectRec{};
        objects_[i].gen = gen;
    } else {
        i = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    objects_[i].alive = true;
    physicsDirty_ = true;
    orderDirty_ = true;
    hookListsDirty_ = true;
    return i;
}

void Engine::freeObject(uint32_t o) {
    ObjectRec& rec = objects_[o];
    if (!rec.alive) return;
    for (ComponentRec& c : rec.comps) {
        if (c.type != ComponentType::Count) continue;
        ScriptRec& s = scripts_[c.script];
        if (s.alive) {
            s.cls->destroy(s.inst);
            s.inst = nullptr;
            s.alive = false;
            if (c.script < runnable_.size()) runnable_[c.script] = 0;
            freeScripts_.push_back(c.script);
        }
    }
    auto it = ids_.find(rec.id);
    if (it != ids_.end() && it->second == o) ids_.erase(it);
    rec.alive = false;
    physicsDirty_ = true;
    rec.comps.clear();
    rec.children.clear();
    freeObjects_.push_back(o);
    orderDirty_ = true;
    hookListsDirty_ = true;
}

HandleId Engine::handleOf(uint32_t object) const {
    HandleId h;
    if (object && object < objects_.size() && objects_[object].alive) {
        h.index = object;
        h.gen = objects_[object].gen;
    }
    return h;
}

ObjectRec* Engine::resolveQuiet(HandleId id) {
    if (id.index == 0 || id.index >= objects_.size()) return nullptr;
    ObjectRec& o = objects_[id.index];
    if (!o.alive || o.gen != id.gen) return nullptr;
    return &o;
}

ObjectRec* Engine::resolve(HandleId id) {
    if (id.index == 0) {
        if (id.site) reportSite(id.site);
        return nullptr;
    }
    return resolveQuiet(id);
}

ComponentRec* Engine::resolveComponent(HandleId id, ComponentType want) {
    ObjectRec* o = resolve(id);
    if (!o || id.slot >= o->comps.size()) return nullptr;
    ComponentRec& c = o->comps[id.slot];
    if (want != ComponentType::Count && c.type != want) {
        // Panels and images share one state; any collider answers a collider handle.
        bool ok = (want == ComponentType::Image && c.type == ComponentType::Panel) ||
                  (want == ComponentType::BoxCollider &&
                   (c.type == ComponentType::SphereCollider || c.type == ComponentType::CapsuleCollider ||
                    c.type == ComponentType::MeshCollider || c.type == ComponentType::CharacterBody));
        if (!ok) return nullptr;
    }
    return &c;
}

void* Engine::resolveScript(HandleId id, detail::ScriptTypeKey type) {
    ObjectRec* o = resolve(id);
    if (!o || id.slot >= o->comps.size()) return nullptr;
    const ComponentRec& c = o->comps[id.slot];
    if (c.type != ComponentType::Count) return nullptr;
    ScriptRec* s = scriptRec(c.script);
    if (!s || (type && s->cls->key != type)) return nullptr;
    return s->inst;
}

uint32_t Engine::findObject(std::string_view id) const {
    auto it = ids_.find(std::string(id));
    return it == ids_.end() ? 0 : it->second;
}

const ObjectRec* Engine::object(uint32_t index) const {
    return index && index < objects_.size() && objects_[index].alive ? &objects_[index] : nullptr;
}

const std::string& Engine::objectName(uint32_t object) const {
    static const std::string none = "?";
    return object && object < objects_.size() ? objects_[object].id : none;
}

// ---- Scene order ------------------------------------------------------------------------

void Engine::rebuildOrder() {
    order_.clear();
    std::vector<uint32_t> stack;
    for (uint32_t r : roots_) {
        stack.push_back(r);
        while (!stack.empty()) {
            uint32_t o = stack.back();
            stack.pop_back();
            order_.push_back(o);
            const auto& ch = objects_[o].children;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
    orderDirty_ = false;
    hookListsDirty_ = true;
}

const std::vector<uint32_t>& Engine::sceneOrder() {
    if (orderDirty_) rebuildOrder();
    return order_;
}

void Engine::collectSubtree(uint32_t object, std::vector<uint32_t>& out) const {
    out.push_back(object);
    for (uint32_t c : objects_[object].children) collectSubtree(c, out);
}

bool Engine::isAncestor(uint32_t a, uint32_t o) const {
    for (uint32_t p = objects_[o].parent; p; p = objects_[p].parent)
        if (p == a) return true;
    return false;
}

// ---- Activation and creation ----------------------------------------------------------

void Engine::refreshActive(uint32_t object, std::vector<uint32_t>& on, std::vector<uint32_t>& off) {
    ObjectRec& o = objects_[object];
    bool parentActive = o.parent ? objects_[o.parent].activeInHierarchy : true;
    bool now = !o.isTemplate && parentActive && o.activeSelf;
    if (now != o.activeInHierarchy) {
        o.activeInHierarchy = now;
        (now ? on : off).push_back(object);
        updateRunnable(object);
    }
    for (uint32_t c : o.children) refreshActive(c, on, off);
}

void Engine::afterActivity(const std::vector<uint32_t>& on, const std::vector<uint32_t>& off) {
    for (uint32_t o : off) killRoutinesOf(o);
    audioHidden(off);
    std::vector<uint32_t> fresh;
    for (uint32_t o : on)
        if (!objects_[o].created) fresh.push_back(o);
    runCreate(fresh);
    audioAwake(on);
}

void Engine::runCreate(const std::vector<uint32_t>& objs) {
    // In scene order: `objs` comes from a depth-first walk already.
    for (uint32_t o : objs) {
        if (!objects_[o].alive || objects_[o].created || !objects_[o].activeInHierarchy) continue;
        objects_[o].created = true;
        size_t n = objects_[o].comps.size();
        for (size_t i = 0; i < n; ++i) {
            if (!objects_[o].alive) break;
            const ComponentRec& c = objects_[o].comps[i];
            if (c.type != ComponentType::Count) continue;
            ScriptRec& s = scripts_[c.script];
            if (!s.alive || s.createdHook) continue;
            s.createdHook = true;
            if (s.cls->onCreate) s.cls->onCreate(s.inst);
        }
    }
}

void Engine::setActive(uint32_t object, bool active) {
    ObjectRec& o = objects_[object];
    if (o.activeSelf == active) return;
    o.activeSelf = active;
    physicsDirty_ = true;
    if (!o.isTemplate) {
        EventLine l = event("active");
        l.str("obj", o.id).boolean("value", active);
        emit(l);
    }
    std::vector<uint32_t> on, off;
    refreshActive(object, on, off);
    afterActivity(on, off);
}

void Engine::setLayer(uint32_t object, int layer) {
    if (layer < 0 || layer > 31) {
        error("layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    objects_[object].layer = layer;
    physicsDirty_ = true;
}

void Engine::setEnabled(uint32_t object, uint16_t slot, bool on) {
    ObjectRec& o = objects_[object];
    if (slot >= o.comps.size()) return;
    ComponentRec& c = o.comps[slot];
    if (c.enabled == on) return;
    c.enabled = on;
    physicsDirty_ = true;
    updateRunnable(object);
    if (c.type == ComponentType::Camera) {
        EventLine l = event("camera");
        l.str("obj", o.id).boolean("enabled", on);
        emit(l);
    } else if (auto* a = std::get_if<AnimatorState>(&c.state); a && a->rt) {
        // The animation components keep their own switch, and write its line.
        ComponentAnimHost host(*this, object);
        a->rt->setEnabled(on, host);
    } else if (auto* p = std::get_if<ClipState>(&c.state); p && p->rt) {
        ComponentAnimHost host(*this, object);
        p->rt->setEnabled(on, host);
    }
}

void Engine::keep(uint32_t object) { objects_[object].kept = true; }

// ---- Destruction ---------------------------------------------------------------------------

void Engine::destroy(uint32_t object, float seconds) {
    ObjectRec& o = objects_[object];
    if (seconds <= 0) {
        destroyQueue_.push_back({object, o.gen});
        return;
    }
    Timed t{};
    t.due = gameTime_ + seconds;
    t.requestFrame = frame_;
    t.seq = seq_++;
    t.kind = Timed::Destroy;
    t.object = object;
    t.objectGen = o.gen;
    timed_.push_back(t);
}

void Engine::applyDestructions() {
    std::vector<std::pair<uint32_t, uint32_t>> queue;
    queue.swap(destroyQueue_);
    for (auto [obj, gen] : queue) {
        ObjectRec& o = objects_[obj];
        if (!o.alive || o.gen != gen || o.destroyQueued) continue;
        o.destroyQueued = true;
    }
    for (auto [obj, gen] : queue) {
        ObjectRec& o = objects_[obj];
        if (!o.alive || o.gen != gen || !o.destroyQueued) continue;
        // An object that went with an ancestor destroyed earlier in this step
        // is already gone (its gen moved on).
        EventLine l = event("destroy");
        l.str("obj", o.id);
        emit(l);
        removeObjectTree(obj, true);
    }
}

void Engine::removeObjectTree(uint32_t object, bool runHooks) {
    std::vector<uint32_t> tree;
    collectSubtree(object, tree);
    if (runHooks) {
        for (uint32_t o : tree) {
            for (size_t i = 0; i < objects_[o].comps.size(); ++i) {
                const ComponentRec& c = objects_[o].comps[i];
                if (c.type != ComponentType::Count) continue;
                ScriptRec& s = scripts_[c.script];
                if (s.alive && s.createdHook && s.cls->onDestroy) s.cls->onDestroy(s.inst);
            }
        }
    }
    ObjectRec& top = objects_[object];
    if (top.parent) {
        auto& ch = objects_[top.parent].children;
        ch.erase(std::remove(ch.begin(), ch.end(), object), ch.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    for (uint32_t o : tree) {
        killRoutinesOf(o);
        freeObject(o);
    }
}

// ---- Transforms --------------------------------------------------------------------------

Vec3 Engine::worldScale(uint32_t object) const {
    const ObjectRec& o = objects_[object];
    Vec3 s = o.lscale;
    for (uint32_t p = o.parent; p; p = objects_[p].parent) s = scaleBy(s, objects_[p].lscale);
    return s;
}

Quat Engine::worldRotation(uint32_t object) const {
    const ObjectRec& o = objects_[object];
    Quat q = o.lrot;
    for (uint32_t p = o.parent; p; p = objects_[p].parent) q = objects_[p].lrot * q;
    return q.normalized();
}

Vec3 Engine::worldPosition(uint32_t object) const {
    const ObjectRec& o = objects_[object];
    Vec3 p = o.lpos;
    for (uint32_t a = o.parent; a; a = objects_[a].parent) {
        const ObjectRec& ar = objects_[a];
        p = ar.lpos + ar.lrot.rotate(scaleBy(p, ar.lscale));
    }
    return p;
}

void Engine::setWorldPosition(uint32_t object, Vec3 p) {
    ObjectRec& o = objects_[object];
    physicsDirty_ = true;
    if (!o.parent) {
        o.lpos = p;
        return;
    }
    Vec3 pp = worldPosition(o.parent);
    Quat pr = worldRotation(o.parent);
    Vec3 ps = worldScale(o.parent);
    Vec3 local = pr.inverse().rotate(p - pp);
    o.lpos = {ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0, ps.z != 0 ? local.z / ps.z : 0};
}

void Engine::setWorldRotation(uint32_t object, Quat q) {
    ObjectRec& o = objects_[object];
    physicsDirty_ = true;
    if (!physicsWriting_) physicsRotationWritten(object);
    o.lrot = o.parent ? (worldRotation(o.parent).inverse() * q).normalized() : q.normalized();
}

void Engine::setLocalPose(uint32_t object, const Vec3* pos, const Quat* rot, const Vec3* scale) {
    ObjectRec& o = objects_[object];
    physicsDirty_ = true;
    if (pos) o.lpos = *pos;
    if (rot) o.lrot = rot->normalized();
    if (scale) o.lscale = *scale;
}

void Engine::setParent(uint32_t object, uint32_t parent, bool keepWorldPose) {
    ObjectRec& o = objects_[object];
    if (o.parent == parent || parent == object || (parent && isAncestor(object, parent))) return;
    physicsDirty_ = true;
    Vec3 wp = worldPosition(object);
    Quat wr = worldRotation(object);
    Vec3 ws = worldScale(object);
    if (o.parent) {
        auto& ch = objects_[o.parent].children;
        ch.erase(std::remove(ch.begin(), ch.end(), object), ch.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    o.parent = parent;
    if (parent) objects_[parent].children.push_back(object);
    else roots_.push_back(object);
    if (keepWorldPose) {
        setWorldPosition(object, wp);
        setWorldRotation(object, wr);
        Vec3 ps = parent ? worldScale(parent) : Vec3{1, 1, 1};
        o.lscale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    orderDirty_ = true;
    std::vector<uint32_t> on, off;
    refreshActive(object, on, off);
    afterActivity(on, off);
}

// ---- Copies --------------------------------------------------------------------------------

HandleId Engine::instantiate(HandleId templ, Vec3 position, Quat rotation) {
    ObjectRec* t = resolve(templ);
    if (!t || !t->isTemplate) return {};
    const std::string templateId = t->id;  // the build below may move the records
    SceneBuilder builder(*this, t->scene);
    uint32_t copy = builder.buildCopy(templ.index);
    if (!copy) return {};
    setWorldPosition(copy, position);
    setWorldRotation(copy, rotation);
    EventLine l = event("spawn");
    l.str("obj", objects_[copy].id).str("template", templateId);
    emit(l);
    std::vector<uint32_t> on, off;
    refreshActive(copy, on, off);
    runCreate(on);
    audioAwake(on);
    return handleOf(copy);
}

// ---- Input commands (step 1) -----------------------------------------------------------------

namespace {
ComponentRec* firstOf(ObjectRec& o, ComponentType t) {
    for (ComponentRec& c : o.comps)
        if (c.type == t) return &c;
    return nullptr;
}
}  // namespace

void Engine::inputClick(std::string_view id) {
    uint32_t o = findObject(id);
    ComponentRec* b = o ? firstOf(objects_[o], ComponentType::Button) : nullptr;
    if (!b) {
        error(o ? "click: object \"" + std::string(id) + "\" has no Button"
                : "click: no object \"" + std::string(id) + "\"");
        return;
    }
    auto& st = std::get<ButtonState>(b->state);
    if (!objects_[o].activeInHierarchy || !b->enabled || !st.interactable) return;
    std::vector<Binding> bindings = st.onClick;  // an action may change the button
    runBindings(bindings, nullptr);
}

void Engine::inputSlide(std::string_view id, float value) {
    uint32_t o = findObject(id);
    ComponentRec* c = o ? firstOf(objects_[o], ComponentType::Slider) : nullptr;
    if (!c) {
        error(o ? "slide: object \"" + std::string(id) + "\" has no Slider"
                : "slide: no object \"" + std::string(id) + "\"");
        return;
    }
    if (!objects_[o].activeInHierarchy) return;
    setSlider(*c, o, value, true);
}

void Engine::inputType(std::string_view id, std::string_view text) {
    uint32_t o = findObject(id);
    ComponentRec* c = o ? firstOf(objects_[o], ComponentType::TextInput) : nullptr;
    if (!c) {
        error(o ? "type: object \"" + std::string(id) + "\" has no TextInput"
                : "type: no object \"" + std::string(id) + "\"");
        return;
    }
    setText(*c, o, text);
}

void Engine::inputPut(std::string_view id, Vec3 p) {
    uint32_t o = findObject(id);
    if (!o) {
        error("put: no object \"" + std::string(id) + "\"");
        return;
    }
    setWorldPosition(o, p);
    physicsPoseReset(o);
}

void Engine::inputTurn(std::string_view id, Vec3 d) {
    uint32_t o = findObject(id);
    if (!o) {
        error("turn: no object \"" + std::string(id) + "\"");
        return;
    }
    setWorldRotation(o, Quat::euler(d));
    physicsPoseReset(o);
}

void Engine::inputCall(std::string_view id, std::string_view script, std::string_view action,
                       const ActionArg& arg) {
    uint32_t o = findObject(id);
    if (!o) {
        error("call: no object \"" + std::string(id) + "\"");
        return;
    }
    // The first script of that class, whether or not it is enabled or shown.
    for (const ComponentRec& c : objects_[o].comps) {
        if (c.type != ComponentType::Count) continue;
        const ScriptRec& s = scripts_[c.script];
        if (s.cls->schema.name != script) continue;
        const auto& acts = s.cls->schema.actions;
        for (size_t i = 0; i < acts.size(); ++i) {
            if (acts[i].name != action || !acts[i].isPublic) continue;
            runAction(c.script, static_cast<uint16_t>(i), arg);
            return;
        }
        break;
    }
    error("call: object \"" + std::string(id) + "\" has no " + std::string(script) + " with action " +
          std::string(action));
}

void Engine::inputKey(std::string_view key) {
    keys_.emplace_back(key);
    player_->key(key);
}
void Engine::inputKeyboard(std::string_view key) {
    keyboard_.emplace_back(key);
    player_->keyboardKey(key);
}
void Engine::inputText(std::string_view utf8) { player_->typeText(utf8); }
void Engine::inputMouse(int button) {
    mouse_.push_back(button);
    player_->mouse(button);
}
void Engine::inputMove(float x, float z) { player_->move(x, z); }
void Engine::inputLook(float yaw, float pitch) { player_->look(yaw, pitch); }
void Engine::inputTouch(int finger, PointerPhaseCode phase, float x, float y) {
    const float sx = static_cast<float>(options_.screenWidth) / 1280.0f;
    const float sy = static_cast<float>(options_.screenHeight) / 720.0f;
    player_->pointer(finger, static_cast<PointerPhase>(phase), x * sx, y * sy);
}

void Engine::inputAppPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<uint32_t> order = sceneOrder();
    for (uint32_t o : order) {
        if (!objects_[o].alive || !objects_[o].activeInHierarchy) continue;
        for (size_t i = 0; i < objects_[o].comps.size(); ++i) {
            const ComponentRec& c = objects_[o].comps[i];
            if (c.type != ComponentType::Count || !c.enabled) continue;
            ScriptRec& s = scripts_[c.script];
            if (s.alive && s.cls->onAppPause) s.cls->onAppPause(s.inst, paused);
        }
    }
}

void Engine::dispatchTriggerEnter(std::string_view volume, std::string_view other) {
    uint32_t v = findObject(volume), x = findObject(other);
    if (!v || !x) return;
    auto colliderOf = [&](uint32_t o) {
        HandleId h = handleOf(o);
        for (size_t i = 0; i < objects_[o].comps.size(); ++i) {
            ComponentType t = objects_[o].comps[i].type;
            if (t == ComponentType::BoxCollider || t == ComponentType::SphereCollider ||
                t == ComponentType::CapsuleCollider || t == ComponentType::MeshCollider ||
                t == ComponentType::CharacterBody) {
                h.slot = static_cast<uint16_t>(i);
                break;
            }
        }
        return Collider(h);
    };
    // The volume's scripts first, then the other side's.
    for (auto [self, peer] : {std::pair{v, x}, std::pair{x, v}}) {
        if (!objects_[self].alive || !objects_[self].activeInHierarchy) continue;
        Collider c = colliderOf(peer);
        for (size_t i = 0; i < objects_[self].comps.size(); ++i) {
            const ComponentRec& comp = objects_[self].comps[i];
            if (comp.type != ComponentType::Count || !comp.enabled) continue;
            ScriptRec& s = scripts_[comp.script];
            if (s.alive && s.cls->onTriggerEnter) s.cls->onTriggerEnter(s.inst, c);
        }
    }
}

// ---- Component state ---------------------------------------------------------------------------

void Engine::setText(ComponentRec& c, uint32_t object, std::string_view text) {
    std::string* cur = nullptr;
    if (auto* t = std::get_if<TextState>(&c.state)) cur = &t->text;
    else if (auto* ti = std::get_if<TextInputState>(&c.state)) cur = &ti->text;
    if (!cur || *cur == text) return;
    *cur = std::string(text);
    EventLine l = event("text");
    l.str("obj", objects_[object].id).str("value", text);
    emit(l);
}

void Engine::setButtonInteractable(ComponentRec& c, uint32_t object, bool on) {
    auto* b = std::get_if<ButtonState>(&c.state);
    if (!b || b->interactable == on) return;
    b->interactable = on;
    EventLine l = event("button");
    l.str("obj", objects_[object].id).boolean("interactable", on);
    emit(l);
}

void Engine::setSlider(ComponentRec& c, uint32_t object, float value, bool runIt) {
    auto* s = std::get_if<SliderState>(&c.state);
    if (!s) return;
    (void)object;
    float v = std::clamp(value, s->min, s->max);
    if (v == s->value) return;
    s->value = v;
    if (!runIt) return;
    ActionArg a;
    a.f = v;
    std::vector<Binding> bindings = s->onValueChanged;
    runBindings(bindings, &a);
}

void Engine::setLightIntensity(ComponentRec& c, uint32_t object, float v) {
    auto* l = std::get_if<LightState>(&c.state);
    if (!l || l->intensity == v) return;
    l->intensity = v;
    EventLine e = event("light");
    e.str("obj", objects_[object].id).number("intensity", v);
    emit(e);
}

}  // namespace dusk::engine
