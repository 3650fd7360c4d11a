/*
 * Turns a scene description into live objects, and clones a template's tree, in the engine's
 * shared tables. Both paths work in passes: create the objects, link parents and children, build
 * the components, then set the script fields. A Mapping carries the table from description index
 * to object through these passes, and references between objects are resolved through it, so it
 * must be complete before components are built. Objects and scripts are passed around by index,
 * since the passes themselves add to the tables. buildScene also refreshes which objects are
 * active; buildCopy does not.
 */
#include "engine/core/scene_build.h"

#include <unordered_map>

#include "engine/core/anim_bridge.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_desc.h"

namespace dusk {
// The one place that gives a script instance its engine id.
struct ScriptAccess {
    static void setId(Script& s, uint32_t id) { s.self_ = id; }
};
}  // namespace dusk

namespace dusk::engine {

/// Which objects this build makes: desc index -> object. References to desc
/// indices outside the build (a copy pointing at the scene) go through the
/// scene's own table, generation included, so a destroyed target stays gone.
struct SceneBuilder::Mapping {
    const SceneDesc* desc = nullptr;
    // buildCopy fills this depth first from the template's root, so the root comes first there.
    std::vector<int32_t> built;                    // desc indices, in scene order
    std::unordered_map<int32_t, uint32_t> local;  // desc index -> new object
    // One handle per description index. buildScene points this at the table it is itself filling.
    const std::vector<HandleId>* scene = nullptr;

