#pragma once
// What an animation component reaches outside itself. The engine implements
// this once per component call: it knows which object and component it speaks
// for, so nothing here names them.

#include <string_view>

#include "platform/math.h"

namespace dusk::engine::anim {

/// Which part of a local pose a track drives.
enum class TrackProperty { Position, Rotation, Scale };

class AnimHost {
public:
    virtual ~AnimHost() = default;

    /// `anim` `play`: a state (by state name) or a clip (by its key) was
    /// entered. Written at every play, as a call event.
    virtual void animPlay(std::string_view name) = 0;
    /// `anim` `param` + `value`: a boolean parameter really changed.
    virtual void animParam(std::string_view name, bool value) = 0;
    /// `anim` `enabled`: the component was really switched on or off.
    virtual void animEnabled(bool enabled) = 0;
    /// `error`: a rejected call (a state or clip the component lacks, ...).
    virtual void error(std::string_view message) = 0;
    /// A clip event: run `action` on the first script of class `script` on
    /// the animated object. May run game code that calls back into the
    /// component (play, setBool, ...); it must not destroy the component.
    virtual void fireEvent(std::string_view script, std::string_view action) = 0;
    /// A sampled pose: `path` is "" for the animated object, else a
    /// "childId/..." path below it; rotation is Euler degrees (the engine
    /// converts with Quat::euler).
    virtual void setLocalPose(std::string_view path, TrackProperty property, Vec3 value) = 0;
};

}  // namespace dusk::engine::anim
