#pragma once
// The check that `PasswordController` and `PasswordController1` share; the
// second panel does more on success.

#include "platform/services.h"

namespace dusk::game::code_check {

/// Compares the typed text with the code exactly (letter case and spaces
/// count). Wrong: hides `successObject`, nothing else. Right: shows it, closes
/// the panel, removes its button for good and gives back five controls.
/// Returns whether the code was right.
template <class S>
bool check(const S& s) {
    if (s.passwordInput.text() != s.correctPassword) {
        s.successObject.setActive(false);
        return false;
    }
    s.successObject.setActive(true);
    s.Panel.setActive(false);
    dusk::Objects::destroy(s.btn);
    s.joystick.setActive(true);
    s.look.setActive(true);
    s.jump.setActive(true);
    s.paus.setActive(true);
    s.run.setActive(true);
    return true;
}

}  // namespace dusk::game::code_check
