#pragma once
// The player's body and the first-person controller package as scripts see
// them: the body is moved through its transform (a teleport), the controller
// takes a jump speed that the next jumps use.

#include <string_view>

#include "platform/handles.h"

namespace dusk {

/// The player's character body (a capsule that counts for trigger volumes).
class CharacterBody : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = "CharacterBody";
};

/// The first-person controller that walks, runs, jumps and looks.
class FirstPersonController : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = "FirstPersonController";
    /// The speed with which a jump leaves the ground, in units a second.
    float jumpSpeed() const;
    /// Takes effect from the next jump on.
    void setJumpSpeed(float speed) const;
};

}  // namespace dusk
