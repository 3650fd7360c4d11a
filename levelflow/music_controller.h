#pragma once
// `MusicController`: switches the level's music on `delay` seconds of game time
// after its object is first active, then does nothing more.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class MusicController : public dusk::Script {
public:
    float delay = 2;
    dusk::GameObject audioSource;
    float elapsedTime = 0;
    bool musicStarted = false;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&MusicController::delay>("delay"),
        dusk::field<&MusicController::audioSource>("audioSource"),
        dusk::field<&MusicController::elapsedTime>("elapsedTime", dusk::runtime),
        dusk::field<&MusicController::musicStarted>("musicStarted", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
