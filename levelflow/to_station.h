#pragma once
// `ToStation`: the car that drives the player to the station. Its button shows
// near the car; pressing it starts a fade of `second` seconds that ends on the
// end panel. The test comes after the subtraction, so the panel shows in the
// frame the time runs out, and again in every later frame.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class ToStation : public dusk::Script {
public:
    dusk::GameObject Button;
    dusk::GameObject Fade;
    float second = 0;
    bool secondDeincrease = false;
    dusk::GameObject EndPanel;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void update();
    void GetInCar1();

    static constexpr auto fields = std::tuple{
        dusk::field<&ToStation::Button>("Button"),
        dusk::field<&ToStation::Fade>("Fade"),
        dusk::field<&ToStation::second>("second"),
        dusk::field<&ToStation::secondDeincrease>("secondDeincrease", dusk::runtime),
        dusk::field<&ToStation::EndPanel>("EndPanel"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&ToStation::GetInCar1>("GetInCar1"),
    };
};

}  // namespace dusk::game
