// What platform/ declares, on top of the engine that is running. Every call
// through a handle checks its target first: a destroyed or missing target
// makes the call do nothing and return a neutral value, and a reference the
// scene left unset reports itself once (Engine::resolve).

#include <cmath>

#include "engine/core/anim_bridge.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_desc.h"
#include "engine/trace/format.h"
#include "platform/audio.h"
#include "platform/format.h"
#include "platform/handles.h"
#include "platform/script.h"
#include "platform/services.h"

namespace dusk {

using engine::ComponentRec;
using engine::ComponentType;
using engine::currentEngine;
using engine::Engine;
using engine::ObjectRec;

namespace {

// Carries the script-facing calls over to the running engine. A handle call first turns its id
// into an object or component record through obj(), comp() or stateOf(), then reads the record
// directly, or passes a change to the engine by object index and slot. Service calls need no
// target and go straight to the engine or one of its parts. Without a running engine, queries
// return fixed defaults and commands do nothing. The engine is looked up again on each call, so
// handles hold ids and no pointers into its tables.
Engine* eng() { return currentEngine(); }

// The object a handle names, or null. Reports an unset reference once.
ObjectRec* obj(HandleId id) {
    Engine* e = eng();
    return e ? e->resolve(id) : nullptr;
}

// Null covers three cases alike: no engine, a target that does not resolve, and a component whose
// state variant holds another type. Callers therefore need a single test.
template <class State>
State* stateOf(HandleId id, ComponentType want) {
    Engine* e = eng();
    if (!e) return nullptr;
    ComponentRec* c = e->resolveComponent(id, want);
    return c ? std::get_if<State>(&c->state) : nullptr;
}

// For callers that need the whole record, for instance to hand it to the engine, and not just its
// state. ComponentType::Count is passed where the kind does not matter.
ComponentRec* comp(HandleId id, ComponentType want) {
    Engine* e = eng();
    return e ? e->resolveComponent(id, want) : nullptr;
}

// Clears the component slot and the reference site, so a handle to a component becomes a handle to
// the object that owns it. The remaining fields still identify the same object.
HandleId objectHandle(HandleId id) {
    HandleId h = id;
    h.slot = 0;
    h.site = 0;
    return h;
}

}  // namespace

std::string formatFixed(double value, int decimals) { return engine::formatFixed(value, decimals); }

// ---- Script base, routines, references --------------------------------------------------

namespace detail {

void routineWait(uint32_t routine, WaitKind kind, double seconds) {
    if (Engine* e = eng()) e->routineWait(routine, kind, seconds);
}

void* resolveScript(HandleId id, ScriptTypeKey type) {
    Engine* e = eng();
    return e ? e->resolveScript(id, type) : nullptr;
}

HandleId scriptHandle(const Script* script) {
    Engine* e = eng();
    engine::ScriptRec* s = e && script ? e->scriptRec(script->scriptId()) : nullptr;
    // The record found under the id must still belong to this very script instance; otherwise the
    // handle would name a different script.
    if (!s || s->inst != script) return {};
    HandleId h = e->handleOf(s->object);
    h.slot = s->slot;
    return h;
}

}  // namespace detail

GameObject Script::gameObject() const {
    Engine* e = eng();
    engine::ScriptRec* s = e ? e->scriptRec(self_) : nullptr;
    return s ? GameObject(e->handleOf(s->object)) : GameObject{};
}

Transform Script::transform() const { return gameObject().transform(); }

bool Script::enabled() const {
    Engine* e = eng();
    engine::ScriptRec* s = e ? e->scriptRec(self_) : nullptr;
    if (!s) return false;
    // The enabled flag lives in the owner's component slot, not in the script record, so it is
    // reached through the object and shared with ComponentHandle::enabled().
    return e->object(s->object)->comps[s->slot].enabled;
}

void Script::setEnabled(bool on) const {
    Engine* e = eng();
    engine::ScriptRec* s = e ? e->scriptRec(self_) : nullptr;
    if (s) e->setEnabled(s->object, s->slot, on);
}

void Script::invoke(std::string_view method, float seconds) const {
    if (Engine* e = eng()) e->invoke(self_, method, seconds);
}

void Script::startRoutine(Routine routine) const {
    // release() takes the coroutine out of the Routine wrapper, so from here on this function owns
    // it: it must be destroyed below when there is no engine, or passed on to the engine.
    auto h = routine.release();
    Engine* e = eng();
    if (!e) {
        if (h) h.destroy();
        return;
    }
    e->startRoutine(self_, h);
}

bool AsyncOperation::isDone() const {
    Engine* e = eng();
    // An id of 0 stands for no operation, as background loads are numbered from 1. An operation
    // without one reads as not done, with progress 0.
    return e && id_ && e->asyncDone(id_);
}

float AsyncOperation::progress() const {
    Engine* e = eng();
    return e && id_ ? e->asyncProgress(id_) : 0.0f;
}

// ---- Objects and transforms ------------------------------------------------------------------

bool GameObject::valid() const {
    Engine* e = eng();
    // Uses the quiet lookup, so a script can test a reference it expects may be unset without
    // causing the report that obj() would make.
    return e && e->resolveQuiet(id_);
}

void GameObject::setActive(bool active) const {
    // The lookup serves as the check that the target still exists; after it, the index alone is
    // enough for the engine. The other setters follow the same pattern.
    if (obj(id_)) eng()->setActive(id_.index, active);
}

bool GameObject::activeSelf() const {
    ObjectRec* o = obj(id_);
    return o && o->activeSelf;
}

bool GameObject::activeInHierarchy() const {
    ObjectRec* o = obj(id_);
    return o && o->activeInHierarchy;
}

std::string GameObject::id() const {
    ObjectRec* o = obj(id_);
    return o ? o->id : std::string();
}

std::string GameObject::name() const {
    ObjectRec* o = obj(id_);
    return o ? o->name : std::string();
}

std::string GameObject::tag() const {
    ObjectRec* o = obj(id_);
    return o ? o->tag : std::string();
}

bool GameObject::compareTag(std::string_view tag) const {
    ObjectRec* o = obj(id_);
    return o && o->tag == tag;
}

int GameObject::layer() const {
    ObjectRec* o = obj(id_);
    // The fallback 0 is also the number of the \"Default\" layer, so a missing object cannot be
    // told from one on that layer by this value.
    return o ? o->layer : 0;
}

void GameObject::setLayer(int layer) const {
    if (obj(id_)) eng()->setLayer(id_.index, layer);
}

Transform GameObject::transform() const {
    Engine* e = eng();
    if (!e) return {};
    if (id_.isNull()) return Transform(id_);  // keeps the unset site for its first use
    // A target that is gone gives an empty Transform. The quiet lookup keeps this conversion from
    // counting as a use of the reference.
    return e->resolveQuiet(id_) ? Transform(objectHandle(id_)) : Transform{};
}

bool Transform::valid() const {
    Engine* e = eng();
    return e && e->resolveQuiet(id_);
}

GameObject Transform::gameObject() const {
    return obj(id_) ? GameObject(objectHandle(id_)) : GameObject{};
}

Vec3 Transform::position() const { return obj(id_) ? eng()->worldPosition(id_.index) : Vec3{}; }
void Transform::setPosition(Vec3 p) const {
    if (obj(id_)) eng()->setWorldPosition(id_.index, p);
}
Vec3 Transform::localPosition() const {
    ObjectRec* o = obj(id_);
    return o ? o->lpos : Vec3{};
}
void Transform::setLocalPosition(Vec3 p) const {
    // setLocalPose takes position, rotation and scale as pointers; null marks the parts this call
    // does not set. The rotation and scale setters use the same call with their own part filled
    // in.
    if (obj(id_)) eng()->setLocalPose(id_.index, &p, nullptr, nullptr);
}
Quat Transform::rotation() const { return obj(id_) ? eng()->worldRotation(id_.index) : Quat{}; }
void Transform::setRotation(Quat q) const {
    if (obj(id_)) eng()->setWorldRotation(id_.index, q);
}
Quat Transform::localRotation() const {
    ObjectRec* o = obj(id_);
    return o ? o->lrot : Quat{};
}
void Transform::setLocalRotation(Quat q) const {
    if (obj(id_)) eng()->setLocalPose(id_.index, nullptr, &q, nullptr);
}
// Angles are derived from the stored quaternion, which keeps the turn and not the numbers it was
// made from. A script that sets 370 degrees should not count on reading 370 back.
Vec3 Transform::eulerAngles() const { return rotation().toEuler(); }
void Transform::setEulerAngles(Vec3 d) const { setRotation(Quat::euler(d)); }
Vec3 Transform::localEulerAngles() const { return localRotation().toEuler(); }
void Transform::setLocalEulerAngles(Vec3 d) const { setLocalRotation(Quat::euler(d)); }
Vec3 Transform::localScale() const {
    ObjectRec* o = obj(id_);
    return o ? o->lscale : Vec3{};
}
void Transform::setLocalScale(Vec3 s) const {
    if (obj(id_)) eng()->setLocalPose(id_.index, nullptr, nullptr, &s);
}

// The check is needed although rotation() has its own fallback: for a missing object that fallback
// would still be applied to the axis, and the result would not be the neutral Vec3{}.
Vec3 Transform::forward() const { return obj(id_) ? rotation().rotate({0, 0, 1}) : Vec3{}; }
Vec3 Transform::right() const { return obj(id_) ? rotation().rotate({1, 0, 0}) : Vec3{}; }
Vec3 Transform::up() const { return obj(id_) ? rotation().rotate({0, 1, 0}) : Vec3{}; }

void Transform::lookAt(Vec3 target) const {
    if (!obj(id_)) return;
    Vec3 d = target - position();
    // A target at the object's own position gives no direction to normalize, so the present
    // rotation is kept.
    if (d.length() <= 0) return;
    setRotation(Quat::lookRotation(d.normalized()));
}

void Transform::lookAt(const Transform& target) const {
    // Both ends are checked here. A missing target would otherwise report its position as Vec3{},
    // and the object would turn towards that point.
    if (!obj(id_) || !obj(target.id_)) return;
    lookAt(target.position());
}

void Transform::rotateAboutUp(float degrees) const {
    if (!obj(id_)) return;
    // About the object's own up axis: a local turn about y.
    setLocalRotation((localRotation() * Quat::axisAngle({0, 1, 0}, degrees)).normalized());
}

// Turns the object about its own axes. The quaternion for the last angles is kept on the object
// record, so a script that turns by the same amount every frame does not convert the angles again.
void Transform::rotate(Vec3 degrees) const {
    ObjectRec* o = obj(id_);
    if (!o) return;
    // hasTurn covers the first call, when turnDegrees holds nothing that was asked for yet. The
    // three cached fields must change together, or a later call would reuse a turn that does not
    // match its angles.
    if (!o->hasTurn || !engine::sameBits(o->turnDegrees, degrees)) {
        o->turn = Quat::euler(degrees);
        o->turnDegrees = degrees;
        o->hasTurn = true;
    }
    // The turn stands on the right of the local rotation, which applies it in the object's own
    // frame, as in rotateAboutUp().
    const Quat q = (o->lrot * o->turn).normalized();
    eng()->setLocalPose(id_.index, nullptr, &q, nullptr);
}

Transform Transform::parent() const {
    ObjectRec* o = obj(id_);
    // A parent index of 0 means the object is a root, and the result is then an empty Transform.
    return o && o->parent ? Transform(eng()->handleOf(o->parent)) : Transform{};
}

void Transform::setParent(const Transform& parent, bool keepWorldPose) const {
    if (!obj(id_)) return;
    uint32_t p = 0;
    // A null parent is a valid request and leaves p at 0, which makes the object a root. It is
    // tested before obj(), which would report it as an unset reference.
    if (!parent.id_.isNull()) {
        if (!obj(parent.id_)) return;  // a parent that is gone: leave it where it is
        p = parent.id_.index;
    }
    eng()->setParent(id_.index, p, keepWorldPose);
}

int Transform::childCount() const {
    ObjectRec* o = obj(id_);
    return o ? static_cast<int>(o->children.size()) : 0;
}

Transform Transform::child(int i) const {
    ObjectRec* o = obj(id_);
    // An index out of range gives an empty Transform: with 3 children, 0 to 2 are accepted, while
    // -1 and 3 are not.
    if (!o || i < 0 || static_cast<size_t>(i) >= o->children.size()) return {};
    return Transform(eng()->handleOf(o->children[static_cast<size_t>(i)]));
}

// ---- Components -------------------------------------------------------------------------------

bool ComponentHandle::valid() const { return comp(id_, ComponentType::Count) != nullptr; }
GameObject ComponentHandle::gameObject() const {
    // The base handle does not know which kind of component it names, so it asks with Count and
    // accepts what the slot holds.
    return comp(id_, ComponentType::Count) ? GameObject(objectHandle(id_)) : GameObject{};
}
Transform ComponentHandle::transform() const {
    return comp(id_, ComponentType::Count) ? Transform(objectHandle(id_)) : Transform{};
}
bool ComponentHandle::enabled() const {
    ComponentRec* c = comp(id_, ComponentType::Count);
    return c && c->enabled;
}
void ComponentHandle::setEnabled(bool on) const {
    if (comp(id_, ComponentType::Count)) eng()->setEnabled(id_.index, id_.slot, on);
}

std::string Text::text() const {
    if (auto* t = stateOf<engine::TextState>(id_, ComponentType::Text)) return t->text;
    return {};
}
void Text::setText(std::string_view s) const {
    // Text goes through the engine, which gets the record and the owner's index, whereas
    // setColor() below writes the state in place and makes no further engine call.
    if (ComponentRec* c = comp(id_, ComponentType::Text)) eng()->setText(*c, id_.index, s);
}
Color Text::color() const {
    auto* t = stateOf<engine::TextState>(id_, ComponentType::Text);
    return t ? t->color : Color{};
}
void Text::setColor(Color c) const {
    if (auto* t = stateOf<engine::TextState>(id_, ComponentType::Text)) t->color = c;
}

Color Image::color() const {
    auto* t = stateOf<engine::ImageState>(id_, ComponentType::Image);
    return t ? t->color : Color{};
}
void Image::setColor(Color c) const {
    if (auto* t = stateOf<engine::ImageState>(id_, ComponentType::Image)) t->color = c;
}

bool Button::interactable() const {
    auto* b = stateOf<engine::ButtonState>(id_, ComponentType::Button);
    return b && b->interactable;
}
void Button::setInteractable(bool on) const {
    if (ComponentRec* c = comp(id_, ComponentType::Button)) eng()->setButtonInteractable(*c, id_.index, on);
}

float Slider::value() const {
    auto* s = stateOf<engine::SliderState>(id_, ComponentType::Slider);
    return s ? s->value : 0.0f;
}
void Slider::setValue(float v) const {
    if (ComponentRec* c = comp(id_, ComponentType::Slider)) eng()->setSlider(*c, id_.index, v, true);
}
float Slider::minValue() const {
    auto* s = stateOf<engine::SliderState>(id_, ComponentType::Slider);
    return s ? s->min : 0.0f;
}
float Slider::maxValue() const {
    auto* s = stateOf<engine::SliderState>(id_, ComponentType::Slider);
    return s ? s->max : 0.0f;
}

std::string TextInput::text() const {
    auto* t = stateOf<engine::TextInputState>(id_, ComponentType::TextInput);
    return t ? t->text : std::string();
}
void TextInput::setText(std::string_view s) const {
    if (ComponentRec* c = comp(id_, ComponentType::TextInput)) eng()->setText(*c, id_.index, s);
}

// ---- Animation -----------------------------------------------------------------------------------

namespace {
// Returns a shared pointer by value, so the animator stays alive for the whole call even if
// something run during it removes the component. Null when the component or its runtime part is
// missing.
std::shared_ptr<engine::anim::Animator> animatorOf(HandleId id) {
    auto* a = stateOf<engine::AnimatorState>(id, ComponentType::Animator);
    return a ? a->rt : nullptr;
}
std::shared_ptr<engine::anim::ClipPlayer> clipsOf(HandleId id) {
    auto* a = stateOf<engine::ClipState>(id, ComponentType::ClipAnimation);
    return a ? a->rt : nullptr;
}
}  // namespace

void Animator::play(std::string_view state) const {
    if (auto a = animatorOf(id_)) {
        // The host ties the animator to the object it acts on. It is built for this one call and
        // lives on the stack, so it is passed along and not stored here.
        engine::ComponentAnimHost host(*eng(), id_.index);
        a->play(state, host);
    }
}
void Animator::setBool(std::string_view param, bool value) const {
    if (auto a = animatorOf(id_)) {
        engine::ComponentAnimHost host(*eng(), id_.index);
        a->setBool(param, value, host);
    }
}
bool Animator::getBool(std::string_view param) const {
    auto a = animatorOf(id_);
    return a && a->getBool(param);
}
float Animator::normalizedTime() const {
    auto a = animatorOf(id_);
    return a ? static_cast<float>(a->normalizedTime()) : 0.0f;
}
std::string Animator::currentState() const {
    auto a = animatorOf(id_);
    return a ? std::string(a->currentState()) : std::string();
}
bool Animator::isInState(std::string_view state) const {
    auto a = animatorOf(id_);
    // Without an animator this is false for every name, the empty one included, which comparing
    // with the result of currentState() would not give.
    return a && a->currentState() == state;
}

void ClipAnimation::play() const {
    if (auto p = clipsOf(id_)) {
        engine::ComponentAnimHost host(*eng(), id_.index);
        p->play(host);
    }
}
void ClipAnimation::play(std::string_view clip) const {
    if (auto p = clipsOf(id_)) {
        engine::ComponentAnimHost host(*eng(), id_.index);
        p->play(clip, host);
    }
}
void ClipAnimation::stop() const {
    // Stopping takes no host, unlike the calls that start a clip or change its speed or time.
    if (auto p = clipsOf(id_)) p->stop();
}
bool ClipAnimation::isPlaying() const {
    auto p = clipsOf(id_);
    return p && p->isPlaying();
}
std::string ClipAnimation::defaultClip() const {
    auto p = clipsOf(id_);
    return p ? std::string(p->defaultClip()) : std::string();
}
float ClipAnimation::speed(std::string_view clip) const {
    auto p = clipsOf(id_);
    return p ? p->speed(clip) : 0.0f;
}
void ClipAnimation::setSpeed(std::string_view clip, float speed) const {
    if (auto p = clipsOf(id_)) {
        engine::ComponentAnimHost host(*eng(), id_.index);
        p->setSpeed(clip, speed, host);
    }
}
float ClipAnimation::normalizedTime(std::string_view clip) const {
    auto p = clipsOf(id_);
    return p ? static_cast<float>(p->normalizedTime(clip)) : 0.0f;
}
void ClipAnimation::setNormalizedTime(std::string_view clip, float t) const {
    if (auto p = clipsOf(id_)) {
        engine::ComponentAnimHost host(*eng(), id_.index);
        p->setNormalizedTime(clip, t, host);
    }
}

// ---- Physics and rendering handles ------------------------------------------------------------------

bool Collider::isTrigger() const {
    // BoxCollider stands for the whole collider family in this lookup, so the record that comes
    // back may have another type, such as CharacterBody. That is why c->type is tested afterwards.
    ComponentRec* c = comp(id_, ComponentType::BoxCollider);
    auto* p = c ? std::get_if<engine::PhysicsState>(&c->state) : nullptr;
    return p && p->trigger && c->type != ComponentType::CharacterBody;
}
void Collider::setTrigger(bool on) const {
    ComponentRec* c = comp(id_, ComponentType::BoxCollider);
    auto* p = c ? std::get_if<engine::PhysicsState>(&c->state) : nullptr;
    // Setting the present value returns before the character body test, so it neither reports an
    // error nor marks the physics state dirty.
    if (!p || p->trigger == on) return;
    if (c->type == ComponentType::CharacterBody) {
        eng()->error("a character body cannot be a trigger");
        return;
    }
    // The pairs it is in end after the next step; new ones form as the other kind.
    p->trigger = on;
    eng()->physics().markDirty();
}

float Light::intensity() const {
    auto* l = stateOf<engine::LightState>(id_, ComponentType::Light);
    return l ? l->intensity : 0.0f;
}
void Light::setIntensity(float v) const {
    if (ComponentRec* c = comp(id_, ComponentType::Light)) eng()->setLightIntensity(*c, id_.index, v);
}

// ---- Lookups -------------------------------------------------------------------------------------------

namespace detail {

// Returns the first match in slot order, or an empty handle. \"Collider\" is a family name that
// matches several types; other names are translated to a single type.
HandleId findComponent(HandleId object, std::string_view kind) {
    ObjectRec* o = obj(object);
    if (!o) return {};
    const bool anyCollider = kind == "Collider";
    const ComponentType want = anyCollider ? ComponentType::Count : engine::componentTypeFromName(kind);
    for (size_t i = 0; i < o->comps.size(); ++i) {
        ComponentType t = o->comps[i].type;
        // Script slots have type Count, so the t != Count test keeps a kind that translates to
        // Count from matching a script. A request for Image also accepts a Panel: with a Panel in
        // slot 1 and an Image in slot 2, slot 1 is returned.
        bool hit = anyCollider ? (t == ComponentType::BoxCollider || t == ComponentType::SphereCollider ||
                                  t == ComponentType::CapsuleCollider || t == ComponentType::MeshCollider ||
                                  t == ComponentType::CharacterBody)
                               : (t == want && t != ComponentType::Count) ||
                                     (want == ComponentType::Image && t == ComponentType::Panel);
        if (hit) {
            HandleId h = objectHandle(object);
            // The handle is the object's own with the slot filled in, so it stops resolving when
            // the object goes.
            h.slot = static_cast<uint16_t>(i);
            return h;
        }
    }
    return {};
}

// Fills out with script instances in slot order and returns how many were written, not how many
// exist: with 3 scripts and max 2 it returns 2. The caller must provide room for max pointers.
size_t scriptsOn(HandleId object, Script** out, size_t max) {
    ObjectRec* o = obj(object);
    if (!o) return 0;
    size_t n = 0;
    for (const ComponentRec& c : o->comps) {
        if (c.type != ComponentType::Count || n == max) continue;
        if (engine::ScriptRec* s = eng()->scriptRec(c.script)) out[n++] = s->inst;
    }
    return n;
}

}  // namespace detail

GameObject Collider::attachedRigidbodyObject() const {
    if (!comp(id_, ComponentType::BoxCollider)) return {};
    Engine* e = eng();
    // Walks from the collider's own object up to the root, where parent is 0, so the nearest
    // Rigidbody wins and one on the same object comes first. The enabled flag is not considered.
    for (uint32_t o = id_.index; o; o = e->object(o)->parent)
        for (const ComponentRec& c : e->object(o)->comps)
            if (c.type == ComponentType::Rigidbody) return GameObject(e->handleOf(o));
    return {};
}

// Expects pixels with the origin at the bottom left; p.z is ignored. The ray starts at the
// camera's position, not at a near plane, and its direction has length 1.
Ray Camera::screenPointToRay(Vec3 p) const {
    ComponentRec* c = comp(id_, ComponentType::Camera);
    if (!c) return {};
    Engine* e = eng();
    float fov = 60;
    // The field of view comes from the scene description; 60 degrees applies to a camera that has
    // none.
    if (c->desc) fov = std::get<engine::CameraDesc>(c->desc->settings).fov;
    const float w = static_cast<float>(e->screenWidth()), h = static_cast<float>(e->screenHeight());
    // Half the height of the view at distance 1, so fov is the vertical angle: 60 degrees gives
    // tan(30) = 0.577.
    const float t = std::tan(fov * 0.5f * 3.14159265358979f / 180.0f);
    // Camera space: x right, y up, z forward; the point's own pixel, not a corner.
    Vec3 local{(2 * p.x / w - 1) * t * (w / h), (2 * p.y / h - 1) * t, 1};
    Ray r;
    r.origin = e->worldPosition(id_.index);
    r.direction = e->worldRotation(id_.index).rotate(local.normalized()).normalized();
    return r;
}

// ---- Audio -----------------------------------------------------------------------------------------------

void AudioSource::play() const {
    if (ComponentRec* c = comp(id_, ComponentType::AudioSource)) eng()->audio().play(*c, id_.index);
}
void AudioSource::stop() const {
    if (ComponentRec* c = comp(id_, ComponentType::AudioSource)) eng()->audio().stop(*c, id_.index);
}
bool AudioSource::isPlaying() const {
    auto* a = stateOf<engine::AudioState>(id_, ComponentType::AudioSource);
    return a && a->playing;
}
void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) const {
    if (ComponentRec* c = comp(id_, ComponentType::AudioSource)) eng()->audio().oneShot(*c, id_.index, clip.key, volumeScale);
}
float AudioSource::volume() const {
    auto* a = stateOf<engine::AudioState>(id_, ComponentType::AudioSource);
    return a ? a->volume : 0.0f;
}
void AudioSource::setVolume(float v) const {
    if (ComponentRec* c = comp(id_, ComponentType::AudioSource)) eng()->audio().setVolume(*c, id_.index, v);
}
AudioClip AudioSource::clip() const {
    auto* a = stateOf<engine::AudioState>(id_, ComponentType::AudioSource);
    return a ? AudioClip{a->clip} : AudioClip{};
}
void AudioSource::setClip(const AudioClip& clip) const {
    // Changes the stored key and nothing else: the audio part is not called, so this line neither
    // starts nor stops a sound.
    if (auto* a = stateOf<engine::AudioState>(id_, ComponentType::AudioSource)) a->clip = clip.key;
}

