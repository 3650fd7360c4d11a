/*
 * Holds the data for a typed code check and the objects that its result switches. `Check` passes
 * the whole object to the shared check, then handles the last three objects itself if that
 * succeeds. The two tuples at the end pair the members and the action with their names as text.
 */
#pragma once
// `PasswordController1`: the code check of the second panel. As
// `PasswordController`, and the right code also gives back the shoot button,
// switches `Trigger_Esom` on and `Trig_Mono` off.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PasswordController1 : public dusk::Script {
public:
    dusk::TextInput passwordInput;
    dusk::GameObject successObject;
    dusk::GameObject Panel;
    dusk::GameObject btn;
    // Held as text, not as a number, so a code may contain letters or leading zeros.
    std::string correctPassword = "7316";
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;
    // `PasswordController` has no counterpart for this object and the next two, so `Check`
    // switches them outside the shared check.
    dusk::GameObject Shoot;
    dusk::GameObject Trigger_Esom;
    dusk::GameObject Trig_Mono;

    void Check();

    // Renaming a member breaks its pointer here at compile time, but the string beside it has to
    // be changed by hand.
    static constexpr auto fields = std::tuple{
        dusk::field<&PasswordController1::passwordInput>("passwordInput"),
        dusk::field<&PasswordController1::successObject>("successObject"),
        dusk::field<&PasswordController1::Panel>("Panel"),
        dusk::field<&PasswordController1::btn>("btn"),
        dusk::field<&PasswordController1::correctPassword>("correctPassword"),
        dusk::field<&PasswordController1::joystick>("joystick"),
        dusk::field<&PasswordController1::look>("look"),
        dusk::field<&PasswordController1::jump>("jump"),
        dusk::field<&PasswordController1::paus>("paus"),
        dusk::field<&PasswordController1::run>("run"),
        dusk::field<&PasswordController1::Shoot>("Shoot"),
        dusk::field<&PasswordController1::Trigger_Esom>("Trigger_Esom"),
        dusk::field<&PasswordController1::Trig_Mono>("Trig_Mono"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PasswordController1::Check>("Check"),
    };
};

}  // namespace dusk::game
