// Engine components: each type's settings with their checks, and the checks
// that need the whole object (a joint's body, a touch control's Rect, the
// scripts a clip's events call).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <utility>
#include <variant>

#include "engine/scene/load_context.h"

namespace dusk::engine::sceneload {

namespace {

// Turns a component's JSON into typed settings, then checks the finished component against its
// surroundings. fillEngineComponent makes default settings of the right type and applies the base
// component and then its overrides, passing each key to the matching set overload of
// SettingReader. checkComponent must run after that, because it compares settings with each other
// and with other components, parent objects and the scene's animations. The two share the rule
// that position i in an object's pending components is position i in its finished ones.
template <size_t... I>
ComponentSettings makeSettings(size_t type, std::index_sequence<I...>) {
    // Starts as the variant's first alternative, the empty one, which is why the component types
    // are shifted by one: type 0 creates alternative 1. ComponentType and the variant must list
    // the types in the same order, or a component would get another type's settings.
    ComponentSettings s;
    ((type == I ? (void)s.emplace<I + 1>() : void()), ...);
    return s;
}

// Reads one setting into the settings of its type; false for a key the type
// does not have.
struct SettingReader {
    Loader& L;
    // The file the setting was written in. Its tables are the ones names are looked up in, so an
    // override can use names its own file knows.
    const FileCtx& ctx;
    const JsonValue& object;  // the component (or override) holding the setting

    // These short forms pass on the reader and the file. Their result says whether the value was
    // read, which matters where a further check follows.
    bool f(const JsonValue& v, float& out, Range r = Range::Any) { return L.readFloat(ctx, v, out, r); }
    bool b(const JsonValue& v, bool& out) { return L.readBool(ctx, v, out); }
    bool v3(const JsonValue& v, dusk::Vec3& out) { return L.readVec3(ctx, v, out); }
    bool col(const JsonValue& v, dusk::Color& out) { return L.readColor(ctx, v, out); }
    bool v2(const JsonValue& v, Vec2& out) { return L.readVec2(ctx, v, out); }
    bool s(const JsonValue& v, std::string& out) { return L.readString(ctx, v, out); }

    // A key of `materials`, `clips` or `animations`; null and "" mean none.
    template <class Map>
    bool key(const JsonValue& v, const Map& table, const char* what, std::string& out) {
        // null clears a name that an earlier source gave and counts as success, so callers must
        // expect an empty out with a true result.
        if (v.isNull()) {
            out.clear();
            return true;
        }
        if (!s(v, out) || out.empty()) return false;
        // The name is already in out when this check fails; a caller that must keep its old value
        // has to read into a local.
        if (!table.count(out)) {
            L.errorAt(ctx, v, std::string("no ") + what + " \"" + out + "\"");
            return false;
        }
        return true;
    }
    // Accepts clips only. A state machine lives in the same table but is reported as no clip.
    bool clipKey(const JsonValue& v, std::string& out) {
        if (!s(v, out)) return false;
        auto it = ctx.tables.animations.find(out);
        if (it == ctx.tables.animations.end() || it->second.value.isStateMachine) {
            L.errorAt(ctx, v, "no clip \"" + out + "\" in animations");
            return false;
        }
        return true;
    }

    // Checks the three parts together and stores them together: [1, -1, 1] changes nothing in out,
    // while [0, 1, 1] is accepted.
    void nonNegative(const JsonValue& v, dusk::Vec3& out) {
        dusk::Vec3 x;
        if (!v3(v, x)) return;
        if (x.x < 0 || x.y < 0 || x.z < 0) L.errorAt(ctx, v, "sizes must be 0 or more");
        else out = x;
    }

