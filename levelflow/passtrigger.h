#pragma once
// `passtrigger`: opens and closes the code panel. Its button shows while anything
// is in the volume; opening or closing the panel hides it until something enters
// again.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class passtrigger : public dusk::Script {
public:
    dusk::GameObject btn_openpass;
    dusk::GameObject Panel_Password;
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;
    dusk::GameObject Shoot;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void OpenPass();
    void ClosePass();

    static constexpr auto fields = std::tuple{
        dusk::field<&passtrigger::btn_openpass>("btn_openpass"),
        dusk::field<&passtrigger::Panel_Password>("Panel_Password"),
        dusk::field<&passtrigger::joystick>("joystick"),
        dusk::field<&passtrigger::look>("look"),
        dusk::field<&passtrigger::jump>("jump"),
        dusk::field<&passtrigger::paus>("paus"),
        dusk::field<&passtrigger::run>("run"),
        dusk::field<&passtrigger::Shoot>("Shoot"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&passtrigger::OpenPass>("OpenPass"),
        dusk::action<&passtrigger::ClosePass>("ClosePass"),
    };
};

}  // namespace dusk::game
