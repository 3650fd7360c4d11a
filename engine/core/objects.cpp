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
    // Freed records are reused, the last freed first, before the table grows. Growing may move the
    // records, so a reference into the table must not be held across this call.
    uint32_t i;
    if (!tables_.freeObjects.empty()) {
        i = tables_.freeObjects.back();
        tables_.freeObjects.pop_back();
        // Saved before the reset below wipes it. A record freed at generation 3 comes back at 4,
        // so whoever kept the old index and generation can tell that the object is another one.
        uint32_t gen = tables_.objects[i].gen + 1;
        tables_.objects[i] = ObjectRec{};
        tables_.objects[i].gen = gen;
    } else {
        i = static_cast<uint32_t>(tables_.objects.size());
        tables_.objects.emplace_back();
    }
    tables_.objects[i].alive = true;
    physics_.markDirty();
    tables_.orderDirty = true;
    tables_.hookListsDirty = true;
    return i;
}

// Frees one record only: it neither unlinks the object from its parent nor frees its children,
// which is the work of removeObjectTree. The check for alive keeps an index from entering the free
// list twice, which would give it to two objects.
void Engine::freeObject(uint32_t o) {
    ObjectRec& rec = tables_.objects[o];
    if (!rec.alive) return;
    for (ComponentRec& c : rec.comps) {
        // ComponentType::Count marks a script component; its `script` is an index into the script
        // table.
        if (c.type != ComponentType::Count) continue;
        ScriptRec& s = tables_.scripts[c.script];
        if (s.alive) {
            s.cls->destroy(s.inst);
            s.inst = nullptr;
            s.alive = false;
            // The list can be shorter than the script table, hence the bounds check.
            if (c.script < runnable_.size()) runnable_[c.script] = 0;
            tables_.freeScripts.push_back(c.script);
        }
    }
    auto it = tables_.ids.find(rec.id);
    // The id may have passed to another object by now; that entry has to stay.
    if (it != tables_.ids.end() && it->second == o) tables_.ids.erase(it);
    // The generation stays as it is until newObject reuses the record. Until then this flag alone
    // tells that the object is gone.
    rec.alive = false;
    physics_.markDirty();
    rec.comps.clear();
    rec.children.clear();
    tables_.freeObjects.push_back(o);
    tables_.orderDirty = true;
    tables_.hookListsDirty = true;
}

ObjectRec* Engine::resolve(HandleId id) {
    // Index 0 is no object. Such a handle is reported if it carries a site.
    if (id.index == 0) {
        if (id.site) reportSite(id.site);
        return nullptr;
    }
    return resolveQuiet(id);
}

// Asking for ComponentType::Count accepts a component of whatever type. The pointer leads into the
// object's component list, so use it before anything can add, remove or move records.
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
    // A null key skips the class check; otherwise the script's class must have exactly this key.
    if (!s || (type && s->cls->key != type)) return nullptr;
    return s->inst;
}

// ---- Scene order ------------------------------------------------------------------------

// ---- Activation and creation ----------------------------------------------------------

void Engine::refreshActive(uint32_t object, std::vector<uint32_t>& on, std::vector<uint32_t>& off) {
    // Works from the top down: an object's own flag is settled before its children read it, so
    // `on` and `off` list parents before children. If a parent goes off, a child that is itself
    // switched on goes off too. No hooks run here, so they later find the whole subtree up to
    // date.
    ObjectRec& o = tables_.objects[object];
    bool parentActive = o.parent ? tables_.objects[o.parent].activeInHierarchy : true;
    // A template is never active, and its children follow through parentActive.
    bool now = !o.isTemplate && parentActive && o.activeSelf;
    if (now != o.activeInHierarchy) {
        o.activeInHierarchy = now;
        (now ? on : off).push_back(object);
        updateRunnable(object);
    }
    for (uint32_t c : o.children) refreshActive(c, on, off);
}

