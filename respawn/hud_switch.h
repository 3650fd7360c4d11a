#pragma once
// Shows or hides a row of on-screen controls in the order given: the order
// of the switches is part of what each death does.

#include <initializer_list>

#include "platform/handles.h"

namespace dusk::game {

inline void setAllActive(std::initializer_list<dusk::GameObject> objects, bool active) {
    for (const dusk::GameObject& o : objects) o.setActive(active);
}

/// Puts `who` at `where`: the position first, then, if asked, the rotation.
inline void putAt(const dusk::Transform& who, const dusk::Transform& where, bool turn) {
    who.setPosition(where.position());
    if (turn) who.setRotation(where.rotation());
}

}  // namespace dusk::game
