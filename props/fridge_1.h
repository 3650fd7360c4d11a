#pragma once
// `Fridge_1`: the fridge's lower door. Like `Fridge`, with an extra volume of
// its own, and no volume shown on closing.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Fridge_1 : public dusk::Script {
public:
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;
    dusk::GameObject Trigger3;
    dusk::GameObject ExtraTrigger;
    dusk::Animator FridgeDownDoor;
    dusk::GameObject ButtonOpen;   // bound to OpenTopDoor
    dusk::GameObject ButtonClose;  // bound to CloseTopDoor

    void OpenTopDoor();
    void Extra();
    void CloseTopDoor();

    static constexpr auto fields = std::tuple{
        dusk::field<&Fridge_1::Trigger1>("Trigger1"),
        dusk::field<&Fridge_1::Trigger2>("Trigger2"),
        dusk::field<&Fridge_1::Trigger3>("Trigger3"),
        dusk::field<&Fridge_1::ExtraTrigger>("ExtraTrigger"),
        dusk::field<&Fridge_1::FridgeDownDoor>("FridgeDownDoor"),
        dusk::field<&Fridge_1::ButtonOpen>("ButtonOpen"),
        dusk::field<&Fridge_1::ButtonClose>("ButtonClose"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Fridge_1::OpenTopDoor>("OpenTopDoor"),
        dusk::action<&Fridge_1::Extra>("Extra"),
        dusk::action<&Fridge_1::CloseTopDoor>("CloseTopDoor"),
    };
};

}  // namespace dusk::game
