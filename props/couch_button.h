#pragma once
// `CouchButton`: a look-at button. Every frame a ray from a camera through the
// centre of the screen decides whether the button is shown (the hit must be
// tagged "button"); pressing it lowers the barriers and swaps the red button
// for the blue one, once.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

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

}  // namespace dusk::game