void Engine::afterActivity(const std::vector<uint32_t>& on, const std::vector<uint32_t>& off) {
    // Routines end when their object is hidden, and showing it again does not restart them here.
    for (uint32_t o : off) sched_.killRoutinesOf(o);
    audio_.hidden(off);
    std::vector<uint32_t> fresh;
    // Objects that come back after being hidden have had their creation hooks already. Only those
    // shown for the first time go on to runCreate, while audio gets the full list, after the
    // hooks.
    for (uint32_t o : on)
        if (!tables_.objects[o].created) fresh.push_back(o);
    runCreate(fresh);
    audio_.awake(on);
}

void Engine::runCreate(const std::vector<uint32_t>& objs) {
    // In scene order: `objs` comes from a depth-first walk already.
    for (uint32_t o : objs) {
        // Checked again for each object, as the hook of an earlier one may have destroyed or
        // hidden it. One skipped because it is hidden stays uncreated and gets its hooks when it
        // is next shown.
        if (!tables_.objects[o].alive || tables_.objects[o].created || !tables_.objects[o].activeInHierarchy) continue;
        tables_.objects[o].created = true;
        // Taken before the hooks run, so components added by them are not visited in this pass.
        // The records are looked up anew each time, since a hook that makes objects can move the
        // table.
        size_t n = tables_.objects[o].comps.size();
        for (size_t i = 0; i < n; ++i) {
            if (!tables_.objects[o].alive) break;
            const ComponentRec& c = tables_.objects[o].comps[i];
            if (c.type != ComponentType::Count) continue;
            ScriptRec& s = tables_.scripts[c.script];
            if (!s.alive || s.createdHook) continue;
            // Set before the call, so a hook that leads back here does not run a second time.
            s.createdHook = true;
            if (s.cls->onCreate) s.cls->onCreate(s.inst);
        }
    }
}

