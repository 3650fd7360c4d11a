// Script components: their fields, read by the kind each class declares, and
// the bindings that buttons and sliders call.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/load_context.h"

namespace dusk::engine::sceneload {

namespace {

// Joins the names alone, without their values: {Low, 1} and {High, 5} give "Low, High".
std::string quotedList(const std::vector<std::pair<std::string, int>>& members) {
    std::string s;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i) s += ", ";
        s += members[i].first;
    }
    return s;
}

// A component kind as messages name it: BoxCollider stands for any collider.
std::string kindLabel(ComponentType t) {
    return t == ComponentType::BoxCollider ? std::string("collider") : std::string(componentTypeName(t));
}

// Reads field values as seen from one file: ctx decides how ids are mapped, which tables are
// searched and where errors point. It holds references only, so it must not outlive the loader or
// the context.
class FieldReader {
public:
    FieldReader(Loader& l, const FileCtx& c) : L(l), ctx(c) {}

    // kind is passed apart from f because a list calls back with f.elem while f still supplies the
    // enum members, component type or script class. On false the error has been reported and out
    // may be half filled, so the caller must drop it.
    bool read(const JsonValue& v, const FieldSchema& f, FieldKind kind, FieldValue& out) {
        switch (kind) {
            case FieldKind::Int:
                out.kind = FieldValue::Kind::Int;
                return L.readInt(ctx, v, out.i);
            case FieldKind::Float:
                out.kind = FieldValue::Kind::Float;
                return L.readFloat(ctx, v, out.f);
            case FieldKind::Bool:
                out.kind = FieldValue::Kind::Bool;
                return L.readBool(ctx, v, out.b);
            case FieldKind::Text:
                out.kind = FieldValue::Kind::Text;
                if (!L.readString(ctx, v, out.text)) return false;
                // The warning does not change the result: the text is kept even when no such scene
                // is found.
                if (f.sceneName) L.sceneNameWarning(ctx, v);
                return true;
            case FieldKind::Vec3:
                out.kind = FieldValue::Kind::Vec3;
                return L.readVec3(ctx, v, out.vec);
            case FieldKind::Color:
                out.kind = FieldValue::Kind::Color;
                return L.readColor(ctx, v, out.color);
            case FieldKind::LayerMask: return layerMask(v, out);
            case FieldKind::Enum: return enumeration(v, f, out);
            case FieldKind::Material: return assetKey(v, ctx.tables.materials, "material", out);
            case FieldKind::Clip: return assetKey(v, ctx.tables.clips, "clip", out);
            case FieldKind::Object:
            case FieldKind::Transform:
            case FieldKind::Component:
            case FieldKind::Script:
            case FieldKind::Template: return reference(v, f, kind, out);
            case FieldKind::List: {
                if (!L.expectArray(ctx, v)) return false;
                out.kind = FieldValue::Kind::List;
                bool ok = true;
                // f describes one level of elements only, so an inner list would have no element
                // kind of its own. Such a field is refused even when the array is empty.
                if (f.elem == FieldKind::List || f.elem == FieldKind::Opaque) {
                    L.errorAt(ctx, v, "this list cannot be set from a scene");
                    return false;
                }
                // read stands before && so that it runs for each element even after a failure, and
                // one load reports all the bad ones. The list may hold unusable slots by then, but
                // the false result makes the caller discard it.
                for (const JsonValue& x : v.items()) ok = read(x, f, f.elem, out.list.emplace_back()) && ok;
                return ok;
            }
            case FieldKind::Opaque: break;
        }
        L.errorAt(ctx, v, "this field cannot be set from a scene");
        return false;
    }

private:
    bool layerMask(const JsonValue& v, FieldValue& out) {
        out.kind = FieldValue::Kind::Int;
        if (v.isNumber()) {
            // Any 32-bit pattern: -1 and 0xFFFFFFFF are both "everything".
            if (!v.integral || v.integer() < std::numeric_limits<int32_t>::min() ||
                v.integer() > std::numeric_limits<uint32_t>::max()) {
                L.errorAt(ctx, v, "expected a 32-bit integer mask");
                return false;
            }
            // The range check above leaves only values that fit 32 bits, so the casts keep the bit
            // pattern: -1 and 4294967295 both end as -1, and 2147483648 as -2147483648.
            out.i = static_cast<int32_t>(static_cast<uint32_t>(v.integer()));
            return true;
        }
        if (!v.isArray()) {
            L.errorAt(ctx, v, "expected a layer mask: layer names or indices, or an integer");
            return false;
        }
        // Each layer sets its own bit, so layers 0 and 3 give 1 | 8 = 9, a repeated layer changes
        // nothing and an empty array gives 0. A bad entry does not stop the loop, so the others
        // are still checked.
        uint32_t mask = 0;
        bool ok = true;
        for (const JsonValue& x : v.items()) {
            int32_t layer = 0;
            if (L.readLayer(ctx, x, layer)) mask |= 1u << layer;
            else ok = false;
        }
        out.i = static_cast<int32_t>(mask);
        return ok;
    }