void Audio::playClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    // Needs no AudioSource and no handle, so the running engine is the sole condition.
    if (eng()) eng()->audio().atPoint(clip.key, position, volume);
}

// ---- Services ------------------------------------------------------------------------------------------

double Time::time() { return eng() ? eng()->gameTime() : 0.0; }
// Without an engine the scale is 1 and not 0, so code that multiplies by it behaves as at normal
// speed.
float Time::timeScale() { return eng() ? eng()->timeScale() : 1.0f; }
void Time::setTimeScale(float s) {
    if (eng()) eng()->setTimeScale(s);
}
int64_t Time::frameCount() { return eng() ? eng()->frame() : 0; }

void Scenes::load(std::string_view name) {
    // This records the request and returns, so the calling script goes on in the old scene; the
    // switch follows at the end of the frame. A name that fails to load leaves the current scene
    // running.
    if (eng()) eng()->scenes().loadImmediate(name);
}
AsyncOperation Scenes::loadAsync(std::string_view name) {
    // The operation is returned even when the load fails at once; it then stays at not done with
    // progress 0, so a script that waits for isDone() alone would wait forever.
    return eng() ? AsyncOperation(eng()->loadBackground(name)) : AsyncOperation{};
}
void Scenes::keepAcrossScenes(const GameObject& object) {
    // handleId() is resolved first because keep() takes a bare index, which by itself could not
    // show that the object is gone.
    if (obj(object.handleId())) eng()->keep(object.handleId().index);
}

