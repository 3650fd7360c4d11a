#pragma once
// `ChangeScene`: a trigger volume that loads the scene `NightScene` at once,
// without a loading screen, when any collider enters it.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class ChangeScene : public dusk::Script {
public:
    std::string NightScene;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&ChangeScene::NightScene>("NightScene", dusk::sceneName),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
