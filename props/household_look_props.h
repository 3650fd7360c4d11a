#pragma once
// The look-at props: every frame a ray from a camera through the centre of the
// screen decides whether the prop's button is shown; pressing it uses the prop
// once, after which the button stays hidden. `Couch` wants the hit on the
// "couch" layer, `CouchButton` tagged "button", `Switcher` tagged "switch".

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Couch : public dusk::Script {
public:
    dusk::GameObject button_1;
    dusk::Camera cam;
    float rayDistance = 5.0f;  // largest hit distance
    bool isOpen = true;        // still usable; a scene may start it used
    dusk::Animator AnimOpen;
    std::string SwiftCouch;    // boolean parameter of AnimOpen

    void update();
    void OnButtonClick_1();

    static constexpr auto fields = std::tuple{
        dusk::field<&Couch::button_1>("button_1"),
        dusk::field<&Couch::cam>("cam"),
        dusk::field<&Couch::rayDistance>("rayDistance"),
        dusk::field<&Couch::isOpen>("isOpen"),
        dusk::field<&Couch::AnimOpen>("AnimOpen"),
        dusk::field<&Couch::SwiftCouch>("SwiftCouch"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Couch::OnButtonClick_1>("OnButtonClick_1"),
    };
};

class CouchButton : public dusk::Script {
public:
    dusk::GameObject button;
    dusk::Camera raycastCamera;
    float maxDistance = 3.0f;  // largest hit distance

private:
    bool isOpen = true;  // still usable

public:
    dusk::GameObject barriers;
    dusk::GameObject button_red;
    dusk::GameObject button_blue;

    void update();
    void OnButtonClick();

    static constexpr auto fields = std::tuple{
        dusk::field<&CouchButton::button>("button"),
        dusk::field<&CouchButton::raycastCamera>("raycastCamera"),
        dusk::field<&CouchButton::maxDistance>("maxDistance"),
        dusk::field<&CouchButton::isOpen>("isOpen", dusk::runtime),
        dusk::field<&CouchButton::barriers>("barriers"),
        dusk::field<&CouchButton::button_red>("button_red"),
        dusk::field<&CouchButton::button_blue>("button_blue"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&CouchButton::OnButtonClick>("OnButtonClick"),
    };
};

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