void Engine::setActive(uint32_t object, bool active) {
    ObjectRec& o = tables_.objects[object];
    // This compares the object's own switch, not whether it is shown. Under a hidden parent a
    // change still writes its line, but refreshActive then finds nothing to turn on or off.
    if (o.activeSelf == active) return;
    o.activeSelf = active;
    physics_.markDirty();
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
    // A layer such as 32 is an error and leaves the object on the layer it had.
    if (layer < 0 || layer > 31) {
        error("layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    if (tables_.objects[object].layer == layer) return;
    tables_.objects[object].layer = layer;
    physics_.markDirty();
}

void Engine::setEnabled(uint32_t object, uint16_t slot, bool on) {
    ObjectRec& o = tables_.objects[object];
    if (slot >= o.comps.size()) return;
    ComponentRec& c = o.comps[slot];
    if (c.enabled == on) return;
    c.enabled = on;
    // Only a component with physics state affects the physics scene; switching others needs no
    // rebuild.
    if (std::holds_alternative<PhysicsState>(c.state)) physics_.markDirty();
    updateRunnable(object);
    // At most one of these branches applies. The camera line is written here, while an animation
    // component without a runtime just keeps the flag set above.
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

// Marks this object alone; its parent and children are not touched.
void Engine::keep(uint32_t object) { tables_.objects[object].kept = true; }

// ---- Destruction ---------------------------------------------------------------------------

void Engine::destroy(uint32_t object, float seconds) {
    ObjectRec& o = tables_.objects[object];
    // Nothing is removed at once, not even for zero seconds: the object waits in a queue for
    // applyDestructions. With a delay, 2 seconds asked for at game time 10 fall due at 12. Both
    // ways store the generation, so a reused record is not destroyed in place of the old object.
    if (seconds <= 0) {
        sched_.queueDestroy(object, o.gen);
        return;
    }
    Scheduler::Timed& t = sched_.schedule(Scheduler::Timed::Destroy, gameTime_ + seconds, frame_);
    t.object = object;
    t.objectGen = o.gen;
}

void Engine::applyDestructions() {
    // A local list, so destroy calls made by onDestroy hooks do not disturb the loops below.
    const std::vector<std::pair<uint32_t, uint32_t>> queue = sched_.takeDestroyQueue();
    for (auto [obj, gen] : queue) {
        ObjectRec& o = tables_.objects[obj];
        if (!o.alive || o.gen != gen || o.destroyQueued) continue;
        // All queued objects are marked before the first hook runs. An object queued twice is
        // destroyed once, because the second entry finds it no longer alive.
        o.destroyQueued = true;
    }
    for (auto [obj, gen] : queue) {
        ObjectRec& o = tables_.objects[obj];
        if (!o.alive || o.gen != gen || !o.destroyQueued) continue;
        // An object that went with an ancestor destroyed earlier in this step
        // is already gone (its gen moved on).
        EventLine l = event("destroy");
        // One line for the queued object; descendants that go with it get none here.
        l.str("obj", o.id);
        emit(l);
        removeObjectTree(obj, true);
    }
}

void Engine::removeObjectTree(uint32_t object, bool runHooks) {
    // Three passes: the onDestroy hooks of the whole subtree, the unlinking of its top, then the
    // freeing. Hooks therefore run while the other objects of the subtree still have their
    // records. Without runHooks the objects go without a call.
    std::vector<uint32_t> tree;
    tables_.collectSubtree(object, tree);
    if (runHooks) {
        for (uint32_t o : tree) {
            for (size_t i = 0; i < tables_.objects[o].comps.size(); ++i) {
                const ComponentRec& c = tables_.objects[o].comps[i];
                if (c.type != ComponentType::Count) continue;
                ScriptRec& s = tables_.scripts[c.script];
                // A script whose creation pass never came gets no onDestroy either.
                if (s.alive && s.createdHook && s.cls->onDestroy) s.cls->onDestroy(s.inst);
            }
        }
    }
    // Looked up after the hooks, which may have moved the table or given the object another
    // parent. Only the top needs unlinking, since the links below it vanish with their records.
    ObjectRec& top = tables_.objects[object];
    if (top.parent) {
        auto& ch = tables_.objects[top.parent].children;
        ch.erase(std::remove(ch.begin(), ch.end(), object), ch.end());
    } else {
        tables_.roots.erase(std::remove(tables_.roots.begin(), tables_.roots.end(), object), tables_.roots.end());
    }
    for (uint32_t o : tree) {
        sched_.killRoutinesOf(o);
        freeObject(o);
    }
}

// ---- Transforms --------------------------------------------------------------------------

// A write that leaves the local pose as it was, to the bit, changes nothing
// for physics.

void Engine::setWorldPosition(uint32_t object, Vec3 p) {
    ObjectRec& o = tables_.objects[object];
    Vec3 lpos = p;
    // Undoes the parent's transform in reverse order: position, rotation, then scale. Under an
    // unrotated parent at x = 10 with scale 2, world x = 14 becomes (14 - 10) / 2 = 2. An axis the
    // parent scales to zero gets 0 instead of a division by zero.
    if (o.parent) {
        Vec3 pp = worldPosition(o.parent);
        Quat pr = worldRotation(o.parent);
        Vec3 ps = worldScale(o.parent);
        Vec3 local = pr.inverse().rotate(p - pp);
        lpos = {ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0, ps.z != 0 ? local.z / ps.z : 0};
    }
    const bool moved = !sameBits(o.lpos, lpos);
    o.lpos = lpos;
    if (moved) physics_.poseChanged(object);
}

void Engine::setWorldRotation(uint32_t object, Quat q) {
    ObjectRec& o = tables_.objects[object];
    // Told of each write that is not physics' own write-back, even one that leaves the rotation as
    // it was.
    if (!physics_.writingBack()) physics_.rotationWritten(object);
    // With a parent turned 90 degrees about y, a world yaw of 120 is stored as a local 30.
    // Normalizing keeps rounding from building up over repeated products.
    const Quat lrot = o.parent ? (worldRotation(o.parent).inverse() * q).normalized() : q.normalized();
    const bool moved = !sameBits(o.lrot, lrot);
    o.lrot = lrot;
    if (moved) physics_.poseChanged(object);
}

// A null pointer leaves that part of the pose alone. Values are local to the parent and stored
// without conversion, apart from normalizing the rotation.
void Engine::setLocalPose(uint32_t object, const Vec3* pos, const Quat* rot, const Vec3* scale) {
    ObjectRec& o = tables_.objects[object];
    bool moved = false;
    if (pos) {
        moved |= !sameBits(o.lpos, *pos);
        o.lpos = *pos;
    }
    if (rot) {
        const Quat q = rot->normalized();
        // Compared after normalizing, as the stored rotation is normalized too.
        moved |= !sameBits(o.lrot, q);
        o.lrot = q;
    }
    if (scale) {
        // Sizes follow the scale: the colliders below are reshaped.
        if (!sameBits(o.lscale, *scale)) physics_.markDirty();
        o.lscale = *scale;
    }
    if (moved) physics_.poseChanged(object);
}

void Engine::setParent(uint32_t object, uint32_t parent, bool keepWorldPose) {
    ObjectRec& o = tables_.objects[object];
    // Parent 0 stands for the top level. Putting an object under itself or one of its descendants
    // is refused, since the loop would leave the walks up and down the tree without an end.
    if (o.parent == parent || parent == object || (parent && tables_.isAncestor(object, parent))) return;
    physics_.markDirty();
    // Read before the links change, because world values are worked out through the current
    // parent.
    Vec3 wp = worldPosition(object);
    Quat wr = worldRotation(object);
    Vec3 ws = worldScale(object);
    if (o.parent) {
        auto& ch = tables_.objects[o.parent].children;
        ch.erase(std::remove(ch.begin(), ch.end(), object), ch.end());
    } else {
        tables_.roots.erase(std::remove(tables_.roots.begin(), tables_.roots.end(), object), tables_.roots.end());
    }
    o.parent = parent;
    if (parent) tables_.objects[parent].children.push_back(object);
    else tables_.roots.push_back(object);
    // Otherwise the local pose stays as it is and the object moves along into the new parent's
    // space.
    if (keepWorldPose) {
        setWorldPosition(object, wp);
        setWorldRotation(object, wr);
        // The scale is divided out per axis: world scale 6 under a parent scale of 2 is stored as
        // 3. Where the parent's scale is zero, the world scale itself is stored.
        Vec3 ps = parent ? worldScale(parent) : Vec3{1, 1, 1};
        o.lscale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    tables_.orderDirty = true;
    std::vector<uint32_t> on, off;
    // The new parent may be hidden or shown where the old one was not, so activity is worked out
    // again and the hooks follow.
    refreshActive(object, on, off);
    afterActivity(on, off);
}

// ---- Copies --------------------------------------------------------------------------------

HandleId Engine::instantiate(HandleId templ, Vec3 position, Quat rotation) {
    ObjectRec* t = resolve(templ);
    // Only templates can be copied; other handles, and a copy that could not be built, give an
    // empty handle.
    if (!t || !t->isTemplate) return {};
    const std::string templateId = t->id;  // the build below may move the records
    SceneBuilder builder(*this, t->scene);
    uint32_t copy = builder.buildCopy(templ.index);
    if (!copy) return {};
    setWorldPosition(copy, position);
    setWorldRotation(copy, rotation);
    EventLine l = event("spawn");
    l.str("obj", tables_.objects[copy].id).str("template", templateId);
    emit(l);
    std::vector<uint32_t> on, off;
    // The copy is activated last, so its creation hooks already find it in place, and lines they
    // write come after the spawn line.
    refreshActive(copy, on, off);
    runCreate(on);
    audio_.awake(on);
    return handleOf(copy);
}

// ---- Input commands (step 1) -----------------------------------------------------------------

namespace {
// If an object has several components of the type, input reaches only the first.
ComponentRec* firstOf(ObjectRec& o, ComponentType t) {
    for (ComponentRec& c : o.comps)
        if (c.type == t) return &c;
    return nullptr;
}
}  // namespace

void Engine::inputClick(std::string_view id) {
    uint32_t o = findObject(id);
    ComponentRec* b = o ? firstOf(tables_.objects[o], ComponentType::Button) : nullptr;
    // A wrong id or a missing Button is an error, while a click on a button that is hidden,
    // disabled or not interactable is dropped without a word.
    if (!b) {
        error(o ? "click: object \"" + std::string(id) + "\" has no Button"
                : "click: no object \"" + std::string(id) + "\"");
        return;
    }
    auto& st = std::get<ButtonState>(b->state);
    if (!tables_.objects[o].activeInHierarchy || !b->enabled || !st.interactable) return;
    std::vector<Binding> bindings = st.onClick;  // an action may change the button
    runBindings(bindings, nullptr);
}

void Engine::inputSlide(std::string_view id, float value) {
    uint32_t o = findObject(id);
    ComponentRec* c = o ? firstOf(tables_.objects[o], ComponentType::Slider) : nullptr;
    if (!c) {
        error(o ? "slide: object \"" + std::string(id) + "\" has no Slider"
                : "slide: no object \"" + std::string(id) + "\"");
        return;
    }
    if (!tables_.objects[o].activeInHierarchy) return;
    // Runs the slider's actions if the value changes.
    setSlider(*c, o, value, true);
}

void Engine::inputType(std::string_view id, std::string_view text) {
    uint32_t o = findObject(id);
    ComponentRec* c = o ? firstOf(tables_.objects[o], ComponentType::TextInput) : nullptr;
    if (!c) {
        error(o ? "type: object \"" + std::string(id) + "\" has no TextInput"
                : "type: no object \"" + std::string(id) + "\"");
        return;
    }
    // Replaces the whole text instead of adding to it.
    setText(*c, o, text);
}

void Engine::inputPut(std::string_view id, Vec3 p) {
    uint32_t o = findObject(id);
    if (!o) {
        error("put: no object \"" + std::string(id) + "\"");
        return;
    }
    // The position is in world space. Physics is told of the reset even if the object was already
    // there, when the write alone would report no move.
    setWorldPosition(o, p);
    physics_.poseReset(o);
}

void Engine::inputTurn(std::string_view id, Vec3 d) {
    uint32_t o = findObject(id);
    if (!o) {
        error("turn: no object \"" + std::string(id) + "\"");
        return;
    }
    // The angles are degrees, as elsewhere with Quat::euler.
    setWorldRotation(o, Quat::euler(d));
    physics_.poseReset(o);
}

void Engine::inputCall(std::string_view id, std::string_view script, std::string_view action,
                       const ActionArg& arg) {
    uint32_t o = findObject(id);
    if (!o) {
        error("call: no object \"" + std::string(id) + "\"");
        return;
    }
    // The first script of that class, whether or not it is enabled or shown.
    for (const ComponentRec& c : tables_.objects[o].comps) {
        if (c.type != ComponentType::Count) continue;
        const ScriptRec& s = tables_.scripts[c.script];
        // Once the class matches, the search ends with this script: if it has no public action of
        // that name, the call is an error, even if a later component is of the same class.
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
    // Keys go two ways: into the engine's own list and on to the player controls. The keyboard and
    // mouse calls below do the same with their lists.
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
    // Touches are given on a 1280 by 720 screen and scaled to the real one: at 1920 by 1080, the
    // point (640, 360) becomes (960, 540).
    const float sx = static_cast<float>(options_.screenWidth) / 1280.0f;
    const float sy = static_cast<float>(options_.screenHeight) / 720.0f;
    player_->pointer(finger, static_cast<PointerPhase>(phase), x * sx, y * sy);
}

void Engine::inputAppPause(bool paused) {
    // A repeated pause or resume calls no hooks.
    if (paused == paused_) return;
    paused_ = paused;
    // The order is a copy, so hooks may change the scene while it is walked; each object is
    // checked again when its turn comes.
    std::vector<uint32_t> order = sceneOrder();
    for (uint32_t o : order) {
        if (!tables_.objects[o].alive || !tables_.objects[o].activeInHierarchy) continue;
        for (size_t i = 0; i < tables_.objects[o].comps.size(); ++i) {
            const ComponentRec& c = tables_.objects[o].comps[i];
            if (c.type != ComponentType::Count || !c.enabled) continue;
            ScriptRec& s = tables_.scripts[c.script];
            if (s.alive && s.cls->onAppPause) s.cls->onAppPause(s.inst, paused);
        }
    }
}

void Engine::dispatchTriggerEnter(std::string_view volume, std::string_view other) {
    uint32_t v = findObject(volume), x = findObject(other);
    if (!v || !x) return;
    // Finds the first collider of the object to hand to the other side's scripts. Without one, the
    // handle keeps the slot handleOf gave it.
    auto colliderOf = [&](uint32_t o) {
        HandleId h = handleOf(o);
        for (size_t i = 0; i < tables_.objects[o].comps.size(); ++i) {
            ComponentType t = tables_.objects[o].comps[i].type;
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
        // Checked per side, because hooks of the first side may have destroyed or hidden the
        // second.
        if (!tables_.objects[self].alive || !tables_.objects[self].activeInHierarchy) continue;
        Collider c = colliderOf(peer);
        for (size_t i = 0; i < tables_.objects[self].comps.size(); ++i) {
            const ComponentRec& comp = tables_.objects[self].comps[i];
            if (comp.type != ComponentType::Count || !comp.enabled) continue;
            ScriptRec& s = tables_.scripts[comp.script];
            if (s.alive && s.cls->onTriggerEnter) s.cls->onTriggerEnter(s.inst, c);
        }
    }
}

// ---- Component state ---------------------------------------------------------------------------

void Engine::setText(ComponentRec& c, uint32_t object, std::string_view text) {
    // Labels and text inputs both keep a text; other components are ignored. Setting the same text
    // again writes no line.
    std::string* cur = nullptr;
    if (auto* t = std::get_if<TextState>(&c.state)) cur = &t->text;
    else if (auto* ti = std::get_if<TextInputState>(&c.state)) cur = &ti->text;
    if (!cur || *cur == text) return;
    *cur = std::string(text);
    EventLine l = event("text");
    l.str("obj", tables_.objects[object].id).str("value", text);
    emit(l);
}

void Engine::setButtonInteractable(ComponentRec& c, uint32_t object, bool on) {
    auto* b = std::get_if<ButtonState>(&c.state);
    // Setting the state it already has writes no line, nor does a component that is not a button.
    if (!b || b->interactable == on) return;
    b->interactable = on;
    EventLine l = event("button");
    l.str("obj", tables_.objects[object].id).boolean("interactable", on);
    emit(l);
}

void Engine::setSlider(ComponentRec& c, uint32_t object, float value, bool runIt) {
    auto* s = std::get_if<SliderState>(&c.state);
    if (!s) return;
    (void)object;
    // Clamped before the comparison: on a slider from 0 to 10 that stands at 10, a value of 15
    // becomes 10 and runs no actions. This also ends the round when an action sets the slider to
    // the value it has.
    float v = std::clamp(value, s->min, s->max);
    if (v == s->value) return;
    s->value = v;
    if (!runIt) return;
    ActionArg a;
    a.f = v;
    // A copy, since an action may change the slider while its bindings run.
    std::vector<Binding> bindings = s->onValueChanged;
    runBindings(bindings, &a);
}

void Engine::setLightIntensity(ComponentRec& c, uint32_t object, float v) {
    auto* l = std::get_if<LightState>(&c.state);
    // The value is stored as given, without limits, and a line is written only when it differs.
    if (!l || l->intensity == v) return;
    l->intensity = v;
    EventLine e = event("light");
    e.str("obj", tables_.objects[object].id).number("intensity", v);
    emit(e);
}

}  // namespace dusk::engine
