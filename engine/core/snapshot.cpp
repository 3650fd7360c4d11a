// The trace's snapshot line: every object of the open scenes and every script
// with all of its fields, the store and the time scale.

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "engine/trace/format.h"
#include "engine/trace/trace.h"

namespace dusk::engine {

// Builds the whole line in one pass and then hands it to the trace. Both lists walk the same
// order, so scripts come out grouped by object in the sequence in which the objects were listed.
void Engine::writeSnapshot() {
    const std::vector<uint32_t> order = sceneOrder();
    TraceLine line(frame_, "snapshot");
    JsonWriter& w = line.json();
    w.key("objects").beginArray();
    for (uint32_t o : order) {
        const ObjectRec& r = tables_.objects[o];
        w.beginObject().field("id", r.id).field("active", r.activeSelf).field("layer", r.layer);
        // Index 0 stands for no parent, so a root object gets an explicit null and the key is
        // present either way.
        if (r.parent) w.field("parent", tables_.objects[r.parent].id);
        else w.key("parent").null();
        w.field("pos", worldPosition(o)).field("rot", worldRotation(o).toEuler()).endObject();
    }
    w.endArray().key("scripts").beginArray();
    for (uint32_t o : order) {
        for (const ComponentRec& c : tables_.objects[o].comps) {
            // Components of type Count are the ones that carry a script index; others have no
            // entry in this list.
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& sr = tables_.scripts[c.script];
            // A component can still be in its object's list when its script record is no longer
            // alive; such a script is left out.
            if (!sr.alive) continue;
            w.beginObject().field("obj", tables_.objects[o].id).field("script", sr.cls->schema.name);
            w.field("enabled", c.enabled).key("fields").beginObject();
            // The class's fields and its schema's fields are parallel arrays: index f must mean
            // the same field in both, here and in writeFieldValue.
            for (size_t f = 0; f < sr.cls->fields.size(); ++f) {
                w.key(sr.cls->schema.fields[f].name);
                writeFieldValue(w, sr, f);
            }
            w.endObject().endObject();
        }
    }
    w.endArray().key("store").beginObject();
    for (const auto& [k, v] : store_.entries()) w.field(k, v);
    w.endObject().field("timescale", timeScale_);
    trace_.write(line.finish());
}

// Writes just the value; the caller must have written the key first. The schema's kind decides
// between a list and a single value, while the accessor's value operations give the kind of one
// element. That is why the lambda below serves both cases, given the address to read.
void Engine::writeFieldValue(JsonWriter& w, const ScriptRec& sr, size_t field) {
    const FieldAccess& fa = sr.cls->fields[field];
    const FieldSchema& schema = sr.cls->schema.fields[field];
    void* addr = fa.address(sr.inst);

    auto one = [&](const void* at) {
        const ValueOps& ops = fa.value;
        switch (ops.kind) {
            case FieldKind::Int: w.value(*static_cast<const int32_t*>(at)); break;
            case FieldKind::Float: w.value(*static_cast<const float*>(at)); break;
            case FieldKind::Bool: w.value(*static_cast<const bool*>(at)); break;
            case FieldKind::Text: w.value(*static_cast<const std::string*>(at)); break;
            case FieldKind::Vec3: w.value(*static_cast<const Vec3*>(at)); break;
            case FieldKind::Color: {
                const Color& c = *static_cast<const Color*>(at);
                w.beginArray().value(c.r).value(c.g).value(c.b).value(c.a).endArray();
                break;
            }
            case FieldKind::LayerMask: w.value(static_cast<const LayerMask*>(at)->mask); break;
            case FieldKind::Enum: {
                int v = ops.getEnum(at);
                // The first member with this number gives the name, so if two names share a value
                // the earlier one is written.
                auto it = std::find_if(schema.enumMembers.begin(), schema.enumMembers.end(),
                                       [v](const auto& m) { return m.second == v; });
                if (it != schema.enumMembers.end()) w.value(it->first);
                else w.value(v);  // a value with no member name
                break;
            }
            case FieldKind::Material:
            case FieldKind::Clip: {
                const std::string& key = ops.kind == FieldKind::Material ? static_cast<const Material*>(at)->key
                                                                         : static_cast<const AudioClip*>(at)->key;
                // An empty key means nothing is assigned, which is written as null and not as an
                // empty string.
                if (key.empty()) w.null();
                else w.value(key);
                break;
            }
            case FieldKind::Object:
            case FieldKind::Transform:
            case FieldKind::Template:
            case FieldKind::Component:
            case FieldKind::Script: {
                HandleId h = ops.getHandle(at);
                const ObjectRec* o = resolveQuiet(h);
                bool ok = o != nullptr;
                // A component or script handle also needs its slot to exist on the object: with 3
                // components, slot 3 gives null. What gets written is the id of the owning object,
                // without the slot, so two components of one object look alike here.
                if (ok && (ops.kind == FieldKind::Component || ops.kind == FieldKind::Script))
                    ok = h.slot < o->comps.size();
                if (ok) w.value(o->id);
                else w.null();
                break;
            }
            default: w.null(); break;
        }
    };

    if (schema.kind == FieldKind::List) {
        // An empty list still writes its brackets, so the field's key has a value.
        size_t n = fa.listSize(addr);
        w.beginArray();
        for (size_t i = 0; i < n; ++i) one(fa.listElement(addr, i));
        w.endArray();
    } else {
        one(addr);
    }
}

}  // namespace dusk::engine
