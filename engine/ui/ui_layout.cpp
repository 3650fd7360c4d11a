/*
 * Places UI Rects in screen pixels and lists the active ones in drawing order. layoutRect() climbs
 * to the nearest ancestor with a Rect and calls itself there, so a chain resolves from the top
 * down. Nothing is cached: each call works the whole chain out again.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/objects/object_tables.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

namespace {

const RectDesc* rectOf(const ObjectRec& o) {
    for (const ComponentRec& c : o.comps)
        if (c.type == ComponentType::Rect && c.desc) return &std::get<RectDesc>(c.desc->settings);
    return nullptr;
}

}  // namespace

std::optional<ScreenRect> layoutRect(const ObjectTables& objects, uint32_t object, int width, int height) {
    const ObjectRec* o = objects.object(object);
    if (!o) return std::nullopt;
    const RectDesc* r = rectOf(*o);
    if (!r) return std::nullopt;
    const float s = std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);

    // The parent's Rect: the nearest ancestor that has one, else the screen.
    ScreenRect parent{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Ancestors without a Rect are skipped, and their local position and scale have no effect. Id
    // 0 ends the climb.
    for (uint32_t p = o->parent; p; p = objects.object(p)->parent) {
        if (rectOf(*objects.object(p))) {
            parent = *layoutRect(objects, p, width, height);
            break;
        }
    }
    ScreenRect out;
    if (r->fill) {
        // With pivot 0.5, a parent 1920 wide at x 0, size.x -40, s 1.5 and no offset or local
        // scale, w is 1860, px 960 and x 30: equal margins.
        out.w = parent.w + r->size.x * s;
        out.h = parent.h + r->size.y * s;
    } else {
        out.w = r->size.x * s;
        out.h = r->size.y * s;
    }
    // Scaling comes before the pivot is subtracted below, so the pivot point stays put.
    out.w *= o->lscale.x;
    out.h *= o->lscale.y;
    float px = parent.x + r->anchor.x * parent.w + (r->pos.x + o->lpos.x) * s;
    float py = parent.y + r->anchor.y * parent.h + (r->pos.y + o->lpos.y) * s;
    if (r->fill) {
        // Centred on the parent's, whatever the anchor.
        px = parent.x + parent.w * r->pivot.x + (r->pos.x + o->lpos.x) * s;
        py = parent.y + parent.h * r->pivot.y + (r->pos.y + o->lpos.y) * s;
    }
    out.x = px - r->pivot.x * out.w;
    out.y = py - r->pivot.y * out.h;
    return out;
}

std::vector<uint32_t> drawOrder(ObjectTables& objects) {
    std::vector<std::pair<int32_t, uint32_t>> items;
    for (uint32_t o : objects.sceneOrder()) {
        const ObjectRec* rec = objects.object(o);
        if (!rec || !rec->activeInHierarchy) continue;
        if (const RectDesc* r = rectOf(*rec)) items.emplace_back(r->order, o);
    }
    // Stability keeps scene order among equal orders: A, B, C with 1, 0, 1 come out B, A, C.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> out;
    for (const auto& [order, o] : items) out.push_back(o);
    return out;
}

}  // namespace dusk::engine