void Objects::destroy(const GameObject& object, float seconds) {
    if (obj(object.handleId())) eng()->destroy(object.handleId().index, seconds);
}
GameObject Objects::instantiate(const Template& templ, Vec3 position, Quat rotation) {
    // The template id is not checked here: the engine resolves it and decides what a missing
    // template gives.
    return eng() ? GameObject(eng()->instantiate(templ.id, position, rotation)) : GameObject{};
}

// The caller's fallback serves both for a missing engine and, through storeGet, for the lookup
// itself; hasKey() tells a stored value from an equal fallback.
int32_t Store::getInt(std::string_view key, int32_t fallback) { return eng() ? eng()->storeGet(key, fallback) : fallback; }
bool Store::hasKey(std::string_view key) { return eng() && eng()->storeHas(key); }
void Store::setInt(std::string_view key, int32_t value) {
    if (eng()) eng()->storeSet(key, value);
}

bool Input::keyDown(std::string_view key) { return eng() && eng()->keyDown(key); }
bool Input::mouseButtonDown(int button) { return eng() && eng()->mouseDown(button); }
bool Input::keyboardDown(std::string_view key) { return eng() && eng()->keyboardDown(key); }

void Quality::setLevel(int level) {
    if (eng()) eng()->settings().setQuality(level);
}
// The values given without an engine are fixed here: level 2, 4 samples and soft shadows. They are
// separate from what the settings object holds once an engine runs.
int Quality::level() { return eng() ? eng()->settings().quality() : 2; }
void Quality::setAntiAliasing(int samples) {
    if (eng()) eng()->settings().setAntiAliasing(samples);
}
int Quality::antiAliasing() { return eng() ? eng()->settings().antiAliasing() : 4; }
void Quality::setShadows(ShadowQuality q) {
    if (eng()) eng()->settings().setShadows(q);
}
ShadowQuality Quality::shadows() { return eng() ? eng()->settings().shadows() : ShadowQuality::Soft; }

