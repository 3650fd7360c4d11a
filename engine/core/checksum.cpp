// The checksum `run --checksum` writes after every frame: a hash of every
// object's id, flags and world pose and of every script's fields, exact to
// the bit, so that two runs (two builds, two machines) can be compared frame
// by frame and the first frame where they part named.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/trace/trace.h"

namespace dusk::engine {

namespace {

// 64-bit FNV-1a: small, fast, and the same everywhere.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(std::string_view s) {
        pod(static_cast<uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
};

// Bytes of a single value whose every bit counts (0: written out instead).
size_t plainSize(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return sizeof(int32_t);
        case FieldKind::Float: return sizeof(float);
        case FieldKind::Bool: return sizeof(bool);
        case FieldKind::Vec3: return sizeof(Vec3);
        case FieldKind::Color: return sizeof(Color);
        case FieldKind::LayerMask: return sizeof(LayerMask);
        default: return 0;
    }
}

}  // namespace

uint64_t Engine::stateChecksum() {
    Fnv h;
    for (uint32_t o : sceneOrder()) {
        const ObjectRec& r = tables_.objects[o];
        h.text(r.id);
        h.pod(r.activeSelf);
        h.pod(r.layer);
        h.text(r.parent ? std::string_view(tables_.objects[r.parent].id) : std::string_view());
        const Vec3 p = worldPosition(o);
        const Quat q = worldRotation(o);
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.pod(v);
        for (const ComponentRec& c : r.comps) {
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& sr = tables_.scripts[c.script];
            if (!sr.alive) continue;
            h.text(sr.cls->schema.name);
            h.pod(c.enabled);
            for (size_t f = 0; f < sr.cls->fields.size(); ++f) {
                const FieldAccess& fa = sr.cls->fields[f];
                const size_t n = sr.cls->schema.fields[f].kind == FieldKind::List ? 0 : plainSize(fa.value.kind);
                if (n) {
                    h.bytes(fa.address(sr.inst), n);
                } else {
                    // Texts, names, references and lists as the snapshot writes them.
                    JsonWriter written;
                    writeFieldValue(written, sr, f);
                    h.text(written.str());
                }
            }
        }
    }
    h.pod(timeScale_);
    return h.h;
}

}  // namespace dusk::engine