    // Takes a member's name or its number and stores the declared value, not the position in the
    // list. With {Low, 1} and {High, 5}, both "High" and 5 store 5, while 2 is an error because no
    // member has it.
    bool enumeration(const JsonValue& v, const FieldSchema& f, FieldValue& out) {
        out.kind = FieldValue::Kind::Int;
        if (v.isString()) {
            for (const auto& [name, value] : f.enumMembers) {
                if (name == v.text()) {
                    out.i = value;
                    return true;
                }
            }
            L.errorAt(ctx, v, "no member \"" + std::string(v.text()) + "\" (expected one of " + quotedList(f.enumMembers) + ")");
            return false;
        }
        // A number with a fraction skips this branch and gets the general message at the end.
        if (v.isNumber() && v.integral) {
            for (const auto& [name, value] : f.enumMembers) {
                if (value == v.integer()) {
                    out.i = value;
                    return true;
                }
            }
            L.errorAt(ctx, v, "no member with value " + std::to_string(v.integer()) + " (expected one of " +
                                  quotedList(f.enumMembers) + ")");
            return false;
        }
        L.errorAt(ctx, v, "expected a member name or value");
        return false;
    }

    // A template because the material and clip tables hold different entry types. The name itself
    // is stored, not the table's entry, once the lookup has shown that it exists. Null is accepted
    // and kept as its own kind, apart from any name.
    template <class Map>
    bool assetKey(const JsonValue& v, const Map& table, const char* what, FieldValue& out) {
        if (v.isNull()) {
            out.kind = FieldValue::Kind::Null;
            return true;
        }
        out.kind = FieldValue::Kind::Text;
        if (!L.readString(ctx, v, out.text)) return false;
        if (!table.count(out.text)) {
            L.errorAt(ctx, v, std::string("no ") + what + " \"" + out.text + "\"");
            return false;
        }
        return true;
    }

    // Resolves an id to an object and checks that the object has what the field asks for. The
    // result is the object in each case, even for component and script fields. This needs the ids
    // and component kinds of the whole scene, so it belongs to the second pass.
    bool reference(const JsonValue& v, const FieldSchema& f, FieldKind kind, FieldValue& out) {
        if (v.isNull()) {
            out.kind = FieldValue::Kind::Null;
            return true;
        }
        out.kind = FieldValue::Kind::Object;
        int32_t t = -1;
        // Template fields look the id up directly, because finding an object is not enough: it
        // must also be a template root. Both failures share one message.
        if (kind == FieldKind::Template && v.isString()) {
            t = L.findId(L.mapId(ctx, v.text()));
            if (t < 0 || !L.pending[static_cast<size_t>(t)].templateRoot) {
                L.errorAt(ctx, v, "no template with id \"" + std::string(v.text()) + "\"");
                return false;
            }
        } else {
            t = L.resolveObject(ctx, v);
            // resolveObject has already reported the failure, so nothing is added here.
            if (t < 0) return false;
        }
        std::string id(v.text());
        if (kind == FieldKind::Component && !L.hasComponent(t, f.component)) {
            L.errorAt(ctx, v, "object \"" + id + "\" has no " + kindLabel(f.component));
            return false;
        }
        if (kind == FieldKind::Script && !L.hasScript(t, f.scriptClass)) {
            L.errorAt(ctx, v, "object \"" + id + "\" has no script " + f.scriptClass);
            return false;
        }
        // Positions in pending are for the loader's own use; what is stored is the final index. It
        // starts as -1, so it must have been assigned before fields are read.
        out.object = L.pending[static_cast<size_t>(t)].finalIndex;
        return true;
    }

