/*
 * Turns a scene description into the triangles and door boxes a navigation mesh is baked from.
 * Objects are walked from the roots down, each composing its pose with its parent's and handing
 * down whether a moving body or an excluded object stands above it. Colliders that pass those
 * tests are written as world-space triangles, round ones as prisms, while door colliders become
 * bounding boxes instead. prepareNav ties it together: it gathers and bakes only when the scene
 * has an agent, and returns the mesh with the list that says which component each door box came
 * from.
 */
#include "engine/nav/scene_geometry.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/scene/scene_desc.h"

namespace dusk::engine::nav {

namespace {

constexpr float kPi = 3.14159265358979f;
// The rim points lie on the circle, so the flats between them cut inside it: with 12 sides a
// flat's middle is at cos(15°), about 0.966 of the radius.
constexpr int kRoundSides = 12;

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    // Scale first, then rotation, then translation; another order would stretch along the wrong
    // axes or move the offset.
    Vec3 apply(Vec3 local) const { return position + rotation.rotate(scaleBy(local, scale)); }
};

Vec3 absV(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

void addBox(Geometry& g, const Pose& pose, Vec3 center, Vec3 half) {
    Vec3 c[8];
    // The bits of i pick the signs: bit 0 is x, bit 1 is y, bit 2 is z. Corner 6 is thus -x, +y,
    // +z, and the face table below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        c[i] = pose.apply(center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    // Faces wound counter-clockwise seen from outside: the top's normal points up.
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        g.addTriangle(c[f[0]], c[f[1]], c[f[2]]);
        g.addTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

/// A round shape's stand-in: an upright prism of its footprint, as tall as it is.
void addPrism(Geometry& g, const Pose& pose, Vec3 center, float radius, float halfHeight) {
    Vec3 bottom[kRoundSides], top[kRoundSides];
    for (int k = 0; k < kRoundSides; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / kRoundSides;
        const Vec3 rim{radius * std::cos(a), 0, radius * std::sin(a)};
        bottom[k] = pose.apply(center + rim + Vec3{0, -halfHeight, 0});
        top[k] = pose.apply(center + rim + Vec3{0, halfHeight, 0});
    }
    for (int k = 0; k < kRoundSides; ++k) {
        const int n = (k + 1) % kRoundSides;
        g.addTriangle(bottom[k], top[k], top[n]);
        g.addTriangle(bottom[k], top[n], bottom[n]);
        // The caps are fans around rim point 0. The sides touching that point (k = 0 and k = 11)
        // would give triangles with a repeated corner, so they are skipped, leaving 10 triangles a
        // cap. The top runs against the angle and the bottom with it, so that their normals point
        // up and down.
        if (k > 0 && n > 0) {
            g.addTriangle(top[0], top[n], top[k]);
            g.addTriangle(bottom[0], bottom[k], bottom[n]);
        }
    }
}

// Whether the object carries a component that marks it as something that moves. `enabled` is not
// looked at, so a disabled one excludes the subtree too.
bool excludesSubtree(const ObjectDesc& o) {
    for (const ComponentDesc& c : o.components)
        if (!c.isScript && (c.type == ComponentType::NavAgent || c.type == ComponentType::CharacterBody ||
                            c.type == ComponentType::Animator || c.type == ComponentType::ClipAnimation))
            return true;
    return false;
}

const RigidbodyDesc* rigidbodyOf(const ObjectDesc& o) {
    for (const ComponentDesc& c : o.components)
        if (!c.isScript && c.type == ComponentType::Rigidbody && c.enabled) return &std::get<RigidbodyDesc>(c.settings);
    return nullptr;
}

struct Walker {
    const SceneDesc& scene;
    SceneGeometry out;

    // `dynamic`: a non-kinematic body owns the colliders here.
    void visit(int32_t index, const Pose& parent, bool dynamic, bool excluded) {
        const ObjectDesc& o = scene.objects[static_cast<size_t>(index)];
        // Returning before the children are visited drops the whole subtree, doors included.
        if (!o.active || o.isTemplate) return;
        Pose pose;
        pose.position = parent.apply(o.position);
        pose.rotation = (parent.rotation * Quat::euler(o.rotation)).normalized();
        pose.scale = scaleBy(parent.scale, o.scale);
        // The nearest enabled body decides: a kinematic one below a dynamic one makes its
        // colliders bakeable again, and an object without a body keeps its parent's answer.
        // `excluded`, by contrast, is never cleared further down.
        if (const RigidbodyDesc* rb = rigidbodyOf(o)) dynamic = !rb->kinematic;
        excluded = excluded || excludesSubtree(o);
        for (size_t i = 0; i < o.components.size(); ++i) collider(index, o, static_cast<uint16_t>(i), pose, dynamic, excluded);
        for (int32_t child : o.children) visit(child, pose, dynamic, excluded);
    }

    void collider(int32_t index, const ObjectDesc& o, uint16_t slot, const Pose& pose, bool dynamic, bool excluded) {
        const ComponentDesc& c = o.components[slot];
        if (c.isScript || !c.enabled) return;
        const Vec3 as = absV(pose.scale);
        Geometry& g = out.geometry;
        std::visit(
            [&](const auto& d) {
                using D = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<D, BoxColliderDesc> || std::is_same_v<D, SphereColliderDesc> ||
                              std::is_same_v<D, CapsuleColliderDesc> || std::is_same_v<D, MeshColliderDesc>) {
                    // Comes before the filter below, so a door is recorded even when it is a
                    // trigger, is moved by a body or sits in an excluded subtree.
                    if (d.navDoor) {
                        door(index, slot, pose, d);
                        return;
                    }
                    if (!d.nav || d.trigger || dynamic || excluded) return;
                    if constexpr (std::is_same_v<D, BoxColliderDesc>) {
                        addBox(g, pose, d.center, absV(d.size) * 0.5f);
                    } else if constexpr (std::is_same_v<D, SphereColliderDesc>) {
                        // The largest axis scales the radius, so the shape stays round: radius 0.5
                        // under scale {1, 2, 3} gives 1.5. The scale is then already in the radius
                        // and the centre, and the pose passed on must have a scale of 1 or it
                        // would count twice.
                        const float r = std::fabs(d.radius) * std::max({as.x, as.y, as.z});
                        Pose unscaled{pose.position, pose.rotation, {1, 1, 1}};
                        addPrism(g, unscaled, scaleBy(d.center, pose.scale), r, r);
                    } else if constexpr (std::is_same_v<D, CapsuleColliderDesc>) {
                        const float r = std::fabs(d.radius) * std::max(as.x, as.z);
                        // Never shorter than its two round ends: radius 0.5 and height 2 under
                        // scale {3, 1, 1} give r = 1.5 and h = max(2, 3) = 3.
                        const float h = std::max(std::fabs(d.height) * as.y, 2 * r);
                        Pose unscaled{pose.position, pose.rotation, {1, 1, 1}};
                        addPrism(g, unscaled, scaleBy(d.center, pose.scale), r, h / 2);
                    } else {
                        mesh(o, pose, d);
                    }
                }
            },
            c.settings);
    }

    void mesh(const ObjectDesc& o, const Pose& pose, const MeshColliderDesc& d) {
        Geometry& g = out.geometry;
        if (!d.self) {
            for (const auto& t : d.triangles) {
                const auto n = static_cast<int32_t>(d.vertices.size());
                // A triangle naming a vertex past the end of the list is dropped and the rest of
                // the mesh is kept.
                if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
                g.addTriangle(pose.apply(d.vertices[static_cast<size_t>(t[0])]),
                              pose.apply(d.vertices[static_cast<size_t>(t[1])]),
                              pose.apply(d.vertices[static_cast<size_t>(t[2])]));
            }
            return;
        }
        // With `self` set the collider takes the shape of the object's first Mesh component, or a
        // unit box if it has none.
        MeshShape shape = MeshShape::Box;
        for (const ComponentDesc& c : o.components)
            if (!c.isScript && c.type == ComponentType::Mesh) {
                shape = std::get<MeshDesc>(c.settings).shape;
                break;
            }
        switch (shape) {
            case MeshShape::Box: addBox(g, pose, {}, {0.5f, 0.5f, 0.5f}); break;
            case MeshShape::Plane: {
                const Vec3 a = pose.apply({-0.5f, 0, -0.5f}), b = pose.apply({0.5f, 0, -0.5f}),
                           c = pose.apply({0.5f, 0, 0.5f}), e = pose.apply({-0.5f, 0, 0.5f});
                g.addTriangle(a, e, c);
                g.addTriangle(a, c, b);
                break;
            }
            // Unlike the sphere collider, this keeps the pose's own scale, so an uneven scale
            // gives an elliptical footprint.
            case MeshShape::Sphere: addPrism(g, pose, {}, 0.5f, 0.5f); break;
            case MeshShape::Capsule:
            case MeshShape::Cylinder: addPrism(g, pose, {}, 0.5f, 1.0f); break;
        }
    }

    template <class D>
    void door(int32_t index, uint16_t slot, const Pose& pose, const D& d) {
        // The leaf's world bounds, from its shape's corners.
        Geometry box;
        if constexpr (std::is_same_v<D, BoxColliderDesc>) addBox(box, pose, d.center, absV(d.size) * 0.5f);
        else if constexpr (std::is_same_v<D, MeshColliderDesc>) addBox(box, pose, {}, {0.5f, 0.5f, 0.5f});
        else if constexpr (std::is_same_v<D, SphereColliderDesc>) addBox(box, pose, d.center, Vec3{1, 1, 1} * d.radius);
        else addBox(box, pose, d.center, {d.radius, std::max(d.height / 2, d.radius), d.radius});
        // The box is axis-aligned in the world, so a turned leaf gets a wider one: 1 by 0.1 turned
        // 45° about y covers about 0.78 by 0.78 on xz.
        DoorBox b{box.vertices[0], box.vertices[0]};
        for (Vec3 v : box.vertices) {
            b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
            b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
        }
        // Both lists grow together: a door's index in the geometry is also its index in `doors`,
        // which is how a door number leads back to its component.
        out.geometry.doors.push_back(b);
        out.doors.push_back({index, slot});
    }
};

}  // namespace

SceneGeometry gatherGeometry(const SceneDesc& scene) {
    Walker w{scene, {}};
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const ObjectDesc& o = scene.objects[i];
        // Only roots start a walk; children are reached through visit with their parent's pose,
        // and starting them here as well would add their triangles twice.
        if (o.parent < 0 && !o.isTemplate) w.visit(static_cast<int32_t>(i), Pose{}, false, false);
    }
    // A member of a local is not moved implicitly on return, so without std::move the geometry
    // would be copied.
    return std::move(w.out);
}

BakeSettings bakeSettingsOf(const SceneDesc& scene) {
    const NavBakeDesc& n = scene.settings.navigation;
    // Filled by position, so the order must follow the fields of BakeSettings.
    return {n.cellSize, n.agentRadius, n.agentHeight, n.agentClimb, n.agentSlope};
}

// Reads the flat object list, so agents on inactive objects and templates count, though visit
// skips those.
bool sceneHasAgents(const SceneDesc& scene) {
    for (const ObjectDesc& o : scene.objects)
        for (const ComponentDesc& c : o.components)
            if (!c.isScript && c.type == ComponentType::NavAgent) return true;
    return false;
}

// The result itself is never null. Its mesh is null when the bake yields nothing, for instance
// with no triangles, and the doors are still listed then.
std::shared_ptr<const PreparedNav> prepareNav(const SceneDesc& scene) {
    auto out = std::make_shared<PreparedNav>();
    if (!sceneHasAgents(scene)) return out;
    SceneGeometry g = gatherGeometry(scene);
    out->mesh = bakeMesh(g.geometry, bakeSettingsOf(scene));
    out->doors = std::move(g.doors);
    return out;
}

}  // namespace dusk::engine::nav
