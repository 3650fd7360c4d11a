#pragma once
// The engine's side of navigation: the open scene's mesh and backend, the
// NavAgent components as agents, the doors that open and close the floor
// under them, and the `nav` trace lines. Private to the engine.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nav/nav_backend.h"
#include "engine/nav/scene_geometry.h"
#include "platform/math.h"

namespace dusk::engine {

struct NavRuntime {
    struct Agent {
        uint32_t gen = 0;
        int id = -1;  // the backend's agent; -1 until the object first walks
        bool hasDest = false;
        Vec3 dest;
        std::string destText;  // as the trace wrote it
        float speed = 0;
        std::string speedText;
        Vec3 placed;  // where the last step stood the object
        bool live = false;  // seen in this step
    };
    struct Door {
        uint32_t object = 0, gen = 0;
        uint16_t slot = 0;
        bool open = false;
    };

    std::unique_ptr<nav::Backend> backend;
    std::shared_ptr<const nav::PreparedNav> prepared;
    std::vector<Door> doors;
    std::unordered_map<uint64_t, Agent> agents;  // (object << 16 | slot)

    static uint64_t key(uint32_t object, uint16_t slot) { return (static_cast<uint64_t>(object) << 16) | slot; }
};

}  // namespace dusk::engine
