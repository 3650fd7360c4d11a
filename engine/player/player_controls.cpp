#include "engine/player/player_controls.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/objects/object_tables.h"
#include "engine/player/player_host.h"
#include "engine/ui/ui_layout.h"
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

/// A Panel or an Image that shows (alpha above 0) stops touches below it.
bool stopsTouches(const ObjectRec& o) {
    for (const ComponentRec& c : o.comps) {
        if (!c.enabled || (c.type != ComponentType::Panel && c.type != ComponentType::Image)) continue;
        const auto* st = std::get_if<ImageState>(&c.state);
        if (!st || st->color.a > 0) return true;
    }
    return false;
}

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

/// The TextInput a keyboard types into, while it is there to type into.
ComponentRec* liveTextInput(PlayerHost& engine, uint32_t object, uint32_t gen) {
    const ObjectRec* o = engine.objects().object(object);
    if (!o || o->gen != gen || o->isTemplate || !o->activeInHierarchy) return nullptr;
    ObjectRec* m = engine.objects().resolveQuiet(engine.objects().handleOf(object));
    if (!m) return nullptr;
    for (ComponentRec& c : m->comps)
        if (c.type == ComponentType::TextInput) return c.enabled ? &c : nullptr;
    return nullptr;
}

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
        bool onKeyboard = false;  // landed on the open keyboard: no widget gets it
    };
    std::vector<Finger> fingers;

    // The on-screen keyboard: the TextInput it types into (0: closed).
    uint32_t kbTarget = 0;
    uint32_t kbGen = 0;
    bool shift = false;
};

PlayerControls::PlayerControls(PlayerHost& engine) : engine_(engine), state_(std::make_unique<State>()) {}
PlayerControls::~PlayerControls() = default;

// ---- The first-person controller -------------------------------------------------

