#include "engine/player/player_controls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ui_layout.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

namespace {

constexpr float kPitchLimit = 89.0f;

const ComponentRec* firstComp(const ObjectRec& o, ComponentType t) {
    for (const ComponentRec& c : o.comps)
        if (c.type == t) return &c;
    return nullptr;
}

template <class Desc>
const Desc* settingsOf(const ComponentRec* c) {
    return c && c->desc ? std::get_if<Desc>(&c->desc->settings) : nullptr;
}

/// The controller on an object, if it may act now: switched on and shown.
const FirstPersonControllerDesc* liveController(const ObjectRec* o) {
    if (!o || o->isTemplate || !o->activeInHierarchy) return nullptr;
    const ComponentRec* c = firstComp(*o, ComponentType::FirstPersonController);
    if (!c || !c->enabled) return nullptr;
    static const FirstPersonControllerDesc defaults;
    const auto* d = settingsOf<FirstPersonControllerDesc>(c);
    return d ? d : &defaults;
}

bool isWidgetKind(ComponentType t) {
    switch (t) {
        case ComponentType::TouchButton:
        case ComponentType::Joystick:
        case ComponentType::LookPad:
        case ComponentType::Button:
        case ComponentType::Slider:
        case ComponentType::TextInput: return true;
        default: return false;
    }
}

bool hasEnabledWidget(const ObjectRec& o) {
    for (const ComponentRec& c : o.comps)
        if (c.enabled && isWidgetKind(c.type)) return true;
    return false;
}

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

/// What a widget's object holds, copied: a key or a click may change it.
struct Control {
    ComponentType type;
    const ComponentDesc* desc;
};
std::vector<Control> controlsOf(const ObjectRec& o) {
    std::vector<Control> out;
    for (const ComponentRec& c : o.comps)
        if (c.enabled && isWidgetKind(c.type)) out.push_back({c.type, c.desc});
    return out;
}

template <class Desc>
const Desc* settingsOf(const Control& c) {
    return c.desc ? std::get_if<Desc>(&c.desc->settings) : nullptr;
}

}  // namespace

struct PlayerControls::State {
    Vec3 stick;  // x right, z forward
    bool run = false;
    bool jump = false;

    /// A finger down on the screen and the widget it landed on (0: none).
    struct Finger {
        int id = 0;
        uint32_t object = 0;
        uint32_t gen = 0;
        float cx = 0, cy = 0;  // joystick: where it landed; look pad: the last point
        bool holdsStick = false;
    };
    std::vector<Finger> fingers;
};

PlayerControls::PlayerControls(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}
PlayerControls::~PlayerControls() = default;

// ---- The first-person controller -------------------------------------------------

void PlayerControls::beginFrame() {
    // A joystick hidden or switched off under a finger lets go of the stick:
    // the finger stays its own until it lifts, but steers nothing.
    for (State::Finger& f : state_->fingers) {
        if (!f.holdsStick) continue;
        const ObjectRec* o = engine_.object(f.object);
        const ComponentRec* j = o && o->gen == f.gen ? firstComp(*o, ComponentType::Joystick) : nullptr;
        if (!j || !j->enabled || !o->activeInHierarchy) {
            f.holdsStick = false;
            state_->stick = {};
        }
    }
}

void PlayerControls::key(std::string_view name) {
    if (name == "Space") state_->jump = true;
    else if (name == "LeftShift") state_->run = !state_->run;
}

// Mouse buttons mean nothing to the controller; scripts read them from the engine.
void PlayerControls::mouse(int) {}

void PlayerControls::move(float x, float z) {
    x = std::clamp(finiteOr0(x), -1.0f, 1.0f);
    z = std::clamp(finiteOr0(z), -1.0f, 1.0f);
    const float len = std::sqrt(x * x + z * z);
    if (len > 1.0f) {
        x /= len;
        z /= len;
    }
    state_->stick = {x, 0, z};
}

void PlayerControls::look(float yaw, float pitch) {
    yaw = finiteOr0(yaw);
    pitch = finiteOr0(pitch);
    if (yaw == 0 && pitch == 0) return;
    const Quat turn = Quat::axisAngle({0, 1, 0}, yaw);
    // Copied: turning writes poses, which may rebuild the order.
    const std::vector<uint32_t> order = engine_.sceneOrder();
    for (uint32_t id : order) {
        const ObjectRec* o = engine_.object(id);
        if (!liveController(o)) continue;
        if (yaw != 0) {
            // Local pose, so that turning keeps the body's velocity.
            Quat world = turn * engine_.worldRotation(id);
            Quat local = o->parent ? engine_.worldRotation(o->parent).inverse() * world : world;
            engine_.setLocalPose(id, nullptr, &local, nullptr);
        }
        if (pitch == 0) continue;
        for (uint32_t child : o->children) {
            const ObjectRec* c = engine_.object(child);
            if (!c || !firstComp(*c, ComponentType::Camera)) continue;
            Vec3 e = c->lrot.toEuler();
            e.x = std::clamp(e.x - pitch, -kPitchLimit, kPitchLimit);
            Quat local = Quat::euler(e);
            engine_.setLocalPose(child, nullptr, &local, nullptr);
            break;
        }
    }
}

Vec3 PlayerControls::stick() const { return state_->stick; }
bool PlayerControls::running() const { return state_->run; }
bool PlayerControls::jumpPending() const { return state_->jump; }