void Rendering::setSkybox(const Material& sky) {
    if (eng()) eng()->setSkybox(sky.key);
}
Material Rendering::skybox() { return eng() ? Material{eng()->skybox()} : Material{}; }

// 1280 by 720 without an engine keeps both sizes above zero, so a script may divide by them.
int Screen::width() { return eng() ? eng()->screenWidth() : 1280; }
int Screen::height() { return eng() ? eng()->screenHeight() : 720; }

void Application::quit() {
    if (eng()) eng()->quit();
}
void Application::openUrl(std::string_view address) {
    if (eng()) eng()->openUrl(address);
}
void Application::setTargetFrameRate(int fps) {
    if (eng()) eng()->settings().setTargetFrameRate(fps);
}
int Application::targetFrameRate() { return eng() ? eng()->settings().targetFrameRate() : -1; }

void Cursor::setLockMode(CursorLock mode) {
    // The first argument selects the cursor: false for this one, true for TouchCursor. An empty
    // optional leaves that property as it is, so lock mode and visibility can be set
    // independently.
    if (eng()) eng()->settings().setCursor(false, mode, std::nullopt);
}
CursorLock Cursor::lockMode() { return eng() ? eng()->settings().cursorLock(false) : CursorLock::None; }
void Cursor::setVisible(bool visible) {
    if (eng()) eng()->settings().setCursor(false, std::nullopt, visible);
}
// Visible is the answer without an engine, hence the negated test, where other yes or no queries
// here answer false.
bool Cursor::visible() { return !eng() || eng()->settings().cursorVisible(false); }

void TouchCursor::setLockMode(CursorLock mode) {
    // The same settings call with true, so the touch cursor keeps its own lock mode and
    // visibility.
    if (eng()) eng()->settings().setCursor(true, mode, std::nullopt);
}
CursorLock TouchCursor::lockMode() { return eng() ? eng()->settings().cursorLock(true) : CursorLock::None; }
void TouchCursor::setVisible(bool visible) {
    if (eng()) eng()->settings().setCursor(true, std::nullopt, visible);
}
bool TouchCursor::visible() { return !eng() || eng()->settings().cursorVisible(true); }

void Log::write(std::string_view message) {
    if (eng()) eng()->log(message);
}

// Without an engine there is no generator to draw from, and the lower argument a is returned
// unchanged.
int Random::range(int a, int b) { return eng() ? eng()->randomRange(a, b) : a; }

}  // namespace dusk
