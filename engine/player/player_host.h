#pragma once
// What the touch controls and the first-person controller need from the
// engine that feeds them: the object tables, the screen size, the controlled
// objects, the component writes that trace their change, the character
// bodies, and the virtual input they turn touches into. The engine
// implements it; the player never sees the engine's own header.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace dusk::engine {

class ObjectTables;
struct ComponentRec;

class PlayerHost {
public:
    virtual ObjectTables& objects() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// Objects carrying a FirstPersonController and a CharacterBody, in scene order.
    virtual const std::vector<uint32_t>& controllers() = 0;

    virtual void setText(ComponentRec& c, uint32_t object, std::string_view text) = 0;
    virtual void setSlider(ComponentRec& c, uint32_t object, float value, bool runBindings) = 0;
    virtual void setLocalPose(uint32_t object, const Vec3* pos, const Quat* rot, const Vec3* scale) = 0;
    virtual void setCharacterWalk(uint32_t object, Vec3 velocity) = 0;
    virtual void requestCharacterJump(uint32_t object, float speed) = 0;

    virtual void inputClick(std::string_view obj) = 0;
    virtual void inputKey(std::string_view key) = 0;
    virtual void inputMouse(int button) = 0;
    virtual void error(std::string_view message) = 0;

protected:
    ~PlayerHost() = default;
};

}  // namespace dusk::engine