    // std::visit needs an overload for the empty alternative too. It knows no key, so a setting
    // given to it is reported as unknown.
    bool set(std::monostate&, const JsonMember&) { return false; }
    // The two navigation keys shared by the box, sphere, capsule and mesh colliders, which try
    // this first and go on to their own keys when it returns false.
    template <class Collider>
    bool nav(Collider& d, const JsonMember& m) {
        if (m.key() == "nav") return b(m.value, d.nav), true;
        if (m.key() == "navDoor") return b(m.value, d.navDoor), true;
        return false;
    }
    // The result tells whether the key belongs to the type, not whether its value was good. The
    // comma drops the reader's result, so a bad mass does not also bring an unknown-setting error.
    bool set(RigidbodyDesc& d, const JsonMember& m) {
        if (m.key() == "mass") return f(m.value, d.mass, Range::Positive), true;
        if (m.key() == "kinematic") return b(m.value, d.kinematic), true;
        if (m.key() == "gravity") return b(m.value, d.gravity), true;
        return false;
    }
    bool set(BoxColliderDesc& d, const JsonMember& m) {
        if (nav(d, m)) return true;
        if (m.key() == "size") return nonNegative(m.value, d.size), true;
        if (m.key() == "center") return v3(m.value, d.center), true;
        if (m.key() == "trigger") return b(m.value, d.trigger), true;
        return false;
    }
    bool set(SphereColliderDesc& d, const JsonMember& m) {
        if (nav(d, m)) return true;
        if (m.key() == "radius") return f(m.value, d.radius, Range::NonNegative), true;
        if (m.key() == "center") return v3(m.value, d.center), true;
        if (m.key() == "trigger") return b(m.value, d.trigger), true;
        return false;
    }
    bool set(CapsuleColliderDesc& d, const JsonMember& m) {
        if (nav(d, m)) return true;
        if (m.key() == "radius") return f(m.value, d.radius, Range::NonNegative), true;
        if (m.key() == "height") return f(m.value, d.height, Range::NonNegative), true;
        if (m.key() == "center") return v3(m.value, d.center), true;
        if (m.key() == "trigger") return b(m.value, d.trigger), true;
        return false;
    }
    // The collider takes its shape either from the object's Mesh or from its own vertices and
    // triangles. Each way of giving it resets the other, so an override can switch what the base
    // chose.
    bool set(MeshColliderDesc& d, const JsonMember& m) {
        if (nav(d, m)) return true;
        if (m.key() == "trigger") return b(m.value, d.trigger), true;
        if (m.key() == "mesh") {
            // object is the single source being applied, so this refuses both keys in one place
            // but allows an override to say "self" over a base that lists vertices.
            if (object.member("vertices")) {
                L.errorKey(ctx, object, m, "give either \"mesh\" or \"vertices\"");
                return true;
            }
            int k = 0;
            if (L.readChoice(ctx, m.value, {"self"}, k)) {
                d.self = true;
                // The base's own geometry is dropped, so that self and a vertex list are not set
                // together.
                d.vertices.clear();
                d.triangles.clear();
            }
            return true;
        }
        if (m.key() == "vertices") {
            if (!L.expectArray(ctx, m.value)) return true;
            // Built apart and moved in at the end, so an override's list replaces the base's
            // instead of adding to it.
            std::vector<dusk::Vec3> vs;
            // A bad vertex still takes its place in the list. If the second of three is refused,
            // index 2 goes on naming the third, and the triangles do not shift.
            for (const JsonValue& x : m.value.items()) v3(x, vs.emplace_back());
            d.vertices = std::move(vs);
            d.self = false;
            return true;
        }
        if (m.key() == "triangles") {
            if (!L.expectArray(ctx, m.value)) return true;
            std::vector<std::array<int32_t, 3>> ts;
            for (const JsonValue& x : m.value.items()) {
                // ok falls to false at the first problem and ends the loop, so items are indexed
                // only when there are exactly three, and a bad triangle is reported once.
                bool ok = x.isArray() && x.items().size() == 3;
                std::array<int32_t, 3> t{};
                for (size_t i = 0; ok && i < 3; ++i) {
                    const JsonValue& n = x.items()[i];
                    // The upper limit keeps the cast to int32_t exact. Whether the index names an
                    // existing vertex is left to checkComponent, since the vertices may be written
                    // later or come from another source.
                    ok = n.isNumber() && n.integral && n.integer() >= 0 && n.integer() <= INT32_MAX;
                    if (ok) t[i] = static_cast<int32_t>(n.integer());
                }
                if (!ok) L.errorAt(ctx, x, "expected [i, j, k] vertex indices");
                else ts.push_back(t);
            }
            d.triangles = std::move(ts);
            d.self = false;
            return true;
        }
        return false;
    }
    bool set(CharacterBodyDesc& d, const JsonMember& m) {
        if (m.key() == "radius") return f(m.value, d.radius, Range::Positive), true;
        if (m.key() == "height") return f(m.value, d.height, Range::Positive), true;
        if (m.key() == "stepHeight") return f(m.value, d.stepHeight, Range::NonNegative), true;
        if (m.key() == "maxSlope") {
            // Starts from the current value and is copied back only if it passes, so a refused
            // slope keeps the earlier one. 90 itself is allowed here, unlike the navigation
            // settings' agentSlope.
            float x = d.maxSlope;
            if (f(m.value, x, Range::NonNegative)) {
                if (x > 90) L.errorAt(ctx, m.value, "must be within 0 and 90");
                else d.maxSlope = x;
            }
            return true;
        }
        return false;
    }
    bool set(FirstPersonControllerDesc& d, const JsonMember& m) {
        if (m.key() == "walkSpeed") return f(m.value, d.walkSpeed, Range::NonNegative), true;
        if (m.key() == "runSpeed") return f(m.value, d.runSpeed, Range::NonNegative), true;
        if (m.key() == "jumpSpeed") return f(m.value, d.jumpSpeed, Range::NonNegative), true;
        return false;
    }
    bool set(NavAgentDesc& d, const JsonMember& m) {
        if (m.key() == "speed") return f(m.value, d.speed, Range::NonNegative), true;
        if (m.key() == "radius") return f(m.value, d.radius, Range::Positive), true;
        if (m.key() == "height") return f(m.value, d.height, Range::Positive), true;
        if (m.key() == "acceleration") return f(m.value, d.acceleration, Range::NonNegative), true;
        return false;
    }
    // The counterpart of clipKey: the name must be a state machine, and a plain clip is refused.
    bool set(AnimatorDesc& d, const JsonMember& m) {
        if (m.key() != "controller") return false;
        // null takes away a controller that the base gave.
        if (m.value.isNull()) {
            d.controller.clear();
            return true;
        }
        std::string k;
        // The key is known even if its value is not a string, so this returns true to avoid a
        // second, misleading error.
        if (!s(m.value, k)) return true;
        auto it = ctx.tables.animations.find(k);
        if (it == ctx.tables.animations.end() || !it->second.value.isStateMachine)
            L.errorAt(ctx, m.value, "no state machine \"" + k + "\" in animations");
        else
            d.controller = k;
        return true;
    }
    bool set(ClipAnimationDesc& d, const JsonMember& m) {
        if (m.key() == "clips") {
            if (!L.expectArray(ctx, m.value)) return true;
            // The new list replaces the old one. Names that are refused are left out, so of
            // "walk", a misspelled "rnu" and "idle" the first and last remain.
            std::vector<std::string> clips;
            for (const JsonValue& x : m.value.items())
                if (std::string k; clipKey(x, k)) clips.push_back(k);
            d.clips = std::move(clips);
            return true;
        }
        if (m.key() == "default") {
            // null clears the default clip; a name that is refused leaves the earlier one.
            if (m.value.isNull()) d.defaultClip.clear();
            else if (std::string k; clipKey(m.value, k)) d.defaultClip = k;
            return true;
        }
        return false;
    }
    bool set(AudioSourceDesc& d, const JsonMember& m) {
        // The clip is named by its key in the clips table, not by a file path.
        if (m.key() == "clip") return key(m.value, ctx.tables.clips, "clip", d.clip), true;
        if (m.key() == "volume") return f(m.value, d.volume, Range::NonNegative), true;
        if (m.key() == "loop") return b(m.value, d.loop), true;
        if (m.key() == "playOnAwake") return b(m.value, d.playOnAwake), true;
        if (m.key() == "spatial") return b(m.value, d.spatial), true;
        if (m.key() == "minDistance") return f(m.value, d.minDistance, Range::NonNegative), true;
        if (m.key() == "maxDistance") return f(m.value, d.maxDistance, Range::NonNegative), true;
        return false;
    }
    bool set(LightDesc& d, const JsonMember& m) {
        int k = 0;
        if (m.key() == "kind") {
            // Like the other choices, this casts the position in the list, so the list must follow
            // the order of LightKind: "point" gives 1.
            if (L.readChoice(ctx, m.value, {"directional", "point", "spot"}, k)) d.kind = static_cast<LightKind>(k);
            return true;
        }
        if (m.key() == "shadows") {
            if (L.readChoice(ctx, m.value, {"none", "hard", "soft"}, k)) d.shadows = static_cast<ShadowQuality>(k);
            return true;
        }
        if (m.key() == "intensity") return f(m.value, d.intensity, Range::NonNegative), true;
        if (m.key() == "color") return col(m.value, d.color), true;
        if (m.key() == "range") return f(m.value, d.range, Range::NonNegative), true;
        if (m.key() == "flicker") {
            float x = d.flicker;
            if (f(m.value, x, Range::NonNegative)) {
                // The reader has already refused negative values, so only the upper end is left to
                // check. 1 is allowed.
                if (x > 1) L.errorAt(ctx, m.value, "must be within 0 and 1");
                else d.flicker = x;
            }
            return true;
        }
        if (m.key() == "flickerSeed") {
            // Read as a float and then checked for being whole: 3 passes, 3.5 does not. Whole
            // numbers up to 65535 are exact in a float, so the cast loses nothing.
            float x = 0;
            if (f(m.value, x, Range::NonNegative)) {
                if (x != std::floor(x) || x > 65535) L.errorAt(ctx, m.value, "must be a whole number within 0 and 65535");
                else d.flickerSeed = static_cast<uint32_t>(x);
            }
            return true;
        }
        if (m.key() == "angle") {
            float a = d.angle;
            if (f(m.value, a, Range::Positive)) {
                // 180 is allowed for a light's angle, while a camera's fov must stay below it.
                if (a > 180) L.errorAt(ctx, m.value, "must be within 0 and 180");
                else d.angle = a;
            }
            return true;
        }
        return false;
    }
    bool set(CameraDesc& d, const JsonMember& m) {
        if (m.key() == "fov") {
            // A refused fov keeps the value from the defaults or from an earlier source.
            float x = d.fov;
            if (f(m.value, x, Range::Positive)) {
                if (x >= 180) L.errorAt(ctx, m.value, "must be below 180");
                else d.fov = x;
            }
            return true;
        }
        if (m.key() == "near") return f(m.value, d.nearPlane, Range::Positive), true;
        if (m.key() == "far") return f(m.value, d.farPlane, Range::Positive), true;
        if (m.key() == "post") {
            if (!L.expectObject(ctx, m.value)) return true;
            // Set as soon as "post" is an object, even an empty one, which then uses the default
            // values.
            d.hasPost = true;
            // Refers to the existing values, so an override that gives only "grain" keeps the
            // base's vignette and the rest. Lists such as a ClipAnimation's clips are replaced
            // whole instead.
            CameraPostDesc& p = d.post;
            for (const JsonMember& x : m.value.members()) {
                if (x.key() == "vignette") f(x.value, p.vignette, Range::Unit);
                else if (x.key() == "grain") f(x.value, p.grain, Range::Unit);
                else if (x.key() == "exposure") f(x.value, p.exposure);
                else if (x.key() == "contrast") f(x.value, p.contrast, Range::NonNegative);
                else if (x.key() == "saturation") f(x.value, p.saturation, Range::NonNegative);
                else if (x.key() == "tint") col(x.value, p.tint);
                else L.errorKey(ctx, m.value, x, "unknown setting \"" + std::string(x.key()) + "\" for post");
            }
            return true;
        }
        return false;
    }
    // connectedBody is resolved to an object here, so the pending objects must already have their
    // final indices when components are filled in.
    bool set(HingeJointDesc& d, const JsonMember& m) {
        if (m.key() == "connectedBody") {
            if (m.value.isNull()) {
                // -1 stands for no connected object, since real indices start at 0.
                d.connectedBody = -1;
                return true;
            }
            int32_t t = L.resolveObject(ctx, m.value);
            // A negative index means no object was found. The joint keeps the connection it had.
            if (t < 0) return true;
            if (!L.hasComponent(t, ComponentType::Rigidbody))
                L.errorAt(ctx, m.value, "object \"" + std::string(m.value.text()) + "\" has no Rigidbody");
            else
                d.connectedBody = L.pending[static_cast<size_t>(t)].finalIndex;
            return true;
        }
        if (m.key() == "anchor") return v3(m.value, d.anchor), true;
        if (m.key() == "axis") {
            dusk::Vec3 a;
            if (v3(m.value, a)) {
                // A zero vector has no direction to turn around, so the earlier axis stays.
                if (a.length() == 0) L.errorAt(ctx, m.value, "the axis cannot be [0, 0, 0]");
                else d.axis = a;
            }
            return true;
        }
        if (m.key() == "useMotor") return b(m.value, d.useMotor), true;
        if (m.key() == "motor") {
            if (!L.expectObject(ctx, m.value)) return true;
            // Motor settings are changed one by one in place, so an override may give just the
            // force and keep the base's target velocity.
            for (const JsonMember& x : m.value.members()) {
                if (x.key() == "targetVelocity") f(x.value, d.motor.targetVelocity);
                else if (x.key() == "force") f(x.value, d.motor.force, Range::NonNegative);
                else if (x.key() == "freeSpin") b(x.value, d.motor.freeSpin);
                else L.errorKey(ctx, m.value, x, "unknown setting \"" + std::string(x.key()) + "\" for motor");
            }
            return true;
        }
        return false;
    }
    // A Mesh shows a model if d.model is not empty and its shape otherwise, so the two keys have
    // to be kept apart.
    bool set(MeshDesc& d, const JsonMember& m) {
        if (m.key() == "shape") {
            int k = 0;
            if (L.readChoice(ctx, m.value, {"box", "sphere", "capsule", "plane", "cylinder"}, k))
                d.shape = static_cast<MeshShape>(k);
            // A prefab instance that gives a shape puts it in place of the model.
            d.model.clear();
            return true;
        }
        if (m.key() == "model") {
            // Checks the source being applied, not the settings so far: an override may give a
            // model where the base gave a shape, but one object may not give both.
            if (object.get("shape")) {
                L.errorAt(ctx, m.value, "a Mesh takes \"shape\" or \"model\", not both");
                return true;
            }
            // null removes the base's model, and the shape kept in d.shape applies again.
            if (m.value.isNull()) d.model.clear();
            else L.readModel(ctx, m.value, d.model);
            return true;
        }
        if (m.key() == "material") {
            // Read into a local so that an unknown name, or one that is not a surface, leaves
            // d.material as it was.
            std::string k;
            if (!key(m.value, ctx.tables.materials, "material", k)) return true;
            // An empty k comes from null and clears the material without a lookup. A name that key
            // accepted is in the table, so find cannot return end here.
            if (!k.empty() && ctx.tables.materials.find(k)->second.value.kind != MaterialKind::Surface)
                L.errorAt(ctx, m.value, "material \"" + k + "\" is not a surface");
            else
                d.material = k;
            return true;
        }
        return false;
    }
    // The values are stored as read, with no range check; order is the one that must be an
    // integer.
    bool set(RectDesc& d, const JsonMember& m) {
        if (m.key() == "anchor") return v2(m.value, d.anchor), true;
        if (m.key() == "pos") return v2(m.value, d.pos), true;
        if (m.key() == "size") return v2(m.value, d.size), true;
        if (m.key() == "pivot") return v2(m.value, d.pivot), true;
        if (m.key() == "fill") return b(m.value, d.fill), true;
        if (m.key() == "order") return L.readInt(ctx, m.value, d.order), true;
        return false;
    }
    bool set(PanelDesc& d, const JsonMember& m) { return m.key() == "color" ? (col(m.value, d.color), true) : false; }
    bool set(ImageDesc& d, const JsonMember& m) {
        if (m.key() == "color") return col(m.value, d.color), true;
        if (m.key() == "image") return L.readPicture(ctx, m.value, d.image), true;
        return false;
    }
    bool set(TextDesc& d, const JsonMember& m) {
        int k = 0;
        if (m.key() == "text") return s(m.value, d.text), true;
        if (m.key() == "size") return f(m.value, d.size, Range::Positive), true;
        if (m.key() == "color") return col(m.value, d.color), true;
        if (m.key() == "rich") return b(m.value, d.rich), true;
        if (m.key() == "align") {
            if (L.readChoice(ctx, m.value, {"left", "center", "right"}, k)) d.align = static_cast<TextAlign>(k);
            return true;
        }
        if (m.key() == "valign") {
            if (L.readChoice(ctx, m.value, {"top", "middle", "bottom"}, k)) d.valign = static_cast<TextVAlign>(k);
            return true;
        }
        return false;
    }
    bool set(ButtonDesc& d, const JsonMember& m) {
        if (m.key() == "interactable") return b(m.value, d.interactable), true;
        if (m.key() == "onClick") {
            // A fresh list, so the bindings of an override replace the base's and are not added to
            // them.
            std::vector<BindingDesc> list;
            L.readBindings(ctx, m.value, list, false);
            d.onClick = std::move(list);
            return true;
        }
        return false;
    }
    bool set(SliderDesc& d, const JsonMember& m) {
        // min, max and value are not compared here, because they may come in any order or from
        // different sources. checkComponent compares min with max once the sources are applied.
        if (m.key() == "min") return f(m.value, d.min), true;
        if (m.key() == "max") return f(m.value, d.max), true;
        if (m.key() == "value") return f(m.value, d.value), true;
        if (m.key() == "onValueChanged") {
            std::vector<BindingDesc> list;
            L.readBindings(ctx, m.value, list, true);
            d.onValueChanged = std::move(list);
            return true;
        }
        return false;
    }
    bool set(TextInputDesc& d, const JsonMember& m) {
        if (m.key() == "text") return s(m.value, d.text), true;
        if (m.key() == "placeholder") return s(m.value, d.placeholder), true;
        return false;
    }
    // The button stands for a key or for a mouse button, and setting one unsets the other. An
    // override with "mouse": 1 over a base with "key": "E" ends with mouse 1 and no key.
    bool set(TouchButtonDesc& d, const JsonMember& m) {
        if (m.key() != "key" && m.key() != "mouse") return false;
        // With both in one object, the key is applied and "mouse" is reported, whichever is
        // written first.
        if (object.member("key") && object.member("mouse") && m.key() == "mouse") {
            L.errorKey(ctx, object, m, "give either \"key\" or \"mouse\"");
            return true;
        }
        if (m.key() == "key") {
            // Must stay the list that readChoice was given, since k is a position in it: 2 gives
            // "Space".
            static const std::vector<std::string_view> keys = {"E", "Escape", "Space", "LeftShift"};
            int k = 0;
            if (L.readChoice(ctx, m.value, keys, k)) {
                d.key = std::string(keys[static_cast<size_t>(k)]);
                // -1 means no mouse button; checkComponent reads it that way.
                d.mouse = -1;
            }
            return true;
        }
        int32_t n = 0;
        if (!L.readInt(ctx, m.value, n)) return true;
        if (n < 0 || n > 2) {
            L.errorAt(ctx, m.value, "a mouse button is 0, 1 or 2");
            return true;
        }
        d.mouse = n;
        d.key.clear();
        return true;
    }
    bool set(JoystickDesc& d, const JsonMember& m) {
        // Zero is refused for the radius, while deadZone is a share within the unit range.
        if (m.key() == "radius") return f(m.value, d.radius, Range::Positive), true;
        if (m.key() == "deadZone") return f(m.value, d.deadZone, Range::Unit), true;
        return false;
    }
    bool set(LookPadDesc& d, const JsonMember& m) {
        if (m.key() == "sensitivity") return f(m.value, d.sensitivity, Range::NonNegative), true;
        return false;
    }
};

}  // namespace

// Builds the component from its sources, base first. out.enabled is not reset here, so it keeps
// what the caller set unless a source writes it.
void Loader::fillEngineComponent(const PendingComp& pc, int32_t owner, ComponentDesc& out) {
    (void)owner;
    out.type = pc.type;
    // Assigning fresh settings puts each value at its default before the first source is applied,
    // so nothing left in out can show through.
    out.settings = makeSettings(static_cast<size_t>(pc.type),
                                std::make_index_sequence<static_cast<size_t>(ComponentType::Count)>{});
    // Applies one source. Its own context goes along with it, so errors point into the file that
    // wrote the setting.
    auto apply = [&](const Src& src, bool base) {
        SettingReader r{*this, *src.ctx, *src.v};
        for (const JsonMember& m : src.v->members()) {
            // "type" belongs to the base, where it has already chosen pc.type. In an override it
            // goes on to set, matches no key and is reported as unknown, so an override cannot
            // change the type.
            if (base && m.key() == "type") continue;
            // Handled before the visit because each type has it; the set overloads do not know
            // this key.
            if (m.key() == "enabled") {
                readBool(*src.ctx, m.value, out.enabled);
                continue;
            }
            // Calls the set overload for the settings type chosen above. The generic lambda is
            // compiled for each alternative, so a new settings type needs its own overload.
            bool known = std::visit([&](auto& d) { return r.set(d, m); }, out.settings);
            if (!known)
                errorKey(*src.ctx, *src.v, m,
                         "unknown setting \"" + std::string(m.key()) + "\" for " + std::string(componentTypeName(pc.type)));
        }
    };
    // Sources are applied in order and a later one wins: a volume of 1 in the base and 0.5 in an
    // override gives 0.5.
    apply(pc.base, true);
    for (const Src& o : pc.overrides) apply(o, false);
    // A camera's `enabled` is the component's own.
    if (auto* cam = std::get_if<CameraDesc>(&out.settings)) cam->enabled = out.enabled;
}

// Looks at the finished component and changes nothing. The owner and its parents need their final
// components, and scene.animations must be filled, before this runs.
void Loader::checkComponent(const PendingComp& pc, int32_t owner, const ComponentDesc& c) {
    // Errors point at the base component, even when an override brought in the value that fails.
    const FileCtx& ctx = *pc.base.ctx;
    const JsonValue& at = *pc.base.v;
    const PendingObj& po = pending[static_cast<size_t>(owner)];
    std::string_view type = componentTypeName(pc.type);
    const std::string objId = po.writtenId;

    // Reports a component that is missing from the same object; parents and children do not count.
    auto needs = [&](ComponentType t) {
        if (!hasComponent(owner, t))
            errorAt(ctx, at, std::string(type) + " needs a " + std::string(componentTypeName(t)) + " on its object");
    };
    // Whether the object's Mesh shows a model.
    auto meshModel = [&](int32_t obj) {
        const PendingObj& q = pending[static_cast<size_t>(obj)];
        const ObjectDesc& qd = scene.objects[static_cast<size_t>(q.finalIndex)];
        // Settings are found by position, so comps and components must run in step. Unusable
        // entries and scripts are passed over before the type is compared.
        for (size_t i = 0; i < q.comps.size() && i < qd.components.size(); ++i)
            if (q.comps[i].usable && !q.comps[i].isScript && q.comps[i].type == ComponentType::Mesh)
                return !std::get<MeshDesc>(qd.components[i].settings).model.empty();
        return false;
    };
    // The scripts that a clip's events call must be on the animated object.
    auto checkClip = [&](const std::string& key) {
        auto it = scene.animations.find(key);
        // Nothing is reported for an unknown name or a state machine; names are checked where the
        // setting is read.
        if (it == scene.animations.end() || it->second.isStateMachine) return;
        for (const ClipEventDesc& e : it->second.clip.events) {
            // The checks build on each other: the class must exist, the object must carry the
            // script, and the action must exist and be public. The first that fails ends the work
            // on this event.
            const ClassSchema* cls = schemas.findClass(e.script);
            if (!cls) continue;  // reported where the clip is defined
            if (!hasScript(owner, e.script)) {
                errorAt(ctx, at, "clip \"" + key + "\": object \"" + objId + "\" has no script " + e.script);
                continue;
            }
            const ActionSchema* a = cls->action(e.action);
            if (!a) errorAt(ctx, at, "clip \"" + key + "\": script " + e.script + " has no action \"" + e.action + "\"");
            else if (!a->isPublic)
                errorAt(ctx, at, "clip \"" + key + "\": action \"" + e.action + "\" of script " + e.script + " is not public");
        }
    };

    switch (pc.type) {
        case ComponentType::MeshCollider: {
            const auto& d = std::get<MeshColliderDesc>(c.settings);
            // A collider that uses the object's Mesh needs one that shows a built-in shape;
            // otherwise it needs its own complete geometry.
            if (d.self) {
                if (!hasComponent(owner, ComponentType::Mesh))
                    errorAt(ctx, at, "MeshCollider with mesh \"self\" needs a Mesh on its object");
                else if (meshModel(owner))
                    errorAt(ctx, at, "MeshCollider with mesh \"self\" cannot use a Mesh's model (models are drawn only)");
            } else if (d.vertices.empty() || d.triangles.empty()) {
                errorAt(ctx, at, "MeshCollider needs both \"vertices\" and \"triangles\"");
            } else {
                for (const auto& t : d.triangles) {
                    // The indices were read as 0 or more, so the cast is exact and the largest of
                    // the three decides. With 4 vertices, [0, 1, 3] passes and [0, 1, 4] does not.
                    if (static_cast<size_t>(std::max({t[0], t[1], t[2]})) >= d.vertices.size()) {
                        errorAt(ctx, at, "MeshCollider triangle names a vertex it does not have");
                        // One error for each collider is enough, however many triangles are wrong.
                        break;
                    }
                }
            }
            // Its body: the nearest Rigidbody on it or above it; a dynamic one cannot carry a mesh.
            for (int32_t p = owner; p >= 0; p = pending[static_cast<size_t>(p)].parent) {
                const PendingObj& q = pending[static_cast<size_t>(p)];
                const ObjectDesc& qd = scene.objects[static_cast<size_t>(q.finalIndex)];
                const ComponentDesc* body = nullptr;
                for (size_t i = 0; i < q.comps.size() && !body; ++i)
                    if (q.comps[i].usable && !q.comps[i].isScript && q.comps[i].type == ComponentType::Rigidbody)
                        body = &qd.components[i];
                // An object without a usable Rigidbody passes the question on to its parent.
                if (!body) continue;
                if (!std::get<RigidbodyDesc>(body->settings).kinematic)
                    errorAt(ctx, at, "a MeshCollider cannot belong to a dynamic Rigidbody (make it kinematic)");
                // Stops at the first body found: a kinematic one on the owner is accepted even if
                // an object above it has a dynamic one.
                break;
            }
            break;
        }
        case ComponentType::HingeJoint: needs(ComponentType::Rigidbody); break;
        case ComponentType::TouchButton: {
            const auto& d = std::get<TouchButtonDesc>(c.settings);
            // Catches a button that was given neither, or whose value was refused.
            if (d.key.empty() && d.mouse < 0) errorAt(ctx, at, "TouchButton needs \"key\" or \"mouse\"");
            needs(ComponentType::Rect);
            break;
        }
        case ComponentType::Joystick:
        case ComponentType::LookPad: needs(ComponentType::Rect); break;
        case ComponentType::Slider: {
            const auto& d = std::get<SliderDesc>(c.settings);
            // Equal ends are allowed: 1 and 1 pass, 2 and 1 do not.
            if (d.min > d.max) errorAt(ctx, at, "Slider min is above its max");
            break;
        }
        case ComponentType::Animator: {
            const auto& d = std::get<AnimatorDesc>(c.settings);
            auto it = scene.animations.find(d.controller);
            // An Animator without a controller, or with a name not in the scene, has no clips to
            // check.
            if (it != scene.animations.end() && it->second.isStateMachine) {
                // Several states may play the same clip; remembering those already checked keeps
                // its errors from being repeated.
                std::vector<std::string> seen;
                for (const auto& [state, clip] : it->second.machine.states) {
                    if (std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
                    seen.push_back(clip);
                    checkClip(clip);
                }
            }
            break;
        }
        case ComponentType::ClipAnimation: {
            const auto& d = std::get<ClipAnimationDesc>(c.settings);
            std::vector<std::string> clips;
            // Drops repeated names so that each clip's errors appear once, in the order the clips
            // are listed.
            for (const std::string& k : d.clips)
                if (std::find(clips.begin(), clips.end(), k) == clips.end()) clips.push_back(k);
            // The default clip need not be in the list, so it is added here to have its events
            // checked too.
            if (!d.defaultClip.empty() && std::find(clips.begin(), clips.end(), d.defaultClip) == clips.end())
                clips.push_back(d.defaultClip);
            for (const std::string& k : clips) checkClip(k);
            break;
        }
        // The remaining types have nothing to compare beyond what set checked while reading.
        default: break;
    }
}

}  // namespace dusk::engine::sceneload
