#pragma once
// `ChangeScene1`: the day twin of ChangeScene: a trigger volume that loads the
// scene `DayScene` at once when any collider enters it.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class ChangeScene1 : public dusk::Script {
public:
    std::string DayScene;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&ChangeScene1::DayScene>("DayScene", dusk::sceneName),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