    Loader& L;
    const FileCtx& ctx;
};

}  // namespace

void Loader::sceneNameWarning(const FileCtx& ctx, const JsonValue& v) {
    // The lookup is skipped when warnings are off, so a load that does not want them does not pay
    // for it.
    if (!options.warnings || !v.isString()) return;
    if (!findScene(v.text(), findOptions))
        report(ctx, v.line, v.column, jsonPath(*ctx.doc, v), "no scene named \"" + std::string(v.text()) + "\"", true);
}

// Applies the component as written, then each override in order, so the last good value wins.
// pc.schema must be set, as it is used without a check. Each source carries its own context,
// because an override may be written in another file than the base.
void Loader::fillScript(const PendingComp& pc, ComponentDesc& out) {
    out.isScript = true;
    out.script.assign(pc.script);
    out.schema = pc.schema;
    const ClassSchema& cls = *pc.schema;
    auto apply = [&](const Src& src, bool base) {
        const FileCtx& ctx = *src.ctx;
        for (const JsonMember& m : src.v->members()) {
            // Only the base may name the class. In an override the same key falls through to
            // unknownKey, so an instance cannot swap one script for another.
            if (base && m.key() == "script") continue;
            if (m.key() == "enabled") {
                readBool(ctx, m.value, out.enabled);
                continue;
            }
            if (m.key() != "fields") {
                unknownKey(ctx, *src.v, m);
                continue;
            }
            if (!expectObject(ctx, m.value)) continue;
            // Room for every field at once: a big level holds many scripts,
            // and the slack of a doubled list would be a good part of each.
            out.fields.reserve(out.fields.size() + m.value.members().size());
            FieldReader reader(*this, ctx);
            for (const JsonMember& fm : m.value.members()) {
                const FieldSchema* f = cls.field(fm.key());
                // A field that is not declared, one that scenes may not set and an opaque one all
                // get the same message.
                if (!f || !f->sceneSet || f->kind == FieldKind::Opaque) {
                    errorKey(ctx, m.value, fm,
                             "unknown field \"" + std::string(fm.key()) + "\" for script " + cls.name);
                    continue;
                }
                FieldSetting setting;
                // The setting refers to its field by position in the class, taken from the
                // pointer's distance to the first field: the fourth field gives 3. This relies on
                // field() returning a pointer into cls.fields.
                setting.field = static_cast<int32_t>(f - cls.fields.data());
                // A rejected value is dropped before it reaches out.fields, so a bad override
                // leaves the base value standing: with a base of 2, a failed override still gives
                // 2.
                if (!reader.read(fm.value, *f, f->kind, setting.value)) continue;
                // A later value (an override) replaces the earlier one in place.
                bool replaced = false;
                // Keeps one setting per field. A base of speed 2 and jump 5 with an override of
                // speed 3 gives speed 3, jump 5, in the base's order. A list is replaced whole:
                // [4] over [1, 2, 3] leaves [4].
                for (FieldSetting& s : out.fields) {
                    if (s.field == setting.field) {
                        s.value = std::move(setting.value);
                        replaced = true;
                        break;
                    }
                }
                if (!replaced) out.fields.push_back(std::move(setting));
            }
        }
    };
    apply(pc.base, true);
    for (const Src& o : pc.overrides) apply(o, false);
}

