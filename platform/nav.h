#pragma once
// Navigation agents as scripts see them: an agent walks the level's navigation
// mesh towards its destination at its speed, and the engine moves its object.

#include <string_view>

#include "platform/handles.h"
#include "platform/math.h"

namespace dusk {

class NavAgent : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = "NavAgent";

    /// Sends the agent to the point of the mesh nearest `destination`.
    void setDestination(Vec3 destination) const;
    /// The destination last asked for (before snapping); the agent's own
    /// position when none was asked yet.
    Vec3 destination() const;
    /// Scene units a second; the agent speeds up to it at its acceleration.
    void setSpeed(float speed) const;
    float speed() const;
    /// How far the agent still has to walk along its path; 0 once arrived.
    float remainingDistance() const;
};

}  // namespace dusk