Vec3 PlayerControls::walkVelocity(uint32_t object) const {
    const FirstPersonControllerDesc* d = liveController(engine_.object(object));
    if (!d) return {};
    // Only the yaw orients the walk: a pitched or rolled object still walks level.
    const float yaw = engine_.worldRotation(object).toEuler().y * 3.14159265358979323846f / 180.0f;
    const Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const Vec3 right{forward.z, 0, -forward.x};
    const float speed = state_->run ? d->runSpeed : d->walkSpeed;
    return (right * state_->stick.x + forward * state_->stick.z) * speed;
}

void PlayerControls::beforePhysicsStep() {
    const bool jump = state_->jump;
    // A jump is taken by the first step after it was asked for, or by none.
    state_->jump = false;
    const std::vector<uint32_t> order = engine_.sceneOrder();
    for (uint32_t id : order) {
        const ObjectRec* o = engine_.object(id);
        if (!o || o->isTemplate || !firstComp(*o, ComponentType::FirstPersonController) ||
            !firstComp(*o, ComponentType::CharacterBody))
            continue;
        // A controller hidden or switched off stops its body's walk.
        engine_.setCharacterWalk(id, walkVelocity(id));
        const FirstPersonControllerDesc* d = liveController(o);
        if (jump && d) engine_.requestCharacterJump(id, d->jumpSpeed);
    }
}

// ---- The touch-controls substitute ----------------------------------------------

namespace {

/// The topmost widget under a screen point: the last drawn Rect that holds a
/// switched-on control.
uint32_t hitTest(Engine& engine, float x, float y) {
    const std::vector<uint32_t> order = drawOrder(engine);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const ObjectRec* o = engine.object(*it);
        if (!o || !hasEnabledWidget(*o)) continue;
        auto r = layoutRect(engine, *it, engine.screenWidth(), engine.screenHeight());
        if (r && r->contains(x, y)) return *it;
    }
    return 0;
}

float screenScale(const Engine& e) {
    return std::min(static_cast<float>(e.screenWidth()) / 1280.0f, static_cast<float>(e.screenHeight()) / 720.0f);
}

}  // namespace

bool PlayerControls::widgetAt(float x, float y) const { return hitTest(engine_, x, y) != 0; }

void PlayerControls::pointer(int finger, PointerPhase phase, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        engine_.error("touch: the point must be finite");
        return;
    }
    auto& fingers = state_->fingers;
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const State::Finger& f) { return f.id == finger; });

    if (phase == PointerPhase::Down) {
        // A second press of a finger that never lifted: the first one is
        // dropped without acting (no click, no look), letting go of its stick.
        if (it != fingers.end()) {
            if (it->holdsStick) move(0, 0);
            fingers.erase(it);
        }
        State::Finger f;
        f.id = finger;
        f.cx = x;
        f.cy = y;
        f.object = hitTest(engine_, x, y);
        const ObjectRec* o = engine_.object(f.object);
        if (o) f.gen = o->gen;
        fingers.push_back(f);
        if (!o) return;
        for (const Control& c : controlsOf(*o)) {
            if (c.type == ComponentType::TouchButton) {
                const auto* d = settingsOf<TouchButtonDesc>(c);
                if (d && !d->key.empty()) engine_.inputKey(d->key);
                else if (d && d->mouse >= 0) engine_.inputMouse(d->mouse);
            } else if (c.type == ComponentType::Joystick) {
                // Centred where the finger lands: no deflection yet.
                fingers.back().holdsStick = true;
                move(0, 0);
            }
        }
        return;
    }

    if (it == fingers.end()) return;  // a finger we never saw land
    State::Finger f = *it;
    if (phase == PointerPhase::Up) {
        fingers.erase(it);
        // Lifting lets go of the stick whatever became of the joystick.
        if (f.holdsStick) move(0, 0);
    }
    const ObjectRec* o = engine_.object(f.object);
    if (!o || o->gen != f.gen || !o->activeInHierarchy) return;
    const float s = screenScale(engine_);
    const std::string id = o->id;
    for (const Control& c : controlsOf(*o)) {
        if (c.type == ComponentType::Joystick && f.holdsStick && phase == PointerPhase::Move) {
            const auto* d = settingsOf<JoystickDesc>(c);
            const float radius = (d ? d->radius : 80.0f) * s;
            float dx = (x - f.cx) / radius, dz = (y - f.cy) / radius;
            const float len = std::sqrt(dx * dx + dz * dz);
            if (len < (d ? d->deadZone : 0.1f)) dx = dz = 0;
            move(dx, dz);
        } else if (c.type == ComponentType::LookPad) {
            const auto* d = settingsOf<LookPadDesc>(c);
            const float sens = d ? d->sensitivity : 0.15f;
            look((x - f.cx) / s * sens, (y - f.cy) / s * sens);
            if (phase == PointerPhase::Move) {
                it->cx = x;
                it->cy = y;
            }
        } else if (c.type == ComponentType::Button && phase == PointerPhase::Up) {
            // A button runs when the finger lifts over it.
            auto r = layoutRect(engine_, f.object, engine_.screenWidth(), engine_.screenHeight());
            if (r && r->contains(x, y)) engine_.inputClick(id);
        }
    }
}

}  // namespace dusk::engine
