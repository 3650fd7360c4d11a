#pragma once
// `Fridge`: the fridge's top door. Its on-screen buttons open and close an
// animated door and swap which volumes are active.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Fridge : public dusk::Script {
public:
    dusk::GameObject Trigger1;
    dusk::GameObject Trigger2;
    dusk::GameObject Trigger3;
    dusk::GameObject Trigger4;
    dusk::Animator FridgeTopDoor;
    dusk::GameObject ButtonOpen;   // bound to OpenTopDoor
    dusk::GameObject ButtonClose;  // bound to CloseTopDoor

    void OpenTopDoor();
    void CloseTopDoor();

    static constexpr auto fields = std::tuple{
        dusk::field<&Fridge::Trigger1>("Trigger1"),
        dusk::field<&Fridge::Trigger2>("Trigger2"),
        dusk::field<&Fridge::Trigger3>("Trigger3"),
        dusk::field<&Fridge::Trigger4>("Trigger4"),
        dusk::field<&Fridge::FridgeTopDoor>("FridgeTopDoor"),
        dusk::field<&Fridge::ButtonOpen>("ButtonOpen"),
        dusk::field<&Fridge::ButtonClose>("ButtonClose"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Fridge::OpenTopDoor>("OpenTopDoor"),
        dusk::action<&Fridge::CloseTopDoor>("CloseTopDoor"),
    };
};

}  // namespace dusk::game
