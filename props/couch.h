#pragma once
// `Couch`: a look-at prop. Every frame a ray from a camera through the centre
// of the screen decides whether its button is shown (the hit must be on the
// "couch" layer); pressing it plays the couch's animation once, after which the
// button stays hidden.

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

}  // namespace dusk::game
