#pragma once
// `thetime`: the level-end panel. `OpenPanel` copies the clock's text onto the
// panel once (the panel keeps it while the clock runs on) and takes the clock
// and the controls away. Each of its three buttons starts a scene change through
// a loading panel; `PlayAgain` uses the next level's panel, as `NextLevel` does.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class thetime : public dusk::Script {
public:
    dusk::Text texts;
    dusk::GameObject Panel;
    dusk::GameObject TheText;
    dusk::Text TextTheLast;
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject sprint;
    dusk::GameObject paus;
    dusk::GameObject use;
    dusk::GameObject LoadingScreen;
    dusk::GameObject LoadingScreen_1;
    dusk::GameObject Keys;

    void OpenPanel();
    void MainMenu();
    void NextLevel();
    void PlayAgain();

    static constexpr auto fields = std::tuple{
        dusk::field<&thetime::texts>("texts"),
        dusk::field<&thetime::Panel>("Panel"),
        dusk::field<&thetime::TheText>("TheText"),
        dusk::field<&thetime::TextTheLast>("TextTheLast"),
        dusk::field<&thetime::joystick>("joystick"),
        dusk::field<&thetime::look>("look"),
        dusk::field<&thetime::jump>("jump"),
        dusk::field<&thetime::sprint>("sprint"),
        dusk::field<&thetime::paus>("paus"),
        dusk::field<&thetime::use>("use"),
        dusk::field<&thetime::LoadingScreen>("LoadingScreen"),
        dusk::field<&thetime::LoadingScreen_1>("LoadingScreen_1"),
        dusk::field<&thetime::Keys>("Keys"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&thetime::OpenPanel>("OpenPanel"),
        dusk::action<&thetime::MainMenu>("MainMenu"),
        dusk::action<&thetime::NextLevel>("NextLevel"),
        dusk::action<&thetime::PlayAgain>("PlayAgain"),
    };
};

}  // namespace dusk::game
