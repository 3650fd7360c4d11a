#pragma once
// The step that `TextVisibler` and `CarTextVisibler` share: two classes the
// levels use by name, with the same fields and the same behaviour.

#include "platform/services.h"

namespace dusk::game::visibility_period {

/// Every frame: count down while asked; at or below zero give the object the
/// visibility `visible` and start the next period.
template <class S>
void update(S& s) {
    if (s.asking) s.second -= dusk::Time::deltaTime();
    if (s.second <= 0) {
        s.OpenableThing.setActive(s.visible);
        s.second = s.Samesecond;
    }
}

}  // namespace dusk::game::visibility_period