// Each binding is kept whole or left out. The checks go on after a failure, with ok remembering
// it, so one load reports as many mistakes as it can; a bad binding does not affect its
// neighbours.
void Loader::readBindings(const FileCtx& ctx, const JsonValue& v, std::vector<BindingDesc>& out, bool slider) {
    (void)slider;  // a slider's binding without `arg` gets the new value at run time
    if (!expectArray(ctx, v)) return;
    for (const JsonValue& b : v.items()) {
        if (!expectObject(ctx, b)) continue;
        BindingDesc d;
        bool ok = true;
        int32_t target = -1;
        const ClassSchema* cls = nullptr;
        const ActionSchema* action = nullptr;
        const JsonValue* targetValue = b.get("target");
        const JsonValue* scriptValue = b.get("script");
        const JsonValue* actionValue = b.get("action");
        const JsonValue* argValue = b.get("arg");
        for (const JsonMember& m : b.members())
            if (m.key() != "target" && m.key() != "script" && m.key() != "action" && m.key() != "arg") unknownKey(ctx, b, m);
        for (const char* k : {"target", "script", "action"})
            if (!b.member(k)) {
                errorMissing(ctx, b, k);
                ok = false;
            }
        if (targetValue) {
            target = resolveObject(ctx, *targetValue);
            ok = ok && target >= 0;
        }
        if (scriptValue) {
            if (!readString(ctx, *scriptValue, d.script)) {
                ok = false;
            } else if (!(cls = schemas.findClass(d.script))) {
                errorAt(ctx, *scriptValue, "unknown script \"" + d.script + "\"");
                // The object is asked for the script only when the class is known and the target
                // was resolved, which avoids a second error for the same mistake. target >= 0 also
                // means targetValue is not null in the message below.
                ok = false;
            } else if (target >= 0 && !hasScript(target, d.script)) {
                errorAt(ctx, *targetValue, "object \"" + std::string(targetValue->text()) + "\" has no script " + d.script);
                ok = false;
            }
        }
        // The string is read even when the class is unknown, so a value of the wrong type is still
        // reported. The action itself can only be looked up in a known class.
        if (actionValue && readString(ctx, *actionValue, d.action) && cls) {
            action = cls->action(d.action);
            if (!action) {
                errorAt(ctx, *actionValue, "script " + cls->name + " has no action \"" + d.action + "\"");
            } else if (!action->isPublic) {
                errorAt(ctx, *actionValue, "action \"" + d.action + "\" of script " + cls->name + " is not public");
                // Clearing the pointer makes a non-public action count as not found: its argument
                // is not checked and the binding is dropped.
                action = nullptr;
            }
        }
        if (!action) ok = false;
        if (action) {
            // The parameter kind is recorded even without an argument, so hasArg being false tells
            // a missing argument from one that was given.
            d.param = action->param;
            if (argValue) {
                d.hasArg = true;
                switch (action->param) {
                    case ParamKind::None:
                        errorAt(ctx, *argValue, "action \"" + d.action + "\" takes no argument");
                        ok = false;
                        break;
                    case ParamKind::Int:
                        d.arg.kind = FieldValue::Kind::Int;
                        // The reader comes first in the && so that a bad argument is reported even
                        // when the binding has already failed.
                        ok = readInt(ctx, *argValue, d.arg.i) && ok;
                        break;
                    case ParamKind::Float:
                        d.arg.kind = FieldValue::Kind::Float;
                        ok = readFloat(ctx, *argValue, d.arg.f) && ok;
                        break;
                    case ParamKind::Bool:
                        d.arg.kind = FieldValue::Kind::Bool;
                        ok = readBool(ctx, *argValue, d.arg.b) && ok;
                        break;
                    case ParamKind::Text:
                        d.arg.kind = FieldValue::Kind::Text;
                        ok = readString(ctx, *argValue, d.arg.text) && ok;
                        break;
                }
            }
        }
        if (ok) {
            // ok guarantees a valid target here: a missing key and a failed lookup both clear it,
            // so -1 is never used as an index.
            d.target = pending[static_cast<size_t>(target)].finalIndex;
            out.push_back(std::move(d));
        }
    }
}

}  // namespace dusk::engine::sceneload
