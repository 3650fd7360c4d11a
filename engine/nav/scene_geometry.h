#pragma once
// What a scene bakes into its navigation mesh, read from its description
// alone (so a load prepared on a worker thread can bake it): the solid
// colliders of objects active at load that no dynamic body moves, less the
// movers (objects with a NavAgent, CharacterBody, Animator or ClipAnimation,
// and what hangs below them) and the colliders marked `"nav": false`; door
// leaves (`"navDoor": true`) become doors instead.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/nav_backend.h"

namespace dusk::engine {
struct SceneDesc;
}

namespace dusk::engine::nav {

/// A door leaf's collider in the scene description.
struct DoorSource {
    int32_t object = -1;     // index into SceneDesc::objects
    uint16_t component = 0;  // its position on the object
};

struct SceneGeometry {
    Geometry geometry;
    std::vector<DoorSource> doors;  // parallel to geometry.doors
};

SceneGeometry gatherGeometry(const SceneDesc& scene);
BakeSettings bakeSettingsOf(const SceneDesc& scene);
/// Whether anything in the scene (its templates included) walks a mesh.
bool sceneHasAgents(const SceneDesc& scene);

/// A scene's baked mesh with its doors, as a load hands it to the engine.
struct PreparedNav {
    std::shared_ptr<const BakedMesh> mesh;  // null: no floor to walk
    std::vector<DoorSource> doors;
};
/// Gathers and bakes; an empty result when nothing in the scene walks.
/// Safe on any thread.
std::shared_ptr<const PreparedNav> prepareNav(const SceneDesc& scene);

}  // namespace dusk::engine::nav