void PlayerControls::beginFrame() {
    // A TextInput gone, hidden or switched off takes its keyboard with it.
    if (state_->kbTarget && !liveTextInput(engine_, state_->kbTarget, state_->kbGen)) {
        state_->kbTarget = 0;
        state_->shift = false;
    }
    // A joystick hidden or switched off under a finger lets go of the stick:
    // the finger stays its own until it lifts, but steers nothing.
    for (State::Finger& f : state_->fingers) {
        if (!f.holdsStick) continue;
        const ObjectRec* o = engine_.objects().object(f.object);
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
    const std::vector<uint32_t> order = engine_.objects().sceneOrder();
    for (uint32_t id : order) {
        const ObjectRec* o = engine_.objects().object(id);
        if (!liveController(o)) continue;
        if (yaw != 0) {
            // Local pose, so that turning keeps the body's velocity.
            Quat world = turn * engine_.objects().worldRotation(id);
            Quat local = o->parent ? engine_.objects().worldRotation(o->parent).inverse() * world : world;
            engine_.setLocalPose(id, nullptr, &local, nullptr);
        }
        if (pitch == 0) continue;
        for (uint32_t child : o->children) {
            const ObjectRec* c = engine_.objects().object(child);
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
    const FirstPersonControllerDesc* d = liveController(engine_.objects().object(object));
    if (!d) return {};
    // Only the yaw orients the walk: a pitched or rolled object still walks level.
    const float yaw = engine_.objects().worldRotation(object).toEuler().y * 3.14159265358979323846f / 180.0f;
    const Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const Vec3 right{forward.z, 0, -forward.x};
    const float speed = state_->run ? d->runSpeed : d->walkSpeed;
    return (right * state_->stick.x + forward * state_->stick.z) * speed;
}

void PlayerControls::beforePhysicsStep() {
    const bool jump = state_->jump;
    // A jump is taken by the first step after it was asked for, or by none.
    state_->jump = false;
    // Only the objects a controller drives; a copy, since a walk may not
    // change them but the list is the engine's.
    const std::vector<uint32_t>& list = engine_.controllers();
    std::vector<uint32_t> controlled;
    controlled.swap(controlled_);
    controlled.assign(list.begin(), list.end());
    for (uint32_t id : controlled) {
        const ObjectRec* o = engine_.objects().object(id);
        if (!o || o->isTemplate) continue;
        // A controller hidden or switched off stops its body's walk.
        engine_.setCharacterWalk(id, walkVelocity(id));
        if (!jump || !liveController(o)) continue;
        // Scripts may have changed the jump speed since the scene loaded.
        const ComponentRec* c = firstComp(*o, ComponentType::FirstPersonController);
        const auto* live = c ? std::get_if<ControllerState>(&c->state) : nullptr;
        engine_.requestCharacterJump(id, live ? live->jumpSpeed : liveController(o)->jumpSpeed);
    }
    controlled_.swap(controlled);
}

// ---- The touch-controls substitute ----------------------------------------------

namespace {

/// The topmost widget under a screen point: the last drawn Rect that holds a
/// switched-on control.
uint32_t hitTest(PlayerHost& engine, float x, float y) {
    const std::vector<uint32_t> order = drawOrder(engine.objects());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const ObjectRec* o = engine.objects().object(*it);
        // The topmost widget under the point takes it; a showing Panel or
        // Image above takes it too, and does nothing with it.
        if (!o || !(hasEnabledWidget(*o) || stopsTouches(*o))) continue;
        auto r = layoutRect(engine.objects(), *it, engine.screenWidth(), engine.screenHeight());
        if (r && r->contains(x, y)) return *it;
    }
    return 0;
}

float screenScale(const PlayerHost& e) {
    return std::min(static_cast<float>(e.screenWidth()) / 1280.0f, static_cast<float>(e.screenHeight()) / 720.0f);
}

}  // namespace

// ---- The on-screen keyboard --------------------------------------------------------

namespace {

constexpr float kKeyW = 100, kKeyH = 64, kKeyGap = 10;
constexpr float kKeyboardH = 5 * (kKeyH + kKeyGap) + kKeyGap;

std::vector<KeyboardKey> buildKeyboard() {
    using Kind = KeyboardKey::Kind;
    std::vector<KeyboardKey> keys;
    // Rows from the top; each centred across the 1280 reference pixels.
    auto row = [&](int fromTop, std::vector<KeyboardKey> rowKeys, const std::vector<float>& widths) {
        float total = 0;
        for (float w : widths) total += w;
        total += kKeyGap * static_cast<float>(widths.size() - 1);
        float x = (1280 - total) / 2;
        const float y = kKeyboardH - static_cast<float>(fromTop + 1) * (kKeyH + kKeyGap);
        for (size_t i = 0; i < rowKeys.size(); ++i) {
            rowKeys[i].rect = {x, y, widths[i], kKeyH};
            x += widths[i] + kKeyGap;
            keys.push_back(std::move(rowKeys[i]));
        }
    };
    auto chars = [](std::string_view cs) {
        std::vector<KeyboardKey> out;
        for (char c : cs) out.push_back({Kind::Char, c, std::string(1, c), {}});
        return out;
    };
    auto widths = [](size_t n, float last = kKeyW) {
        std::vector<float> w(n, kKeyW);
        if (n) w.back() = last;
        return w;
    };
    std::vector<KeyboardKey> r0 = chars("1234567890");
    r0.push_back({Kind::Backspace, 0, "<-", {}});
    row(0, std::move(r0), widths(11));
    row(1, chars("qwertyuiop"), widths(10));
    std::vector<KeyboardKey> r2 = chars("asdfghjkl");
    r2.push_back({Kind::Done, 0, "done", {}});
    row(2, std::move(r2), widths(10, 150));
    std::vector<KeyboardKey> r3;
    r3.push_back({Kind::Shift, 0, "shift", {}});
    for (KeyboardKey& k : chars("zxcvbnm")) r3.push_back(std::move(k));
    std::vector<float> w3 = widths(8);
    w3.front() = 150;
    row(3, std::move(r3), w3);
    std::vector<KeyboardKey> r4;
    r4.push_back({Kind::Space, 0, "space", {}});
    row(4, std::move(r4), {kKeyW * 6 + kKeyGap * 5});
    return keys;
}

/// The key under a screen point, or -1.
int keyAt(const PlayerHost& e, float x, float y) {
    const std::vector<KeyboardKey>& keys = PlayerControls::keyboardKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (PlayerControls::keyboardOnScreen(keys[i].rect, e.screenWidth(), e.screenHeight()).contains(x, y))
            return static_cast<int>(i);
    return -1;
}

/// Drops the last character, a whole UTF-8 sequence (scenes may hold any text).
void dropLast(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

/// The length of the well-formed UTF-8 character at the start of `s` and its
/// code point, or 0 for a broken, overlong or surrogate sequence.
size_t utf8Char(std::string_view s, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t n = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

/// C0 and C1 controls and DEL: what a key like Tab or Escape may hand over as text.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

const std::vector<KeyboardKey>& PlayerControls::keyboardKeys() {
    static const std::vector<KeyboardKey> keys = buildKeyboard();
    return keys;
}

ScreenRect PlayerControls::keyboardArea() { return {0, 0, 1280, kKeyboardH}; }

ScreenRect PlayerControls::keyboardOnScreen(const ScreenRect& r, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float s = std::min(w / 1280.0f, h / 720.0f);
    const float left = (w - 1280.0f * s) / 2;
    return {left + r.x * s, r.y * s, r.w * s, r.h * s};
}

bool PlayerControls::keyboardOpen() const { return state_->kbTarget != 0; }
uint32_t PlayerControls::keyboardTarget() const { return state_->kbTarget; }
bool PlayerControls::shiftOn() const { return state_->shift; }

bool PlayerControls::held(uint32_t object) const {
    const ObjectRec* o = engine_.objects().object(object);
    if (!o) return false;
    for (const State::Finger& f : state_->fingers)
        if (f.object == object && f.gen == o->gen) return true;
    return false;
}

bool PlayerControls::widgetAt(float x, float y) const {
    if (keyboardOpen() && keyboardOnScreen(keyboardArea(), engine_.screenWidth(), engine_.screenHeight()).contains(x, y))
        return true;
    return hitTest(engine_, x, y) != 0;
}

void PlayerControls::closeKeyboard() {
    state_->kbTarget = 0;
    state_->shift = false;
}

ComponentRec* PlayerControls::typingTarget() {
    if (!state_->kbTarget) return nullptr;
    ComponentRec* c = liveTextInput(engine_, state_->kbTarget, state_->kbGen);
    if (!c) closeKeyboard();
    return c;
}

void PlayerControls::pressKey(int index) {
    ComponentRec* c = typingTarget();
    if (!c) return;
    const KeyboardKey& k = keyboardKeys()[static_cast<size_t>(index)];
    std::string text = std::get<TextInputState>(c->state).text;
    switch (k.kind) {
        case KeyboardKey::Kind::Shift: state_->shift = !state_->shift; return;
        case KeyboardKey::Kind::Done: closeKeyboard(); return;
        case KeyboardKey::Kind::Space: text += ' '; break;
        case KeyboardKey::Kind::Backspace:
            if (text.empty()) return;
            dropLast(text);
            break;
        case KeyboardKey::Kind::Char:
            if (k.ch >= 'a' && k.ch <= 'z' && state_->shift) {
                text += static_cast<char>(k.ch - 'a' + 'A');
                state_->shift = false;  // shift holds for one letter
            } else {
                text += k.ch;
            }
            break;
    }
    engine_.setText(*c, state_->kbTarget, text);
}

void PlayerControls::typeText(std::string_view utf8) {
    ComponentRec* c = typingTarget();
    if (!c) return;
    std::string text = std::get<TextInputState>(c->state).text;
    // One `text` line a character, as the on-screen keys write them.
    for (std::string_view rest = utf8; !rest.empty();) {
        char32_t cp = 0;
        const size_t n = utf8Char(rest, cp);
        const std::string_view ch = rest.substr(0, n);
        rest.remove_prefix(n ? n : 1);  // a broken byte is dropped on its own
        if (!n || isControl(cp)) continue;
        text += ch;
        engine_.setText(*c, state_->kbTarget, text);
    }
}

void PlayerControls::keyboardKey(std::string_view name) {
    if (name == "return" || name == "keypad enter") {
        if (typingTarget()) closeKeyboard();
        return;
    }
    if (name != "backspace") return;
    ComponentRec* c = typingTarget();
    if (!c) return;
    std::string text = std::get<TextInputState>(c->state).text;
    if (text.empty()) return;
    dropLast(text);
    engine_.setText(*c, state_->kbTarget, text);
}

void PlayerControls::slide(uint32_t object, float x) {
    ObjectRec* o = engine_.objects().resolveQuiet(engine_.objects().handleOf(object));
    if (!o) return;
    auto r = layoutRect(engine_.objects(), object, engine_.screenWidth(), engine_.screenHeight());
    if (!r || !(r->w > 0)) return;
    for (ComponentRec& c : o->comps) {
        if (c.type != ComponentType::Slider || !c.enabled) continue;
        auto* st = std::get_if<SliderState>(&c.state);
        if (!st) return;
        const float t = std::clamp((x - r->x) / r->w, 0.0f, 1.0f);
        engine_.setSlider(c, object, st->min + (st->max - st->min) * t, true);
        return;
    }
}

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
        // The open keyboard lies over every widget.
        if (keyboardOpen() &&
            keyboardOnScreen(keyboardArea(), engine_.screenWidth(), engine_.screenHeight()).contains(x, y)) {
            f.onKeyboard = true;
            fingers.push_back(f);
            const int k = keyAt(engine_, x, y);
            if (k >= 0) pressKey(k);
            return;
        }
        f.object = hitTest(engine_, x, y);
        const ObjectRec* o = engine_.objects().object(f.object);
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
            } else if (c.type == ComponentType::Slider) {
                slide(f.object, x);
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
    const ObjectRec* o = engine_.objects().object(f.object);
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
            auto r = layoutRect(engine_.objects(), f.object, engine_.screenWidth(), engine_.screenHeight());
            if (r && r->contains(x, y)) engine_.inputClick(id);
        } else if (c.type == ComponentType::Slider) {
            // Along the Rect's width, min at its left edge and max at its right.
            slide(f.object, x);
        } else if (c.type == ComponentType::TextInput && phase == PointerPhase::Up) {
            // A tap, lifted over the field, gives it the keyboard.
            auto r = layoutRect(engine_.objects(), f.object, engine_.screenWidth(), engine_.screenHeight());
            if (r && r->contains(x, y) && liveTextInput(engine_, f.object, f.gen)) {
                if (state_->kbTarget != f.object) state_->shift = false;
                state_->kbTarget = f.object;
                state_->kbGen = f.gen;
            }
        }
    }
}

}  // namespace dusk::engine
