#pragma once
// `PasswordController`: checks the code typed on the panel, exactly as typed
// (letter case and spaces count). A wrong code only hides `successObject`; the
// right one shows it, closes the panel for good and gives the controls back,
// all but the shoot button.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PasswordController : public dusk::Script {
public:
    dusk::TextInput passwordInput;
    dusk::GameObject successObject;
    dusk::GameObject Panel;
    dusk::GameObject btn;
    std::string correctPassword = "gravelmoonpike";
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;

    void Check();

    static constexpr auto fields = std::tuple{
        dusk::field<&PasswordController::passwordInput>("passwordInput"),
        dusk::field<&PasswordController::successObject>("successObject"),
        dusk::field<&PasswordController::Panel>("Panel"),
        dusk::field<&PasswordController::btn>("btn"),
        dusk::field<&PasswordController::correctPassword>("correctPassword"),
        dusk::field<&PasswordController::joystick>("joystick"),
        dusk::field<&PasswordController::look>("look"),
        dusk::field<&PasswordController::jump>("jump"),
        dusk::field<&PasswordController::paus>("paus"),
        dusk::field<&PasswordController::run>("run"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PasswordController::Check>("Check"),
    };
};

}  // namespace dusk::game
