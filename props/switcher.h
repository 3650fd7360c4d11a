#pragma once
// `Switcher`: a look-at switch. Every frame a ray from a camera through the
// centre of the screen decides whether the button is shown (the hit must be
// tagged "switch"); pressing it swaps the closed wall for the open one and
// plays the switch's animation, once.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Switcher : public dusk::Script {
public:
    dusk::GameObject button;
    dusk::Camera cam;
    float Distance = 3.0f;  // largest hit distance

private:
    bool isOpen = true;  // still usable

public:
    dusk::Animator SwitchAnim;
    std::string SwitchString;  // boolean parameter of SwitchAnim
    dusk::GameObject wall_open;
    dusk::GameObject wall_close;

    void update();
    void ButtonClick();

    static constexpr auto fields = std::tuple{
        dusk::field<&Switcher::button>("button"),
        dusk::field<&Switcher::cam>("cam"),
        dusk::field<&Switcher::Distance>("Distance"),
        dusk::field<&Switcher::isOpen>("isOpen", dusk::runtime),
        dusk::field<&Switcher::SwitchAnim>("SwitchAnim"),
        dusk::field<&Switcher::SwitchString>("SwitchString"),
        dusk::field<&Switcher::wall_open>("wall_open"),
        dusk::field<&Switcher::wall_close>("wall_close"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Switcher::ButtonClick>("ButtonClick"),
    };
};

}  // namespace dusk::game
