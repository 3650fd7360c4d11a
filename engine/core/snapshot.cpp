// The trace's snapshot line: every object of the open scenes and every script
// with all of its fields, the store and the time scale.

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "engine/trace/format.h"
#include "engine/trace/trace.h"

namespace dusk::engine {

namespace {

void vec(std::string& s, Vec3 v) {
    s += '[';
    appendNumber(s, v.x);
    s += ',';
    appendNumber(s, v.y);
    s += ',';
    appendNumber(s, v.z);
    s += ']';
}

}  // namespace

void Engine::writeSnapshot() {
    const std::vector<uint32_t> order = sceneOrder();
    std::string s = "{\"f\":" + std::to_string(frame_) + ",\"ev\":\"snapshot\",\"objects\":[";
    bool first = true;
    for (uint32_t o : order) {
        const ObjectRec& r = tables_.objects[o];
        if (!first) s += ',';
        first = false;
        s += "{\"id\":";
        appendJsonString(s, r.id);
        s += ",\"active\":";
        s += r.activeSelf ? "true" : "false";
        s += ",\"layer\":" + std::to_string(r.layer) + ",\"parent\":";
        if (r.parent) appendJsonString(s, tables_.objects[r.parent].id);
        else s += "null";
        s += ",\"pos\":";
        vec(s, worldPosition(o));
        s += ",\"rot\":";
        vec(s, worldRotation(o).toEuler());
        s += '}';
    }
    s += "],\"scripts\":[";
    first = true;
    for (uint32_t o : order) {
        for (const ComponentRec& c : tables_.objects[o].comps) {
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& sr = tables_.scripts[c.script];
            if (!sr.alive) continue;
            if (!first) s += ',';
            first = false;
            s += "{\"obj\":";
            appendJsonString(s, tables_.objects[o].id);
            s += ",\"script\":";
            appendJsonString(s, sr.cls->schema.name);
            s += ",\"enabled\":";
            s += c.enabled ? "true" : "false";
            s += ",\"fields\":{";
            for (size_t f = 0; f < sr.cls->fields.size(); ++f) {
                if (f) s += ',';
                appendJsonString(s, sr.cls->schema.fields[f].name);
                s += ':';
                writeFieldValue(s, sr, f);
            }
            s += "}}";
        }
    }
    s += "],\"store\":{";
    first = true;
    for (const auto& [k, v] : store_.entries()) {
        if (!first) s += ',';
        first = false;
        appendJsonString(s, k);
        s += ':' + std::to_string(v);
    }
    s += "},\"timescale\":";
    appendNumber(s, timeScale_);
    s += '}';
    trace_.write(s);
}

void Engine::writeFieldValue(std::string& s, const ScriptRec& sr, size_t field) {
    const FieldAccess& fa = sr.cls->fields[field];
    const FieldSchema& schema = sr.cls->schema.fields[field];
    void* addr = fa.address(sr.inst);

    auto one = [&](const void* at) {
        const ValueOps& ops = fa.value;
        switch (ops.kind) {
            case FieldKind::Int: s += std::to_string(*static_cast<const int32_t*>(at)); break;
            case FieldKind::Float: appendNumber(s, *static_cast<const float*>(at)); break;
            case FieldKind::Bool: s += *static_cast<const bool*>(at) ? "true" : "false"; break;
            case FieldKind::Text: appendJsonString(s, *static_cast<const std::string*>(at)); break;
            case FieldKind::Vec3: vec(s, *static_cast<const Vec3*>(at)); break;
            case FieldKind::Color: {
                const Color& c = *static_cast<const Color*>(at);
                s += '[';
                appendNumber(s, c.r);
                s += ',';
                appendNumber(s, c.g);
                s += ',';
                appendNumber(s, c.b);
                s += ',';
                appendNumber(s, c.a);
                s += ']';
                break;
            }
            case FieldKind::LayerMask: s += std::to_string(static_cast<const LayerMask*>(at)->mask); break;
            case FieldKind::Enum: {
                int v = ops.getEnum(at);
                auto it = std::find_if(schema.enumMembers.begin(), schema.enumMembers.end(),
                                       [v](const auto& m) { return m.second == v; });
                if (it != schema.enumMembers.end()) appendJsonString(s, it->first);
                else s += std::to_string(v);  // a value with no member name
                break;
            }
            case FieldKind::Material:
            case FieldKind::Clip: {
                const std::string& key = ops.kind == FieldKind::Material ? static_cast<const Material*>(at)->key
                                                                         : static_cast<const AudioClip*>(at)->key;
                if (key.empty()) s += "null";
                else appendJsonString(s, key);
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
                if (ok && (ops.kind == FieldKind::Component || ops.kind == FieldKind::Script))
                    ok = h.slot < o->comps.size();
                if (ok) appendJsonString(s, o->id);
                else s += "null";
                break;
            }
            default: s += "null"; break;
        }
    };

    if (schema.kind == FieldKind::List) {
        size_t n = fa.listSize(addr);
        s += '[';
        for (size_t i = 0; i < n; ++i) {
            if (i) s += ',';
            one(fa.listElement(addr, i));
        }
        s += ']';
    } else {
        one(addr);
    }
}

}  // namespace dusk::engine
