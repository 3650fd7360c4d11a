#pragma once
// `OnTriggerEnterStatus`: a volume that swaps the birdsong for horror sounds,
// for good.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class OnTriggerEnterStatus : public dusk::Script {
public:
    dusk::GameObject AudioBird;
    dusk::GameObject AudioHorror;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&OnTriggerEnterStatus::AudioBird>("AudioBird"),
        dusk::field<&OnTriggerEnterStatus::AudioHorror>("AudioHorror"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
