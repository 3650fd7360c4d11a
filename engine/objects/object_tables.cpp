// The object tables' own reads: lookups, scene order and world transforms.

#include "engine/objects/object_tables.h"

namespace dusk::engine {

// Answers questions about the object and script vectors, in which a record is named by its index
// and 0 means none; the constructor fills slot 0 of both vectors to make that hold. Lookups check
// range and the alive flag, handles their generation too, while the walks along parents and
// children index straight into the table and need a valid object. Transforms are computed from the
// local values at each call. Scene order is cached: code that changes roots or children has to set
// orderDirty, and the next sceneOrder call rebuilds the list.
ObjectTables::ObjectTables() {
    objects.emplace_back();  // index 0 is null
    scripts.emplace_back();
}

HandleId ObjectTables::handleOf(uint32_t object) const {
    HandleId h;
    if (object && object < objects.size() && objects[object].alive) {
        h.index = object;
        h.gen = objects[object].gen;
    }
    return h;
}

ObjectRec* ObjectTables::resolveQuiet(HandleId id) {
    if (id.index == 0 || id.index >= objects.size()) return nullptr;
    ObjectRec& o = objects[id.index];
    // A slot can be reused, so the generation must match as well: a handle with gen 1 no longer
    // resolves once the slot's record carries gen 2.
    if (!o.alive || o.gen != id.gen) return nullptr;
    return &o;
}

uint32_t ObjectTables::findObject(std::string_view id) const {
    auto it = ids.find(std::string(id));
    return it == ids.end() ? 0 : it->second;
}

const ObjectRec* ObjectTables::object(uint32_t index) const {
    return index && index < objects.size() && objects[index].alive ? &objects[index] : nullptr;
}

const std::string& ObjectTables::objectName(uint32_t object) const {
    static const std::string none = "?";
    return object && object < objects.size() ? objects[object].id : none;
}

void ObjectTables::rebuildOrder() {
    order_.clear();
    std::vector<uint32_t> stack;
    for (uint32_t r : roots) {
        stack.push_back(r);
        while (!stack.empty()) {
            uint32_t o = stack.back();
            stack.pop_back();
            order_.push_back(o);
            const auto& ch = objects[o].children;
            // Pushed in reverse because the stack pops from its end: children A, B go in as B, A,
            // so A and all below it are listed before B.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
    orderDirty = false;
    // The hook lists depend on scene order, so a new order makes them stale too.
    hookListsDirty = true;
}

const std::vector<uint32_t>& ObjectTables::sceneOrder() {
    if (orderDirty) rebuildOrder();
    return order_;
}

void ObjectTables::collectSubtree(uint32_t object, std::vector<uint32_t>& out) const {
    out.push_back(object);
    for (uint32_t c : objects[object].children) collectSubtree(c, out);
}

bool ObjectTables::isAncestor(uint32_t a, uint32_t o) const {
    for (uint32_t p = objects[o].parent; p; p = objects[p].parent)
        if (p == a) return true;
    return false;
}

Vec3 ObjectTables::worldScale(uint32_t object) const {
    const ObjectRec& o = objects[object];
    Vec3 s = o.lscale;
    for (uint32_t p = o.parent; p; p = objects[p].parent) s = scaleBy(s, objects[p].lscale);
    return s;
}

Quat ObjectTables::worldRotation(uint32_t object) const {
    const ObjectRec& o = objects[object];
    Quat q = o.lrot;
    for (uint32_t p = o.parent; p; p = objects[p].parent) q = objects[p].lrot * q;
    return q.normalized();
}

Vec3 ObjectTables::worldPosition(uint32_t object) const {
    const ObjectRec& o = objects[object];
    Vec3 p = o.lpos;
    for (uint32_t a = o.parent; a; a = objects[a].parent) {
        const ObjectRec& ar = objects[a];
        // The point goes through the ancestor's scale, then rotation, then position: (1,0,0) under
        // an unturned parent at (5,0,0) with scale 2 becomes (7,0,0).
        p = ar.lpos + ar.lrot.rotate(scaleBy(p, ar.lscale));
    }
    return p;
}

const ClassInfo* ObjectTables::classOf(uint32_t script) const {
    return script < scripts.size() && scripts[script].alive ? scripts[script].cls : nullptr;
}

ScriptRec* ObjectTables::scriptRec(uint32_t id) {
    if (id == 0 || id >= scripts.size() || !scripts[id].alive) return nullptr;
    return &scripts[id];
}

uint32_t ObjectTables::findBelow(uint32_t object, std::string_view path) const {
    uint32_t at = object;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        uint32_t next = 0;
        // Children are matched by their own id, or by its last part inside a
        // prefab instance or a copy ("load1/bar" answers "bar").
        for (uint32_t c : objects[at].children) {
            const std::string& id = objects[c].id;
            // The slash test keeps "foobar" from answering "bar", and the size test keeps its
            // index in range. The first match in child order wins; with no match the result is 0.
            if (id == part ||
                (id.size() > part.size() && id.compare(id.size() - part.size(), part.size(), part) == 0 &&
                 id[id.size() - part.size() - 1] == '/')) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return at;
}


}  // namespace dusk::engine