    // Local objects come first, which makes a copy refer to its own parts. If a copy turns
    // descriptions 4 and 5 into objects 30 and 31, a reference to 5 gives object 31, while one to
    // 2 gives the scene's handle. A negative or unknown index gives a null handle.
    HandleId handle(const Engine& e, int32_t index) const {
        if (index < 0) return {};
        auto it = local.find(index);
        if (it != local.end()) return e.handleOf(it->second);
        if (scene && static_cast<size_t>(index) < scene->size()) return (*scene)[static_cast<size_t>(index)];
        return {};
    }
};

namespace {

// A CharacterBody counts as a collider here, so a collider field may point at one.
bool isCollider(ComponentType t) {
    return t == ComponentType::BoxCollider || t == ComponentType::SphereCollider ||
           t == ComponentType::CapsuleCollider || t == ComponentType::MeshCollider ||
           t == ComponentType::CharacterBody;
}

ActionArg argOf(const BindingDesc& b) {
    ActionArg a;
    switch (b.arg.kind) {
        // An Int argument also fills the float, so an action that takes a float can be bound with
        // a whole number: 3 gives i = 3 and f = 3.0.
        case FieldValue::Kind::Int: a.i = b.arg.i; a.f = static_cast<float>(b.arg.i); break;
        case FieldValue::Kind::Float: a.f = b.arg.f; break;
        case FieldValue::Kind::Bool: a.b = b.arg.b; break;
        case FieldValue::Kind::Text: a.s = b.arg.text; break;
        default: break;
    }
    return a;
}

}  // namespace

// Returns the list that refreshActive filled as switched on. Each renamed id adds one message to
// clashes, and the build goes on.
std::vector<uint32_t> SceneBuilder::buildScene(std::vector<std::string>& clashes) {
    SceneInstance& si = *e_.scenes_.instance(inst_);
    const SceneDesc& desc = *si.desc;
    si.anims = buildAnimAssets(desc);
    // Sized up front with null handles, so that any valid description index can be looked up even
    // before its object exists.
    si.descToObject.assign(desc.objects.size(), HandleId{});

    Mapping m;
    m.desc = &desc;
    m.scene = &si.descToObject;
    for (size_t i = 0; i < desc.objects.size(); ++i) {
        const ObjectDesc& d = desc.objects[i];
        // The object is made before rec is taken, and rec is not kept past this turn of the loop,
        // because newObject may grow the table.
        uint32_t o = e_.newObject();
        ObjectRec& rec = e_.tables_.objects[o];
        rec.id = d.id;
        rec.name = d.name;
        rec.tag = d.tag;
        rec.layer = d.layer;
        rec.activeSelf = d.active;
        rec.isTemplate = d.isTemplate;
        rec.scene = inst_;
        rec.lpos = d.position;
        rec.lrot = Quat::euler(d.rotation);
        rec.lscale = d.scale;
        // Templates are not entered in the id table, so they can neither clash with a kept object
        // nor be found by id there.
        if (!d.isTemplate) {
            if (e_.tables_.ids.count(rec.id)) {
                // In a scene "yard", a taken id "door" becomes "yard:door". The kept object keeps
                // its entry under the plain id.
                std::string renamed = desc.name + ":" + rec.id;
                clashes.push_back("scene " + desc.name + ": id \"" + rec.id +
                                  "\" is taken by a kept object; this scene's object is \"" + renamed + "\"");
                rec.id = renamed;
            }
            e_.tables_.ids[rec.id] = o;
        }
        m.built.push_back(static_cast<int32_t>(i));
        m.local[static_cast<int32_t>(i)] = o;
        si.descToObject[i] = e_.handleOf(o);
    }
    // Linking needs its own pass, because a parent may stand later in the description than its
    // child. Children and roots keep the description's order.
    for (int32_t i : m.built) {
        const ObjectDesc& d = desc.objects[static_cast<size_t>(i)];
        uint32_t o = m.local[i];
        if (d.parent >= 0) {
            uint32_t p = m.local[d.parent];
            e_.tables_.objects[o].parent = p;
            e_.tables_.objects[p].children.push_back(o);
        } else if (!d.isTemplate) {
            // A template without a parent is left out of the roots, so it hangs nowhere in the
            // scene's tree.
            e_.tables_.roots.push_back(o);
        }
    }
    // Bindings, hinges and fields may refer to any object of the scene, so all objects must exist
    // by now.
    buildComponents(m);
    e_.tables_.orderDirty = true;
    e_.tables_.hookListsDirty = true;

    std::vector<uint32_t> on, off;
    for (int32_t i : m.built) {
        const ObjectDesc& d = desc.objects[static_cast<size_t>(i)];
        // Activity is refreshed from the roots only, after all links are in place. Template roots
        // are skipped, and the off list is not used.
        if (d.parent < 0 && !d.isTemplate) e_.refreshActive(m.local[i], on, off);
    }
    return on;
}

// Returns the copy's root, or 0 when the scene instance is gone or the object is not one that this
// scene built.
uint32_t SceneBuilder::buildCopy(uint32_t templateObject) {
    SceneInstance* found = e_.scenes_.instance(inst_);
    if (!found) return 0;
    SceneInstance& si = *found;
    const SceneDesc& desc = *si.desc;
    int32_t root = -1;
    // The generation is compared as well, so an object that has since taken over the same index is
    // not mistaken for the template.
    for (size_t i = 0; i < si.descToObject.size(); ++i)
        if (si.descToObject[i].index == templateObject && si.descToObject[i].gen == e_.tables_.objects[templateObject].gen)
            root = static_cast<int32_t>(i);
    if (root < 0) return 0;

    // The count is kept per template and raised before use: the first copy of "crate" is
    // "crate#1", the next "crate#2".
    int n = ++si.copies[templateObject];
    std::string rootId = desc.objects[static_cast<size_t>(root)].id + "#" + std::to_string(n);

    Mapping m;
    m.desc = &desc;
    m.scene = &si.descToObject;
    // The template's tree, depth first, as the description lists it.
    std::vector<int32_t> stack{root};
    while (!stack.empty()) {
        int32_t i = stack.back();
        stack.pop_back();
        m.built.push_back(i);
        const auto& ch = desc.objects[static_cast<size_t>(i)].children;
        // Children are pushed in reverse because the stack pops the last one first: for children 5
        // and 7 it pushes 7, then 5, and visits 5 first.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    for (int32_t i : m.built) {
        const ObjectDesc& d = desc.objects[static_cast<size_t>(i)];
        uint32_t o = e_.newObject();
        ObjectRec& rec = e_.tables_.objects[o];
        // The id is flat: anything below the root, at whatever depth, is the root's id plus its
        // own, such as "crate#1/lid". The count in the root's id keeps copies apart.
        rec.id = i == root ? rootId : rootId + "/" + d.id;
        rec.name = d.name;
        rec.tag = d.tag;
        rec.layer = d.layer;
        rec.activeSelf = d.active;
        rec.scene = inst_;
        rec.lpos = d.position;
        rec.lrot = Quat::euler(d.rotation);
        rec.lscale = d.scale;
        e_.tables_.ids[rec.id] = o;
        m.local[i] = o;
    }
    for (int32_t i : m.built) {
        const ObjectDesc& d = desc.objects[static_cast<size_t>(i)];
        uint32_t o = m.local[i];
        // The root is tested first because its described parent, if it has one, lies outside the
        // copy; looking it up in m.local would insert an entry of 0. The copy therefore starts as
        // a root of its own.
        if (i == root) {
            e_.tables_.roots.push_back(o);
        } else {
            uint32_t p = m.local[d.parent];
            e_.tables_.objects[o].parent = p;
            e_.tables_.objects[p].children.push_back(o);
        }
    }
    buildComponents(m);
    e_.tables_.orderDirty = true;
    e_.tables_.hookListsDirty = true;
    return m.local[root];
}

void SceneBuilder::buildComponents(const Mapping& m) {
    // Every component first, then the script fields, so that a reference to
    // a script further on in the scene finds its instance.
    std::vector<std::pair<uint32_t, const ComponentDesc*>> scripts;
    for (int32_t i : m.built) {
        const ObjectDesc& d = m.desc->objects[static_cast<size_t>(i)];
        uint32_t o = m.local.at(i);
        // Sized once before filling, so a component's slot equals its position in the description.
        e_.tables_.objects[o].comps.resize(d.components.size());
        for (size_t k = 0; k < d.components.size(); ++k) {
            buildComponent(o, static_cast<uint16_t>(k), d.components[k], m);
            // The script's index is kept and not a reference, since later scripts may still grow
            // the table.
            if (d.components[k].isScript) scripts.emplace_back(e_.tables_.objects[o].comps[k].script, &d.components[k]);
        }
    }
    for (auto [script, c] : scripts) {
        const ClassInfo* cls = e_.tables_.scripts[script].cls;
        // Marks the fields the description sets, even to null; setField has already given those
        // nulls a site.
        std::vector<bool> given(cls->fields.size(), false);
        for (const FieldSetting& fs : c->fields) {
            if (fs.field < 0 || static_cast<size_t>(fs.field) >= cls->fields.size()) continue;
            given[static_cast<size_t>(fs.field)] = true;
            setField(script, static_cast<size_t>(fs.field), fs.value, m);
        }
        // References the file leaves out remember where they came from, so
        // their first use can say which field of which script is missing.
        for (size_t f = 0; f < cls->fields.size(); ++f) {
            if (given[f]) continue;
            const FieldAccess& fa = cls->fields[f];
            // Only single references can carry a site; a list left out simply stays as the
            // instance made it.
            if (cls->schema.fields[f].kind == FieldKind::List || !fa.value.setHandle) continue;
            void* addr = fa.address(e_.tables_.scripts[script].inst);
            // A reference that the script's own construction already filled is kept.
            if (!fa.value.getHandle(addr).isNull()) continue;
            HandleId h;
            h.site = e_.newSite(script, cls->schema.fields[f].name);
            fa.value.setHandle(addr, h);
        }
    }
}

// Fills one slot with the state that may change at run time. The record also points at its
// description, so the description must outlive the component.
void SceneBuilder::buildComponent(uint32_t o, uint16_t slot, const ComponentDesc& c, const Mapping& m) {
    ComponentRec& rec = e_.tables_.objects[o].comps[slot];
    rec.desc = &c;
    rec.enabled = c.enabled;
    if (c.isScript) {
        // Count is the mark for a script; the rest of the engine tells scripts from built-in
        // components by it.
        rec.type = ComponentType::Count;
        rec.script = newScript(o, slot, c);
        return;
    }
    rec.type = c.type;
    switch (c.type) {
        case ComponentType::Text: {
            const auto& t = std::get<TextDesc>(c.settings);
            rec.state = TextState{t.text, t.color, t.size, t.rich};
            break;
        }
        case ComponentType::Panel: rec.state = ImageState{std::get<PanelDesc>(c.settings).color}; break;
        case ComponentType::Image: rec.state = ImageState{std::get<ImageDesc>(c.settings).color}; break;
        case ComponentType::Button: {
            const auto& b = std::get<ButtonDesc>(c.settings);
            // Targets go through the mapping, so a button inside a copy acts on the copy's own
            // objects.
            rec.state = ButtonState{b.interactable, bindingsOf(m, b.onClick)};
            break;
        }
        case ComponentType::Slider: {
            const auto& s = std::get<SliderDesc>(c.settings);
            rec.state = SliderState{s.min, s.max, s.value, bindingsOf(m, s.onValueChanged)};
            break;
        }
        case ComponentType::TextInput: {
            const auto& t = std::get<TextInputDesc>(c.settings);
            rec.state = TextInputState{t.text, t.placeholder};
            break;
        }
        case ComponentType::Light: rec.state = LightState{std::get<LightDesc>(c.settings).intensity}; break;
        case ComponentType::AudioSource: {
            const auto& a = std::get<AudioSourceDesc>(c.settings);
            rec.state = AudioState{a.clip, a.volume, a.loop, a.playOnAwake, false};
            break;
        }
        case ComponentType::Rigidbody:
        case ComponentType::BoxCollider:
        case ComponentType::SphereCollider:
        case ComponentType::CapsuleCollider:
        case ComponentType::MeshCollider:
        case ComponentType::CharacterBody:
        case ComponentType::HingeJoint: rec.state = physicsStateOf(c, m); break;
        case ComponentType::FirstPersonController:
            rec.state = ControllerState{std::get<FirstPersonControllerDesc>(c.settings).jumpSpeed};
            break;
        // A camera has two switches, the component's and its settings', and both must be on.
        case ComponentType::Camera: rec.enabled = c.enabled && std::get<CameraDesc>(c.settings).enabled; break;
        case ComponentType::Animator:
        case ComponentType::ClipAnimation: rec.state = animStateOf(c); break;
        default: break;
    }
}

/// A script component's record and instance; its fields are set later.
uint32_t SceneBuilder::newScript(uint32_t o, uint16_t slot, const ComponentDesc& c) {
        const ClassInfo* cls = e_.registry_.find(c.script);
    ScriptRec s;
    s.alive = true;
    s.cls = cls;
    s.object = o;
    s.slot = slot;
    uint32_t id;
    if (!e_.tables_.freeScripts.empty()) {
        id = e_.tables_.freeScripts.back();
        e_.tables_.freeScripts.pop_back();
        // A reused entry gets the old generation plus one: after 2 comes 3, so a reference that
        // still holds 2 can be told from the new script.
        s.gen = e_.tables_.scripts[id].gen + 1;
        e_.tables_.scripts[id] = s;
    } else {
        id = static_cast<uint32_t>(e_.tables_.scripts.size());
        e_.tables_.scripts.push_back(s);
    }
    e_.tables_.scripts[id].inst = cls->create();
    // The id is set only after create() has returned, so a script's constructor cannot rely on it.
    ScriptAccess::setId(*e_.tables_.scripts[id].inst, id);
    return id;
}

// A target is stored as index and generation, so that a binding can tell its target from a later
// object at the same index.
std::vector<Binding> SceneBuilder::bindingsOf(const Mapping& m, const std::vector<BindingDesc>& list) {
    std::vector<Binding> out;
    for (const BindingDesc& b : list) {
        Binding x;
        HandleId h = m.handle(e_, b.target);
        x.target = h.index;
        x.targetGen = h.gen;
        x.script = b.script;
        x.action = b.action;
        x.param = b.param;
        x.hasArg = b.hasArg;
        x.arg = argOf(b);
        out.push_back(std::move(x));
    }
    return out;
}

/// Colliders, bodies, character bodies and hinges: the state scripts may change.
PhysicsState SceneBuilder::physicsStateOf(const ComponentDesc& c, const Mapping& m) {
    // Fields that the component's type does not use keep their defaults.
    PhysicsState p;
    switch (c.type) {
        case ComponentType::Rigidbody: {
            const auto& r = std::get<RigidbodyDesc>(c.settings);
            p.kinematic = r.kinematic;
            p.gravity = r.gravity;
            p.mass = r.mass;
            break;
        }
        case ComponentType::HingeJoint: {
            const auto& h = std::get<HingeJointDesc>(c.settings);
            p.useMotor = h.useMotor;
            p.motor = h.motor;
            HandleId other = m.handle(e_, h.connectedBody);  // inside a copy: the copy's own
            p.connected = other.index;
            p.connectedGen = other.gen;
            break;
        }
        case ComponentType::CharacterBody: break;
        default:  // the colliders
            // The compile-time test lets one visitor accept every settings type; a type without a
            // trigger member leaves the default.
            std::visit([&](const auto& d) {
                if constexpr (requires { d.trigger; }) p.trigger = d.trigger;
            }, c.settings);
            break;
    }
    return p;
}

/// An Animator's machine or a ClipAnimation's clips, from the scene's shared assets.
ComponentState SceneBuilder::animStateOf(const ComponentDesc& c) {
    const std::shared_ptr<AnimAssets> anims = e_.scenes_.instance(inst_)->anims;
    if (c.type == ComponentType::Animator) {
        const auto& a = std::get<AnimatorDesc>(c.settings);
        auto it = anims->machines.find(a.controller);
        // An unknown controller gives an empty machine and not null, so an AnimatorState is built
        // around a real definition either way.
        std::shared_ptr<const anim::MachineDef> def =
            it == anims->machines.end() ? std::make_shared<anim::MachineDef>() : it->second;
        return AnimatorState{std::make_shared<anim::Animator>(def, c.enabled)};
    }
    const auto& a = std::get<ClipAnimationDesc>(c.settings);
    std::vector<std::shared_ptr<const anim::ClipDef>> clips;
    // Clips that are not among the scene's assets are dropped, so the list can be shorter than
    // described; the others keep their order.
    for (const std::string& k : a.clips) {
        auto it = anims->clips.find(k);
        if (it != anims->clips.end()) clips.push_back(it->second);
    }
    // Stays null when the default clip is unknown. It is looked up by itself, so it need not be in
    // the list above.
    std::shared_ptr<const anim::ClipDef> def;
    if (auto it = anims->clips.find(a.defaultClip); it != anims->clips.end()) def = it->second;
    return ClipState{std::make_shared<anim::ClipPlayer>(std::move(clips), def, c.enabled)};
}

// Writes straight into the script instance's memory through the class's field table. The kind
// decides which type the address is cast to, so the schema has to agree with the C++ member.
void SceneBuilder::setField(uint32_t script, size_t field, const FieldValue& v, const Mapping& m) {
    ScriptRec& s = e_.tables_.scripts[script];
    const FieldAccess& fa = s.cls->fields[field];
    const FieldSchema& schema = s.cls->schema.fields[field];
    void* addr = fa.address(s.inst);

    // One value of the field's element kind at `at`.
    auto setOne = [&](void* at, const FieldValue& x) {
        const ValueOps& ops = fa.value;
        switch (ops.kind) {
            case FieldKind::Int: *static_cast<int32_t*>(at) = x.i; break;
            // A whole number in the file is accepted for a float field: 3 is stored as 3.0.
            case FieldKind::Float:
                *static_cast<float*>(at) = x.kind == FieldValue::Kind::Int ? static_cast<float>(x.i) : x.f;
                break;
            case FieldKind::Bool: *static_cast<bool*>(at) = x.b; break;
            case FieldKind::Text: *static_cast<std::string*>(at) = x.text; break;
            case FieldKind::Vec3: *static_cast<Vec3*>(at) = x.vec; break;
            case FieldKind::Color: *static_cast<Color*>(at) = x.color; break;
            case FieldKind::LayerMask: static_cast<LayerMask*>(at)->mask = x.i; break;
            case FieldKind::Enum: ops.setEnum(at, x.i); break;
            case FieldKind::Material: static_cast<Material*>(at)->key = x.text; break;
            case FieldKind::Clip: static_cast<AudioClip*>(at)->key = x.text; break;
            case FieldKind::Object:
            case FieldKind::Transform:
            case FieldKind::Template:
            case FieldKind::Component:
            case FieldKind::Script: {
                // A value that is not an object reference becomes index -1, which the mapping
                // turns into a null handle.
                HandleId h = m.handle(e_, x.kind == FieldValue::Kind::Object ? x.object : -1);
                if (h.isNull()) {
                    // Left null in the file: its first use reports it.
                    h = {};
                    h.site = e_.newSite(script, schema.name);
                } else if (ops.kind == FieldKind::Component || ops.kind == FieldKind::Script) {
                    const ObjectRec* target = e_.object(h.index);
                    // This slot means that no component matched. It stays when the target object
                    // is gone or lacks the wanted component, so the handle still names the object.
                    h.slot = 0xFFFF;
                    if (target) {
                        // The first match wins: with a Rigidbody, a BoxCollider and a
                        // SphereCollider in that order, a collider field gets slot 1.
                        for (size_t k = 0; k < target->comps.size(); ++k) {
                            const ComponentRec& c = target->comps[k];
                            bool hit = false;
                            if (ops.kind == FieldKind::Script) {
                                // Scripts are matched by the exact key of their class.
                                hit = c.type == ComponentType::Count && e_.tables_.scripts[c.script].cls->key == ops.scriptKey;
                            } else if (ops.component == ComponentType::BoxCollider) {
                                // BoxCollider as the wanted type stands for any collider.
                                hit = isCollider(c.type);
                            } else if (ops.component == ComponentType::Image) {
                                // An Image field accepts a Panel too, as both hold an ImageState.
                                hit = c.type == ComponentType::Image || c.type == ComponentType::Panel;
                            } else {
                                hit = c.type == ops.component;
                            }
                            if (hit) {
                                h.slot = static_cast<uint16_t>(k);
                                break;
                            }
                        }
                    }
                }
                ops.setHandle(at, h);
                break;
            }
            default: break;
        }
    };

    if (schema.kind == FieldKind::List) {
        // The list gets its final size before any element is written, because resizing may move
        // the elements and setOne needs their final addresses.
        fa.listResize(addr, v.list.size());
        for (size_t i = 0; i < v.list.size(); ++i) setOne(fa.listElement(addr, i), v.list[i]);
    } else {
        setOne(addr, v);
    }
}

}  // namespace dusk::engine
