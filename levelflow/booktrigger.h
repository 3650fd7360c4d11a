#pragma once
// `booktrigger`: the book of two pages. Its button shows while anything is in
// the volume; the book keeps the page last turned to when it is closed and
// opened again.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class booktrigger : public dusk::Script {
public:
    dusk::GameObject btn_openbook;
    dusk::GameObject pagePanel;
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;
    dusk::GameObject Page_1;
    dusk::GameObject Page_2;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void openbook();
    void exitbook();
    void NextPage();
    void RePage();

    static constexpr auto fields = std::tuple{
        dusk::field<&booktrigger::btn_openbook>("btn_openbook"),
        dusk::field<&booktrigger::pagePanel>("pagePanel"),
        dusk::field<&booktrigger::joystick>("joystick"),
        dusk::field<&booktrigger::look>("look"),
        dusk::field<&booktrigger::jump>("jump"),
        dusk::field<&booktrigger::paus>("paus"),
        dusk::field<&booktrigger::run>("run"),
        dusk::field<&booktrigger::Page_1>("Page_1"),
        dusk::field<&booktrigger::Page_2>("Page_2"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&booktrigger::openbook>("openbook"),
        dusk::action<&booktrigger::exitbook>("exitbook"),
        dusk::action<&booktrigger::NextPage>("NextPage"),
        dusk::action<&booktrigger::RePage>("RePage"),
    };
};

}  // namespace dusk::game
