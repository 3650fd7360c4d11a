#pragma once
// `GetInCar`: the car that ends a story level. Its button shows near the car;
// pressing it starts a fade of `second` seconds, after which the scene named
// `PoliceScene` is loaded at once, without a loading panel. The test comes before
// the subtraction, so the load is asked one frame after the time runs out, and
// again in every frame until the new scene is in.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class GetInCar : public dusk::Script {
public:
    dusk::GameObject Button;
    dusk::GameObject Fade;
    float second = 0;
    bool secondDeincrease = false;
    std::string PoliceScene;
    dusk::GameObject Text_CantDrive;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void update();
    void GetInCar1();
    void GetInCar2();

    static constexpr auto fields = std::tuple{
        dusk::field<&GetInCar::Button>("Button"),
        dusk::field<&GetInCar::Fade>("Fade"),
        dusk::field<&GetInCar::second>("second"),
        dusk::field<&GetInCar::secondDeincrease>("secondDeincrease", dusk::runtime),
        dusk::field<&GetInCar::PoliceScene>("PoliceScene", dusk::sceneName),
        dusk::field<&GetInCar::Text_CantDrive>("Text_CantDrive"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&GetInCar::GetInCar1>("GetInCar1"),
        dusk::action<&GetInCar::GetInCar2>("GetInCar2"),
    };
};

}  // namespace dusk::game
